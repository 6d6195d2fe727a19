"""Dining content: the tables with their seats, serving points, waiter standing points, product
holders and order bubbles; the customer pool with its entrance and exit on the street; the
order queue; and the customer templates, four looks on the player's character rig.

A table is the object "DiningTable" under the level's real "Table_<k>" furniture (the start
truck's thrown copy stays bare): it carries the table's components (Table_Base,
ProductDeliver_AtTable with its trigger, UnlockedParameters_Table) and its parts. The seats ring the table on its four sides
(+x, -x, +z, -z, in that order, as many as it has), each with a chair; the waiter stands at the
front-right corner, which no seat takes.

Imported by tools/levelgen.py; see load_extensions() there for the hooks.
"""

LAYER_CUSTOMERS = 10
LAYER_STATIONS = 11

# Seats of each level's tables, in table order (Table_1, Table_2, ...): one to four each.
TABLE_SEATS = {
    1: [2],
    2: [2, 4, 3],
    3: [4, 1, 3],
    4: [4, 3, 2],
    5: [4, 3, 4, 2, 4, 3],
}

SEAT_DIRECTIONS = [(1, 0), (-1, 0), (0, 1), (0, -1)]
SEAT_RADIUS = 1.45      # metres from the table's centre to a seat, clear of its carved body
SERVING_RADIUS = 0.45   # where a seated customer's food stands, on the table top
TABLE_TOP = 0.82        # height of the table top, metres
WAITER_CORNER = (1.35, -1.35)
PRODUCT_SPACING = 0.27  # height of one product in the table's stack

# The bubble: a world canvas of 100 units a metre above the table, its slots stacked upward.
BUBBLE_HEIGHT = 2.5
SLOT_SIZE = [130, 62]
SLOT_STEP = 70

# Customers: walking tuning and their looks (shirt, trousers, skin, hair) and eating seconds.
CUSTOMER_SPEED = 2.8
CUSTOMER_RADIUS = 0.35
LOOKS = {
    "Customer_A": ("#3a7bd5", "#3d3d3d", "#f2c29b", "#4a2c1a", 4.0),
    "Customer_B": ("#5fb85a", "#2f4f7f", "#c68642", "#1b1b1b", 4.5),
    "Customer_C": ("#f6c343", "#6b4226", "#f5d0b0", "#e8c35a", 5.0),
    "Customer_D": ("#a45ee5", "#2b2b2b", "#8d5524", "#d8503c", 5.5),
}


def customer_template(g, name, look):
    shirt, trousers, skin, hair, eating = look

    def limb(part, id_, pos, size, colour):
        return g.obj(part, id_=id_, pos=pos,
                     comps=[g.model("Capsule", size, colour, [0, -size[1] / 2, 0])])
    body = [
        limb("LegL", "legL", [-0.15, 0.78, 0], [0.25, 0.78, 0.25], trousers),
        limb("LegR", "legR", [0.15, 0.78, 0], [0.25, 0.78, 0.25], trousers),
        g.obj("Body", id_="body", pos=[0, 0.78, 0], children=[
            g.obj("Torso", comps=[g.model("Capsule", [0.58, 0.72, 0.42], shirt, [0, 0.34, 0])]),
            g.obj("HeadModel", id_="head", pos=[0, 0.92, 0], children=[
                g.obj("Face", comps=[g.model("Sphere", [0.4, 0.4, 0.4], skin)]),
                g.obj("Hair", pos=[0, 0.09, -0.03],
                      comps=[g.model("Sphere", [0.43, 0.3, 0.43], hair)]),
            ]),
            limb("ArmL", "armL", [-0.36, 0.6, 0], [0.17, 0.58, 0.17], shirt),
            limb("ArmR", "armR", [0.36, 0.6, 0], [0.17, 0.58, 0.17], shirt),
        ]),
    ]
    rig = g.obj("Rig", id_="rig", comps=[
        g.comp("Animator", {"states": ["Idle", "IsWalking", "happy"]}),
        g.comp("CharacterRig", {
            "animator": g.ref("rig", "Animator"), "walkSpeed": CUSTOMER_SPEED,
            "carryParameter": "Eat", "sitParameter": "Sit",
            "body": g.ref("body"), "head": g.ref("head"),
            "leftArm": g.ref("armL"), "rightArm": g.ref("armR"),
            "leftLeg": g.ref("legL"), "rightLeg": g.ref("legR")}),
    ], children=body)
    return g.obj(name, id_="customer", tag="Customer", layer=LAYER_CUSTOMERS, comps=[
        g.comp("CapsuleCollider", {"radius": CUSTOMER_RADIUS, "height": 1.7, "center": [0, 0.85, 0]}),
        g.comp("Rigidbody", {"useGravity": False}),
        g.comp("NavMeshAgent", {"speed": CUSTOMER_SPEED, "acceleration": 10, "angularSpeed": 540,
                                "stoppingDistance": 0.2, "radius": CUSTOMER_RADIUS, "height": 1.7,
                                "updateRotation": False}),
        g.comp("HumanoidMover", {"fullForwardSpeed": CUSTOMER_SPEED, "movingTurnSpeed": 540,
                                 "stationaryTurnSpeed": 360, "animator": g.ref("rig", "Animator")}),
        g.comp("AICharacterControl", {"agent": g.ref("customer", "NavMeshAgent"),
                                      "character": g.ref("customer", "HumanoidMover")}),
        # It stands in the crowd, never carves: it must not cut its own agent's path.
        g.comp("NavObstacle", {"size": [0.7, 1.7, 0.7], "center": [0, 0.85, 0], "carving": False}),
        g.comp("Customer", {"EatingTime": eating, "CurrentEatingTime": eating}),
        g.comp("Customer_Base"),
        dict(g.comp("Customer_LookAtPlayer"), enabled=False),
    ], children=[rig])


