"""Station content: the garbage bin's player side (its trigger and floating sign) in every level,
and the bin itself in the levels without waiters; the bonus spawner with its spawn points in
every level and the bonus pad's template.

Runs after the staff content (extensions load in name order), which gives the bin of the levels
with waiters its GarbageSystem and points.

Imported by tools/levelgen.py; see load_extensions() there for the hooks.
"""

BIN_TRIGGER = [1.8, 1.0, 1.8]   # metres: the player stands in it to empty his stack
SIGN_ZONE = [3.4, 1.0, 3.4]     # metres: the sign pops up while the player is inside


def bin_station(g, bin_):
    comps = bin_.setdefault("components", [])
    children = bin_.setdefault("children", [])
    if not any(c["type"] == "GarbageSystem" for c in comps):
        comps.append(g.comp("GarbageSystem", {
            "GarbageDestination": g.ref("binInside"), "StandingPosFor_Waiter": g.ref("binWaiterPoint")}))
        children.extend([
            g.obj("Inside", id_="binInside", pos=[0, 0.6, 0]),
            g.obj("WaiterPoint", id_="binWaiterPoint", pos=[-1.2, 0, 0]),
        ])
    comps.append(g.comp("BoxCollider", {"isTrigger": True, "size": BIN_TRIGGER,
                                        "center": [0, BIN_TRIGGER[1] / 2, 0]}))
    children.append(g.obj("SignZone", id_="binSignZone", comps=[
        g.comp("BoxCollider", {"isTrigger": True, "size": SIGN_ZONE, "center": [0, SIGN_ZONE[1] / 2, 0]}),
        g.comp("GarbageTrigger_UI_Canvas", {"signObject": g.ref("binSign"), "Trash": g.ref(bin_["id"])}),
    ], children=[
        g.obj("Sign", id_="binSign", pos=[0, 2.0, 0], scale=[0, 0, 0], comps=[
            g.comp("Canvas", {"renderMode": "WorldSpace", "billboard": True}),
            g.rect([0.5, 0.5], [0.5, 0.5], [200, 70]),
            g.comp("UIImage", {"sprite": "RoundedRect", "color": [1, 1, 1, 0.92]}),
        ], children=[
            g.obj("Text", comps=[
                g.rect([0, 0], [1, 1]),
                g.comp("UIText", {"text": "Throw away", "fontSize": 30, "bold": True,
                                  "color": "#4a2c1a"})]),
        ]),
    ]))


LAYER_STATIONS = 11
BONUS_PAD = 1.4         # metres, the bonus pad's square tile
BONUS_REWARD = 25       # cash of a claimed bonus: the amount the pad's offer text names
BONUS_SIGN = [260, 90]  # canvas units of the pad's sign


def bonus_pad_template(g):
    """The bonus pad: a gold tile with a coin on it, its trigger and the countdown sign."""
    return g.obj("BonusPad", layer=LAYER_STATIONS, comps=[
        g.model("Box", [BONUS_PAD, 0.04, BONUS_PAD], "#ffd23f", [0, 0.02, 0]),
        g.comp("BoxCollider", {"isTrigger": True, "size": [BONUS_PAD, 1.0, BONUS_PAD],
                               "center": [0, 0.5, 0]}),
        g.comp("BonusTrigger_UI_Canvas", {"signObject": g.ref("bonusSign"), "CoinVisual": g.ref("bonusCoin"),
                                          "_IntructionText": g.ref("bonusText", "UIText")}),
    ], children=[
        g.obj("Coin", id_="bonusCoin", pos=[0, 0.5, 0], rot=[90, 0, 0], comps=[
            g.model("Cylinder", [0.7, 0.08, 0.7], "#f5b800")]),
        g.obj("Sign", id_="bonusSign", pos=[0, 2.0, 0], scale=[0, 0, 0], comps=[
            g.comp("Canvas", {"renderMode": "WorldSpace", "billboard": True}),
            g.rect([0.5, 0.5], [0.5, 0.5], BONUS_SIGN),
            g.comp("UIImage", {"sprite": "RoundedRect", "color": [1, 1, 1, 0.92]}),
        ], children=[
            g.obj("Text", id_="bonusText", comps=[
                g.rect([0, 0], [1, 1]),
                g.comp("UIText", {"text": "", "fontSize": 30, "bold": True, "color": "#4a2c1a"})]),
        ]),
    ])


def templates(g):
    return {"BonusPad": bonus_pad_template(g), "ConstructionSite": site_template(g)}


def bonus_spawner(g, ctx):
    """Two spawn points in the front of the room, right of the way in (the gift coins are left)."""
    width, depth = ctx["layout"]["size"]
    z = -depth / 2.0 + 1.8
    points = [g.obj("SpawnPoint_%d" % k, id_="bonusPoint%d" % k, pos=[x, 0, z])
              for k, x in enumerate((1.8, 4.0), start=1)]
    return g.obj("BonusSpawner", comps=[g.comp("BonusTrigger_Manager", {
        "BonusSpwanPos": [g.ref(p["id"]) for p in points], "BonusPrefeb": g.tmpl("BonusPad"),
        "RewardAmount": BONUS_REWARD})], children=points)


# Levels whose furniture has no bin get one here, by the right wall beside the counter.
EXTRA_BIN = {1: [5.5, 0, 1.0]}


