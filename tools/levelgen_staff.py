"""Staff content: the points where helpers stand at the cookers, the garbage bin's waiter side,
the hired waiters and box workers of levels 2 to 5 behind their hire pads (each with its
carrying ladder and, once hired, its upgrade pad on the same tile), the worker pad that makes
followers for the player's worker line, and the helpers' templates.

A hired helper is its own object, inactive until its hire pad is paid: showing it brings it
into play. The hire pad's area (the helper's unlock parameters and its ladder) sits on an
object beside it that is always active.

Runs after the production, dining and unlock content (extensions load in name order) and
completes the cookers, the bin and the progress holder's lists they made.

Imported by tools/levelgen.py; see load_extensions() there for the hooks.
"""

LAYER_STAFF = 9
LAYER_STATIONS = 11

# Where helpers stand at a cooker, relative to the cooker: in front of its tray (waiters) and
# of its drop area (box workers), clear of the tray, the row and the pads.
WAITER_POINT = [1.0, 0, -2.5]
WORKER_POINT = [-1.0, 0, -2.5]

# Hired helpers of each level: waiters and box workers, by hire price. Levels 2 to 4 share the
# progress files of the level index after the fifth, so they have the same helpers.
WAITER_PRICES = {2: [120, 250], 3: [150, 300], 4: [200, 350], 5: [250, 400]}
BOX_WORKER_PRICES = {2: [60], 3: [60], 4: [60], 5: [40]}
# Carrying ladders: items carried at each level, and the price of the next level.
WAITER_STEPS = [(3, 80), (4, 160), (5, 0)]
BOX_WORKER_STEPS = [(3, 80), (4, 160), (6, 0)]
FOLLOWERS = 3  # followers the worker pad makes

SPEED = 3.2    # metres per second
RADIUS = 0.35

# Uniforms (shirt, trousers, skin, hat), unlike the player's red and the guests' colours.
WAITER_LOOK = ("#14a098", "#1f1f1f", "#f2c29b", "#ffffff")
BOX_WORKER_LOOK = ("#e67e22", "#4a3b2a", "#c68642", "#f1c40f")
FOLLOWER_LOOK = ("#34495e", "#2b2b2b", "#f5d0b0", "#f1c40f")


def body(g, p, look):
    shirt, trousers, skin, hat = look

    def limb(part, id_, pos, size, colour):
        return g.obj(part, id_=id_, pos=pos,
                     comps=[g.model("Capsule", size, colour, [0, -size[1] / 2, 0])])
    return [
        limb("LegL", p + "LegL", [-0.15, 0.78, 0], [0.25, 0.78, 0.25], trousers),
        limb("LegR", p + "LegR", [0.15, 0.78, 0], [0.25, 0.78, 0.25], trousers),
        g.obj("Body", id_=p + "Body", pos=[0, 0.78, 0], children=[
            g.obj("Torso", comps=[g.model("Capsule", [0.58, 0.72, 0.42], shirt, [0, 0.34, 0])]),
            g.obj("HeadModel", id_=p + "Head", pos=[0, 0.92, 0], children=[
                g.obj("Face", comps=[g.model("Sphere", [0.4, 0.4, 0.4], skin)]),
                g.obj("Hat", pos=[0, 0.2, 0], comps=[g.model("Cylinder", [0.42, 0.12, 0.42], hat)]),
            ]),
            limb("ArmL", p + "ArmL", [-0.36, 0.6, 0], [0.17, 0.58, 0.17], shirt),
            limb("ArmR", p + "ArmR", [0.36, 0.6, 0], [0.17, 0.58, 0.17], shirt),
        ]),
    ]


def rig(g, p, look, floats=None):
    anim = {"states": ["Idle", "IsWalking"]}
    if floats:
        anim["floats"] = floats
    return g.obj("Rig", id_=p + "Rig", comps=[
        g.comp("Animator", anim),
        g.comp("IKControl", {"animator": g.ref(p + "Rig", "Animator")}),
        g.comp("CharacterRig", {
            "animator": g.ref(p + "Rig", "Animator"), "walkSpeed": SPEED,
            "body": g.ref(p + "Body"), "head": g.ref(p + "Head"),
            "leftArm": g.ref(p + "ArmL"), "rightArm": g.ref(p + "ArmR"),
            "leftLeg": g.ref(p + "LegL"), "rightLeg": g.ref(p + "LegR")}),
    ], children=body(g, p, look))


