"""Carrying and production content: the player's carried stack, the box pile with its box
truck, and the cookers (drop area with its waiting row, points A, B and C, output tray). A
cooker is the template "Cooker", which each level places with overrides for its product.

Imported by tools/levelgen.py; see load_extensions() there for the hooks.
"""

# Products of each level's cookers, in machine order (Cooker_1_Machine, Cooker_2_Machine, ...).
# Levels 2 to 4 have as many cookers (and tables) as each other: from level index 5 on they are
# played in turn from the same progress files.
COOKERS = {
    1: ["Burger"],
    2: ["Burger", "Donut", "Corn"],
    3: ["Burger", "Sandwich", "Fish"],
    4: ["Donut", "Sushi", "Lobster"],
    5: ["Burger", "Corn", "CupCake", "Coffee_Cup"],
}

# Capacity ladders: places on the shelf at each upgrade level, and the price of the next one.
PILE_STEPS = [(12, 60), (18, 120), (24, 0)]
ROW_STEPS = [(6, 40), (9, 80), (12, 0)]
TRAY_STEPS = [(8, 50), (12, 100), (16, 0)]

TRUCK_BOXES = 10
LAYER_STATIONS = 11


BELT_SCROLL_SPEED = 0.5    # texture lengths per second
BELT_ROLLER_SPEED = 180.0  # degrees per second

def steps(ladder):
    return [{"UpgradationCost": cost, "Max_Capacity_of_Products": cap,
             "Current_Capacity_of_Products": cap, "CurrentActive_Products": 0,
             "Curr_UpgradationCost": cost} for cap, cost in ladder]


def ladder(g, id_, area_ref, ladder_steps):
    # The current step is the first one until the upgrade pads bring the ladder up.
    s = steps(ladder_steps)
    return g.comp("ProductionArea_Upgrade_Parameters", {
        "MaxUpgradeLevel": len(s) - 1, "upgrade_Orders": s, "current_upgrade_Orders": dict(s[0]),
        "productionArea": area_ref,
    }, id_=id_)


def grid_slots(g, prefix, kind, count, cols, rows, dx, dz, dy, y0=0.0, id_prefix=None):
    """Slot objects filled in rows, then layers upward; all hidden until filled. Named and given
    ids "<prefix>_<i>" (ids "<id_prefix>_<i>" when given)."""
    id_prefix = id_prefix or prefix
    out = []
    for i in range(count):
        layer, rest = divmod(i, cols * rows)
        r, c = divmod(rest, cols)
        x = (c - (cols - 1) / 2.0) * dx
        z = (r - (rows - 1) / 2.0) * dz
        out.append(g.instance("Item_" + kind, "%s_%d" % (prefix, i), id_="%s_%d" % (id_prefix, i),
                              pos=[round(x, 3), round(y0 + layer * dy, 3), round(z, 3)],
                              active=False))
    return out


def trigger(g, size, centre_y=1.0):
    return g.comp("BoxCollider", {"isTrigger": True, "size": size, "center": [0, centre_y, 0]})


def box_pile(g, pos):
    cap = PILE_STEPS[-1][0]
    slots = grid_slots(g, "pileSlot", "Box", cap, 3, 3, 0.55, 0.55, 0.42, 0.3)
    return g.obj("BoxPile", id_="boxPile", pos=pos, layer=LAYER_STATIONS, comps=[
        g.comp("ProductionArea_Boxes", {
            "rawMaterial": "Box", "ProductPrefeb": g.tmpl("Item_Box"),
            "productionArea_Upgrades": {"ref": "pileLadder"},
            "Product": [g.ref(s["id"]) for s in slots],
            "WaiterPickUp_Position": g.ref("pilePickUp"), "IsProductReceived": True,
        }),
        ladder(g, "pileLadder", g.ref("boxPile", "ProductionArea_Boxes"), PILE_STEPS),
        trigger(g, [2.6, 2.0, 2.6]),
    ], children=slots + [g.obj("WaiterPickUp_Position", id_="pilePickUp", pos=[1.8, 0, -1.2])])