def templates(g):
    return {name: customer_template(g, name, look) for name, look in sorted(LOOKS.items())}


def bubble_slots(kinds_on_sale, seats):
    """Lines a table's order can have: one per customer (at most seats - 1, at least one), and
    as many again left finished from the group before; never more than the kinds on sale."""
    return max(1, min(len(set(kinds_on_sale)), 2 * max(1, seats - 1)))


def bubble(g, p, slots):
    children = []
    for i in range(slots):
        sid = "%s_slot_%d" % (p, i)
        children.append(g.obj("Slot_%d" % i, id_=sid, active=False, comps=[
            g.rect([0.5, 0], [0.5, 0], SLOT_SIZE, [0, SLOT_SIZE[1] / 2 + SLOT_STEP * i]),
            g.comp("UIImage", {"sprite": "RoundedRect", "color": [1, 1, 1, 0.92]}),
            g.comp("Order_UI_Info", {"ProductImage": g.ref(sid + "_icon", "UIImage"),
                                     "ProductQuantity": g.ref(sid + "_count", "UIText")}),
        ], children=[
            g.obj("Icon", id_=sid + "_icon", comps=[
                g.rect([0, 0.5], [0, 0.5], [52, 52], [34, 0]),
                g.comp("UIImage", {"preserveAspect": True})]),
            g.obj("Count", id_=sid + "_count", comps=[
                g.rect([1, 0.5], [1, 0.5], [70, 56], [-40, 0]),
                g.comp("UIText", {"text": "0", "fontSize": 46, "bold": True,
                                  "color": "#4a2c1a"})]),
        ]))
    return g.obj("OrderBubble", id_=p + "_bubble", active=False, pos=[0, BUBBLE_HEIGHT, 0],
                 scale=[0.01, 0.01, 0.01], comps=[
                     # Its front kept toward the view by UI_LookRotation, not by the renderer.
                     g.comp("Canvas", {"renderMode": "WorldSpace"}),
                     g.comp("UI_LookRotation"),
                     g.rect([0.5, 0.5], [0.5, 0.5], [SLOT_SIZE[0], SLOT_STEP * slots], pivot=[0.5, 0]),
                     g.comp("Order_UI_Manager", {"order_UI_Infos": [
                         g.ref("%s_slot_%d" % (p, i), "Order_UI_Info") for i in range(slots)],
                         "table_Base": g.ref(p, "Table_Base")}),
                 ], children=children)


def chair(g):
    return [g.obj("Chair", comps=[g.model("Box", [0.55, 0.45, 0.55], "#4a90d9", [0, 0.225, 0])],
                  children=[g.obj("Back", pos=[0, 0, 0.3],
                                  comps=[g.model("Box", [0.55, 0.6, 0.08], "#3a7bc0",
                                                 [0, 0.6, 0])])])]