def helper(g, p, name, pos, look, loop, capacity, spacing, tag):
    """A waiter or box worker standing at `pos`, hidden until hired."""
    return g.obj(name, id_=p, tag=tag, layer=LAYER_STAFF, pos=pos, active=False, comps=[
        g.comp("CapsuleCollider", {"radius": RADIUS, "height": 1.7, "center": [0, 0.85, 0]}),
        g.comp("NavMeshAgent", {"speed": SPEED, "acceleration": 12, "angularSpeed": 540,
                                "stoppingDistance": 0.25, "radius": RADIUS, "height": 1.7,
                                "updateRotation": False}),
        g.comp("HumanoidMover", {"fullForwardSpeed": SPEED, "movingTurnSpeed": 540,
                                 "stationaryTurnSpeed": 360, "animator": g.ref(p + "Rig", "Animator")}),
        g.comp("AICharacterControl", {"agent": g.ref(p, "NavMeshAgent"),
                                      "character": g.ref(p, "HumanoidMover")}),
        g.comp("ItemReciver_Waiter_AI", {
            "ProductHolder_Parent": g.ref(p + "Holder"), "yPos": spacing,
            "CurrentRecievingCapacity": capacity, "maxItemText": g.ref(p + "Max", "Text3D")}),
        g.comp(loop),
    ], children=[
        rig(g, p, look),
        g.obj("StackHolder", id_=p + "Holder", pos=[0, 1.0, 0.6], children=[
            g.obj("MaxLabel", id_=p + "Max", comps=[
                g.comp("Text3D", {"text": "", "fontSize": 0.4, "billboard": True})])]),
    ])


def steps_of(ladder):
    return [{"UpgradationCost": cost, "Max_Capacity_of_Products": cap,
             "Current_Capacity_of_Products": cap, "CurrentActive_Products": 0,
             "Curr_UpgradationCost": cost} for cap, cost in ladder]


def hire(g, progression, kind, k, pad_pos, price):
    """A hired helper's area, hire pad, upgrade pad and the helper itself. `kind` is "Waiter"
    or "BoxWorker"; returns (objects, unlock ref, ladder ref)."""
    waiter = kind == "Waiter"
    p = "%s%d" % ("waiter" if waiter else "boxWorker", k)
    variant = "WaiterAI" if waiter else "WorkerAI"
    ladder_type = variant + "_Upgrade_Parameters"
    pad_type = variant + "_Upgrade_System"
    prefix = "waiterAI" if waiter else "workerAI"
    steps = steps_of(WAITER_STEPS if waiter else BOX_WORKER_STEPS)
    area = g.ref(p + "Area", "UnlockedParameters_" + variant)
    ladder = g.ref(p + "Area", ladder_type)
    x, _, z = pad_pos
    # The helper waits beside its pad until its loop sends it out.
    person = helper(g, p, "%s_%d" % (kind, k), [x - 1.0, 0, z], WAITER_LOOK if waiter else BOX_WORKER_LOOK,
                    "WaiterAI_TableServing" if waiter else "WaiterAI_Cooker_Serving",
                    steps[0]["Max_Capacity_of_Products"], 0.3 if waiter else 0.45,
                    "Waiter" if waiter else "Worker")
    pad_id = p + "Unlock"
    unlock = dict(progression.unlock_pad(g, pad_id, pad_pos, area, price), name="%sPad_%d" % (kind, k))
    upgrade = dict(progression.upgrade_pad(g, p + "Pad", pad_pos, pad_type, {
        prefix + "_Upgrade_Parameters": ladder,
        "item_receiver_in_" + variant: g.ref(p, "ItemReciver_Waiter_AI")}, area, active=False),
        name="%sUpgradePad_%d" % (kind, k))
    holder_area = g.obj("%sArea_%d" % (kind, k), id_=p + "Area", pos=pad_pos, comps=[
        g.comp("UnlockedParameters_" + variant, {
            "AreaStatus": "Locked", "Area_Unlock_Cost": price, "IsPrimaryUnlockable": False,
            "newUnlockSystem": g.ref(pad_id, "NewUnlockSystem"),
            "UnlockCost_Text": g.ref(pad_id + "_price", "Text3D"),
            prefix + "_Upgrade_System": g.ref(p + "Pad", pad_type),
            prefix + "_Upgrade_Parameters": ladder,
            "itemReciver_Waiter_AI": g.ref(p, "ItemReciver_Waiter_AI")}),
        g.comp(ladder_type, {
            "MaxUpgradeLevel": len(steps) - 1, prefix + "_Upgrade_Order": steps,
            "current_" + prefix + "_Upgrade_Order": dict(steps[0]),
            prefix + "_upgrade_System": g.ref(p + "Pad", pad_type)}),
    ])
    return [holder_area, unlock, upgrade, person], area, ladder