def level(n, ctx):
    g = ctx["gen"]
    out = []
    bin_ = ctx["reals"].get("Bin")
    if bin_ is None:
        bin_ = g.instance("Furniture_Bin", "Bin", pos=EXTRA_BIN[n], id_="real_bin")
        out.append(bin_)
    bin_station(g, bin_)
    out.append(bonus_spawner(g, ctx))
    return out


# The construction site: a house of three parts (walls of red bricks, an upper floor of purple
# bricks, a red roof) and its ornaments, and one material zone per part. Written as a template
# for tests that place a site of their own; level 3's site, with its brick cookers, comes from
# tools/levelgen_worksite.py.
HOUSE_PARTS = [  # (material, piece positions relative to the house, piece size)
    ("BrickRed", [[-1.2, 0.4, -1.2], [1.2, 0.4, -1.2], [-1.2, 0.4, 1.2], [1.2, 0.4, 1.2]], [1.2, 0.8, 1.2]),
    ("BrickPurple", [[-1.2, 1.2, -1.2], [1.2, 1.2, -1.2], [-1.2, 1.2, 1.2], [1.2, 1.2, 1.2]], [1.2, 0.8, 1.2]),
    ("BrickRed", [[0, 1.9, -0.8], [0, 1.9, 0.8]], [3.6, 0.6, 1.6]),
]
PART_COLOURS = {"BrickRed": "#c0392b", "BrickPurple": "#8e44ad"}
ORNAMENTS = [[-1.9, 0.4, -1.9], [1.9, 0.4, -1.9]]
ZONE = 1.6  # metres, a zone's square tile


def zone(g, k, material, quantity, pos):
    zid = "siteZone%d" % k
    return g.obj("Zone_%d" % k, id_=zid, pos=pos, layer=LAYER_STATIONS, active=(k == 1), comps=[
        g.model("Box", [ZONE, 0.04, ZONE], PART_COLOURS[material], [0, 0.02, 0]),
        g.comp("BoxCollider", {"isTrigger": True, "size": [ZONE, 1.0, ZONE], "center": [0, 0.5, 0]}),
        g.comp("Construction_RequiredMaterial", {
            "requiredMaterialType": material, "required_Mat_Quantity": quantity,
            "Mat_Image": g.ref(zid + "_icon", "UIImage"), "Req_Mat_Text": g.ref(zid + "_count", "UIText")}),
    ], children=[
        g.obj("Canvas", pos=[0, 1.6, 0], scale=[1 / 98.0, 1 / 98.0, 1 / 98.0], comps=[
            g.comp("Canvas", {"renderMode": "WorldSpace", "billboard": True}),
            g.rect([0.5, 0.5], [0.5, 0.5], [200, 90]),
            g.comp("UIImage", {"sprite": "RoundedRect", "color": [1, 1, 1, 0.92]}),
        ], children=[
            g.obj("Icon", id_=zid + "_icon", comps=[
                g.rect([0, 0], [0.5, 1], [-10, -10]), g.comp("UIImage", {"preserveAspect": True})]),
            g.obj("Count", id_=zid + "_count", comps=[
                g.rect([0.5, 0], [1, 1]),
                g.comp("UIText", {"text": str(quantity), "fontSize": 40, "bold": True, "color": "#4a2c1a"})]),
        ]),
    ])


def site_template(g):
    parts, part_refs, zones, zone_refs = [], [], [], []
    for k, (material, pieces, size) in enumerate(HOUSE_PARTS, start=1):
        pid = "housePart%d" % k
        objs = [g.obj("Piece_%d" % i, id_="%s_piece%d" % (pid, i), pos=p, active=False, comps=[
                    g.model("Box", size, PART_COLOURS[material]), g.comp("BuildingSinglePiece")])
                for i, p in enumerate(pieces, start=1)]
        parts.append(g.obj("Part_%d" % k, id_=pid, comps=[g.comp("Building_Info", {
            "rawMaterial": material,
            "Objs": [g.ref(o["id"], "BuildingSinglePiece") for o in objs]})], children=objs))
        part_refs.append(g.ref(pid, "Building_Info"))
        zones.append(zone(g, k, material, len(pieces), [-6.0, 0, -2.5 + 2.5 * (k - 1)]))
        zone_refs.append(g.ref("siteZone%d" % k, "Construction_RequiredMaterial"))
    ornaments = [g.obj("Ornament_%d" % i, id_="houseOrnament%d" % i, pos=p, active=False, comps=[
                     g.model("Sphere", [0.7, 0.7, 0.7], "#27ae60")])
                 for i, p in enumerate(ORNAMENTS, start=1)]
    group = g.obj("Ornaments_1", id_="houseOrnaments1", comps=[g.comp("Ornaments_Info", {
        "Objs": [g.ref(o["id"]) for o in ornaments]})], children=ornaments)
    house = g.obj("House", id_="house", comps=[g.comp("BuildingManager", {
        "building_Infos": part_refs, "ornaments_Infos": [g.ref("houseOrnaments1", "Ornaments_Info")]})],
        children=parts + [group])
    return g.obj("ConstructionSite", comps=[g.comp("HouseConstructionManager", {
        "buildingManager": g.ref("house", "BuildingManager"),
        "construction_RequiredMaterials": zone_refs, "HouseCamTarget": g.ref("houseCamPoint")})],
        children=[house, g.obj("HouseCamPoint", id_="houseCamPoint", pos=[0, 1.0, 0])] + zones)