def box_truck(g, pile_pos, width):
    # Outside the left wall, level with the pile; it reloads far down the side street.
    b = [-(width / 2.0) - 3.0, 0, pile_pos[2]]
    a = [-(width / 2.0) - 30.0, 0, pile_pos[2]]
    boxes = []
    for i in range(TRUCK_BOXES):
        layer, rest = divmod(i, 4)
        r, c = divmod(rest, 2)
        boxes.append(g.instance("Item_Box", "LoadBox_%d" % i, id_="truckBox_%d" % i,
                                pos=[(c - 0.5) * 0.6, 0.9 + layer * 0.42, -0.4 + r * 0.6]))
    look = [
        g.model("Box", [2.2, 2.0, 3.6], "#f6f1e7", [0, 1.3, 0]),
    ]
    cabin = g.obj("Cabin", pos=[0, 0, 2.5],
                  comps=[g.model("Box", [2.2, 1.8, 1.4], "#3a7bd5", [0, 1.1, 0])])
    doors = [
        g.obj("LeftDoor", id_="boxTruckLeftDoor", pos=[-1.1, 1.3, -1.8],
              children=[g.obj("Panel", pos=[0.55, 0, 0],
                              comps=[g.model("Box", [1.1, 1.9, 0.08], "#e8503a")])]),
        g.obj("RightDoor", id_="boxTruckRightDoor", pos=[1.1, 1.3, -1.8],
              children=[g.obj("Panel", pos=[-0.55, 0, 0],
                              comps=[g.model("Box", [1.1, 1.9, 0.08], "#e8503a")])]),
    ]
    truck = g.obj("BoxTruck", id_="boxTruck", pos=a, comps=look + [
        g.comp("TruckMovement", {
            "TruckPos_A": g.ref("boxTruckA"), "TruckPos_B": g.ref("boxTruckB"),
            "RightDoor": g.ref("boxTruckRightDoor"), "LeftDoor": g.ref("boxTruckLeftDoor"),
            # Unloading waits for the stop at B; a true start value would unload on the way in.
            "OneTime": False,
        }),
        g.comp("ProductReciever_Truck", {
            "AllProductsAvalible": [g.ref("truckBox_%d" % i, "Item") for i in range(TRUCK_BOXES)],
            "truckMovement": g.ref("boxTruck", "TruckMovement"),
            "productionArea_Boxes": g.ref("boxPile", "ProductionArea_Boxes"),
            "CurrentRecievingCapacity": TRUCK_BOXES,
        }),
    ], children=[cabin] + doors + [g.obj("LoadSpace", children=boxes)])
    return [truck, g.obj("BoxTruckPos_A", id_="boxTruckA", pos=a),
            g.obj("BoxTruckPos_B", id_="boxTruckB", pos=b)]


# The product a cooker template makes until an instance says otherwise.
COOKER_KIND = "Burger"
ROW_CAP = ROW_STEPS[-1][0]
TRAY_CAP = TRAY_STEPS[-1][0]