def follower_template(g):
    p = "follower"
    return g.obj("Worker_Follower", id_=p, tag="Worker", layer=LAYER_STAFF, comps=[
        dict(g.comp("WorkerAI"), enabled=False),
    ], children=[rig(g, p, FOLLOWER_LOOK, floats=["Blend"])])


def worker_pad(g, pos):
    """The pad that makes followers and hands them to the player standing on it."""
    slots = []
    for i in range(FOLLOWERS):
        sid = "followerSlot_%d" % i
        slots.append(g.obj("Slot_%d" % i, id_=sid, pos=[(i - 1) * 0.8, 0, 0.9], active=False,
                           comps=[g.model("Capsule", [0.4, 1.2, 0.4], FOLLOWER_LOOK[0], [0, 0.6, 0])]))
    return g.obj("WorkerPad", id_="workerPad", pos=pos, layer=LAYER_STATIONS, comps=[
        g.comp("ProductionArea_Workers", {
            "ProductPrefeb": g.tmpl("Worker_Follower"), "MachinePoint": g.ref("workerPadDoor"),
            "Product": [g.ref(s["id"]) for s in slots], "TotalGenerationCapacity": FOLLOWERS}),
        g.comp("BoxCollider", {"isTrigger": True, "size": [1.4, 1.0, 1.4], "center": [0, 0.5, 0]}),
        g.model("Box", [1.4, 0.04, 1.4], "#8e9aa6", [0, 0.02, 0]),
    ], children=slots + [g.obj("Door", id_="workerPadDoor", pos=[0, 0, 1.8])])


def templates(g):
    return {"Worker_Follower": follower_template(g)}


def level(n, ctx):
    g = ctx["gen"]
    holder = ctx["holder"]
    # Every cooker: where a waiter loads and where a box worker unloads.
    for i, cooker in enumerate(ctx.get("cookers", []), start=1):
        p = "cooker%d" % i
        cooker.setdefault("children", []).extend([
            g.obj("WaiterPoint", id_=p + "_waiterPoint", pos=WAITER_POINT),
            g.obj("WorkerPoint", id_=p + "_workerPoint", pos=WORKER_POINT),
        ])
        u = next(c for c in cooker["components"] if c["type"] == "UnlockedParameters_Cooker")
        u["fields"]["WaiterStaning_position"] = g.ref(p + "_waiterPoint")
        u["fields"]["WaiterStaning_Pos_For_Boxes"] = g.ref(p + "_workerPoint")
    if n not in WAITER_PRICES:
        return []
    progression = next(m for m in g.EXTENSIONS if hasattr(m, "unlock_pad"))
    width, depth = ctx["layout"]["size"]
    hw = width / 2.0
    places = {name: pos for _, name, pos in ctx["layout"]["furniture"]}

    # The bin: products jump to its middle; waiters stand on its room side.
    bin_ = ctx["reals"]["Bin"]
    bin_.setdefault("components", []).append(g.comp("GarbageSystem", {
        "GarbageDestination": g.ref("binInside"), "StandingPosFor_Waiter": g.ref("binWaiterPoint")}))
    bin_.setdefault("children", []).extend([
        g.obj("Inside", id_="binInside", pos=[0, 0.6, 0]),
        g.obj("WaiterPoint", id_="binWaiterPoint", pos=[-1.2, 0, 0]),
    ])

    out, areas, waiter_ladders, worker_ladders = [], [], [], []
    # Waiters on the right wall, beside the tables; box workers below the box pile, two metres
    # past the player's upgrade pad.
    for k, price in enumerate(WAITER_PRICES[n], start=1):
        objs, area, ladder = hire(g, progression, "Waiter", k, [hw - 1.5, 0, 1.0 - 2.0 * (k - 1)], price)
        out += objs
        areas.append(area)
        waiter_ladders.append(ladder)
    px, _, pz = places["BoxPallet"]
    for k, price in enumerate(BOX_WORKER_PRICES[n], start=1):
        objs, area, ladder = hire(g, progression, "BoxWorker", k, [px + 1.2 * (k - 1), 0, pz - 5.0], price)
        out += objs
        areas.append(area)
        worker_ladders.append(ladder)
    out.append(worker_pad(g, [px + 2.5, 0, 1.5 - (1.0 if n == 4 else 0)]))

    holder["unlockedParameters_Bases_of_Level"].extend(areas)
    holder["waiterAI_Upgrade_Parameters"] = waiter_ladders
    holder["workerAI_Upgrade_Parameters"] = worker_ladders
    return [g.obj("Staff", children=out)]