def furnish_table(g, real, p, seats, kinds_on_sale):
    """Makes the real table `real` (an instance dict) a dining table with `seats` seats."""
    seat_objs, serving_objs = [], []
    for i, (dx, dz) in enumerate(SEAT_DIRECTIONS[:seats]):
        # A seat faces the table: its chair's back is away from it.
        yaw = {(1, 0): -90, (-1, 0): 90, (0, 1): 180, (0, -1): 0}[(dx, dz)]
        seat_objs.append(g.obj("Seat_%d" % i, id_="%s_seat_%d" % (p, i),
                               pos=[dx * SEAT_RADIUS, 0, dz * SEAT_RADIUS], rot=[0, yaw, 0],
                               children=chair(g)))
        serving_objs.append(g.obj("Serving_%d" % i, id_="%s_serving_%d" % (p, i),
                                  pos=[dx * SERVING_RADIUS, TABLE_TOP, dz * SERVING_RADIUS]))
    slots = bubble_slots(kinds_on_sale, seats)
    # The table's own object is a child of the furniture, so that the start reveal shows the
    # furniture and its table together, and Initialize shows the table without the furniture.
    table = g.obj("DiningTable", id_=p, layer=LAYER_STATIONS, comps=[
        g.comp("Table_Base", {
            "tableStatus": "Free",
            "customerPos_ArondTable": [g.ref(s["id"]) for s in seat_objs],
            "ServingPositons_AtTable": [g.ref(s["id"]) for s in serving_objs],
            "WaiterStatndig_Position": g.ref(p + "_waiter"),
            "order_UI_Manager": g.ref(p + "_bubble", "Order_UI_Manager"),
            "productDeliver_AtTable": g.ref(p, "ProductDeliver_AtTable"),
        }),
        g.comp("Table_Simple"),
        g.comp("ProductDeliver_AtTable", {
            "ProductHolder_Parent": g.ref(p + "_holder"),
            "ProductPrefeb": g.tmpl("Item_" + kinds_on_sale[0]),
            "yPos": PRODUCT_SPACING, "CurrentRecievingCapacity": 10,
            "table_Base": g.ref(p, "Table_Base"),
        }),
        g.comp("BoxCollider", {"isTrigger": True, "size": [4.6, 2.0, 4.6], "center": [0, 1.0, 0]}),
        g.comp("UnlockedParameters_Table", {"AreaStatus": "Unlocked", "table": g.ref(p)}),
    ], children=seat_objs + serving_objs + [
        g.obj("WaiterStanding_Position", id_=p + "_waiter",
              pos=[WAITER_CORNER[0], 0, WAITER_CORNER[1]]),
        g.obj("ProductHolder", id_=p + "_holder", pos=[0, TABLE_TOP, 0]),
        bubble(g, p, slots),
    ])
    real.setdefault("children", []).append(table)
    return g.ref(p, "UnlockedParameters_Table")


def kinds_on_sale(g, n):
    production = next((m for m in g.EXTENSIONS if hasattr(m, "COOKERS")), None)
    return production.COOKERS[n] if production else ["Burger"]


def level(n, ctx):
    g = ctx["gen"]
    width, depth = ctx["layout"]["size"]
    hw, hd = width / 2.0, depth / 2.0
    kinds = kinds_on_sale(g, n)
    for k, seats in enumerate(TABLE_SEATS[n], start=1):
        real = ctx["reals"]["Table_%d" % k]
        unlock = furnish_table(g, real, "table%d" % k, seats, kinds)
        ctx["holder"]["unlockedParameters_Bases_of_Level"].append(unlock)
    # Guests come along the street from the right and leave to the left, so that in the front
    # door those coming in keep to its right post and those going out to its left one, and no
    # two meet head on. The exit lies along the street's far side, clear of the start truck
    # parked on the left.
    entrance = [hw + 6.0, 0, -hd - 3.0]
    exit_ = [-(hw + 2.0), 0, -hd - 8.0]
    return [
        g.obj("Customers", id_="customers", comps=[
            g.comp("CustomerManager", {
                "customers": [g.tmpl(name) for name in sorted(LOOKS)],
                "Instantiate_pos": g.ref("customerEntrance"),
                "Final_pos": g.ref("customerExit"),
                "PoolParent": g.ref("customerPool"),
                "unParent": g.ref("level"),
            })], children=[
            g.obj("Entrance", id_="customerEntrance", pos=entrance, rot=[0, -90, 0]),
            g.obj("Exit", id_="customerExit", pos=exit_),
            g.obj("CustomerPool", id_="customerPool", pos=[0, -20, 0]),
        ]),
        g.obj("OrderQueue", comps=[g.comp("Order_Management_System")]),
    ]