def cooker_template(g):
    """A cooker: the drop area that takes boxes into its waiting row, the tray that gives the
    product, and the points A, B and C the boxes and products fly through. Its slots are
    "DropArea/Slot_<i>" (boxes) and "Tray/Slot_<i>" (products)."""
    row = grid_slots(g, "Slot", "Box", ROW_CAP, 2, 2, 0.55, 0.55, 0.42, 0.3, id_prefix="row")
    tray_slots = grid_slots(g, "Slot", COOKER_KIND, TRAY_CAP, 2, 2, 0.5, 0.5, 0.3, 0.9,
                            id_prefix="tray")
    drop = g.obj("DropArea", id_="drop", pos=[-1.0, 0, -1.7], layer=LAYER_STATIONS, comps=[
        g.comp("DropArea_Boxes", {
            "rawMaterial": "Box", "ProductPrefeb": g.tmpl("Item_Box"),
            "productionArea_Upgrades": {"ref": "rowLadder"},
            "Product": [g.ref(s["id"]) for s in row],
            "productionArea_Bricks": g.ref("tray", "ProductionArea_Bricks"),
            "Point_A": g.ref("a"), "Point_B": g.ref("b"),
        }),
        ladder(g, "rowLadder", g.ref("drop", "DropArea_Boxes"), ROW_STEPS),
        trigger(g, [1.3, 2.0, 1.4]),
        g.model("Box", [1.2, 0.05, 1.2], "#5fb85a", [0, 0.03, 0]),
    ], children=row)
    tray = g.obj("Tray", id_="tray", pos=[1.0, 0, -1.7], layer=LAYER_STATIONS, comps=[
        g.comp("ProductionArea_Bricks", {
            "rawMaterial": COOKER_KIND, "ProductPrefeb": g.tmpl("Item_" + COOKER_KIND),
            "productionArea_Upgrades": {"ref": "trayLadder"},
            "Product": [g.ref(s["id"]) for s in tray_slots],
            "Point_C": g.ref("c"), "dropArea_Boxes": g.ref("drop", "DropArea_Boxes"),
            "IsProductReceived": True,
            "BurgerMoveCurve": [[0, 0, 0, 0], [0.5, 0.3, 0, 0], [1, 0, 0, 0]],
        }),
        ladder(g, "trayLadder", g.ref("tray", "ProductionArea_Bricks"), TRAY_STEPS),
        trigger(g, [1.3, 2.0, 1.4]),
        g.model("Box", [1.1, 0.8, 1.1], "#ffffff", [0, 0.4, 0]),
    ], children=tray_slots)
    points = [
        g.obj("Point_A", id_="a", pos=[-0.6, 1.3, 0]),
        g.obj("Point_B", id_="b", pos=[0, 1.3, 0]),
        g.obj("Point_C", id_="c", pos=[0.6, 1.3, 0]),
    ]
    # The machine's own lamp, shown with its production areas once the machine is bought.
    # Its conveyor under points A to C: a belt whose texture scrolls and a spinning roller at
    # each end (lying along z; they turn about their own axis).
    rollers = [g.obj("Roller", pos=[rx, 1.15, 0], rot=[90, 0, 0], comps=[
        g.comp("RollerRotation", {"Y_Rotation": True, "speed": BELT_ROLLER_SPEED}),
        g.model("Cylinder", [0.16, 0.5, 0.16], "#8c8c8c")]) for rx in (-0.75, 0.75)]
    belt = g.obj("Belt", id_="belt", pos=[0, 1.15, 0], comps=[
        g.comp("CookerBelt_Rotation", {"RotationSpeed": BELT_SCROLL_SPEED,
                                       "Belt_Material": g.ref("belt")}),
        g.model("Box", [1.5, 0.06, 0.45], "#333333")])
    machine = g.obj("MachineArea", id_="machineArea", comps=[
        g.model("Box", [1.0, 0.3, 0.8], "#f6c343", [0, 1.95, 0])], children=[belt] + rollers)
    return g.obj("Cooker", children=[drop, tray] + points + [machine])


def cooker(g, n, kind, machine):
    """Cooker n of a level, making `kind`, in front of its machine. Its slots are named after
    the cooker ("cooker1Row_0", "cooker1Tray_0"); the tray and its slots hold `kind`."""
    x, _, z = machine
    p = "cooker%d" % n
    overrides = {}
    for i in range(ROW_CAP):
        overrides["DropArea/Slot_%d" % i] = {"name": "%sRow_%d" % (p, i)}
    overrides["Tray"] = {"ProductionArea_Bricks": {"rawMaterial": kind,
                                                   "ProductPrefeb": g.tmpl("Item_" + kind)}}
    product = g.field_overrides(g.item_components(kind))
    for i in range(TRAY_CAP):
        overrides["Tray/Slot_%d" % i] = dict({"name": "%sTray_%d" % (p, i)}, **product)
    return g.instance("Cooker", "Cooker_%d" % n, id_=p, pos=[x, 0, z], overrides=overrides)


def templates(g):
    return {"Cooker": cooker_template(g)}


def player(g, pos):
    return g.obj("Player", id_="player", tag="Player", layer=g.LAYER_PLAYER, pos=pos, comps=[
        g.comp("CapsuleCollider", {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}),
        g.comp("ItemReciver_InPlayer", {
            "ProductHolder_Parent": g.ref("stackHolder"), "yPos": 0.45,
            "CurrentRecievingCapacity": 5, "maxItemText": g.ref("maxLabel", "Text3D"),
        }),
        g.comp("WorkerReciever_In_Player", {
            "workers_In_Player": [g.ref("follow_%d" % i) for i in range(6)]}),
    ], children=[
        g.obj("StackHolder", id_="stackHolder", pos=[0, 1.0, 0.7],
              children=[g.obj("MaxLabel", id_="maxLabel", comps=[
                  g.comp("Text3D", {"text": "", "fontSize": 0.45, "billboard": True})])]),
        g.obj("WorkerLine", children=[
            g.obj("Follow_%d" % i, id_="follow_%d" % i, pos=[(i % 2 - 0.5) * 1.2, 0, -1.2 - (i // 2) * 1.1])
            for i in range(6)]),
    ])


def carried_panel(g, kinds):
    """The carried-items panel: a screen canvas with one row per kind down the left edge, the
    kind's icon and the count beside it; a row shows while the player carries that kind."""
    rows = []
    infos = []
    for i, k in enumerate(kinds):
        rid = "carriedRow_" + k
        rows.append(g.obj("Row_" + k, id_=rid, active=False, comps=[
            g.rect([0, 1], [0, 1], [120, 120], [100, -330 - 140 * i]),
            g.comp("UIImage", {"sprite": "Icon_" + k, "preserveAspect": True})], children=[
            g.obj("Quantity", id_=rid + "_qty", comps=[
                g.rect([1, 0.5], [1, 0.5], [150, 100], [85, 0]),
                g.comp("UIText", {"text": "0", "fontSize": 68, "bold": True, "color": "#ffffff",
                                  "alignment": "MiddleLeft", "outlineWidth": 0.1})])]))
        infos.append({"rawMaterial": k, "ProductImage": g.ref(rid, "UIImage"),
                      "ProductQuantity": g.ref(rid + "_qty", "UIText"), "Quantity": 0})
    return g.obj("CarriedItemsPanel", comps=[
        g.comp("Canvas", {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 1}),
        g.rect([0, 0], [1, 1]),
        g.comp("Items_In_Player_UI_Manager", {"items_In_Player_UI_Infos": infos})], children=rows)


def level(n, ctx):
    g = ctx["gen"]
    layout = ctx["layout"]
    width, _ = layout["size"]
    places = {name: pos for _, name, pos in layout["furniture"]}
    pile_pos = places["BoxPallet"]
    pile = box_pile(g, [pile_pos[0], pile_pos[1] + 0.2, pile_pos[2]])
    ctx["boxPile"] = pile
    out = [pile]
    out += box_truck(g, pile_pos, width)
    kinds = COOKERS[n]
    for i, kind in enumerate(kinds, start=1):
        c = cooker(g, i, kind, places["Cooker_%d_Machine" % i])
        # The unlock content decides which cookers open later and adds their pads.
        c["components"] = [g.comp("UnlockedParameters_Cooker", {
            "AreaStatus": "Unlocked", "Production_Item": kind,
            "ProductArea": g.ref("cooker%d/tray" % i, "ProductionArea_Bricks")})]
        ctx["level_base"]["UnlockedParameters"].append(
            g.ref("cooker%d" % i, "UnlockedParameters_Cooker"))
        ctx.setdefault("cookers", []).append(c)
        out.append(c)
    # The player comes from the movement content when it has one; otherwise it is made here.
    p = ctx.get("player")
    if p is None:
        p = player(g, [pile_pos[0] + 3.0, 0, pile_pos[2] - 3.0])
        ctx["player"] = p
        out.append(p)
    out.append(carried_panel(g, ["Box"] + kinds))
    ctx["level_base"]["productionArea_Boxes"] = g.ref("boxPile", "ProductionArea_Boxes")
    ctx["references"]["item_Reciever"] = g.ref("player", "ItemReciver_InPlayer")
    # The tray flight's scale punch runs speed-based at this value (1.73 scale units over
    # CookedProductMovementSpeed per second), so a value near 1.3 lands the flight and the punch
    # together, in about 1.3 s.
    ctx["references"]["CookedProductMovementSpeed"] = 1.3
    return out
