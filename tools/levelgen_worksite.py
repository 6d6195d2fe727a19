"""Construction-site content: on the grass right of level 3's restaurant, two brick cookers
(red and purple bricks, each fed with boxes like the restaurant's cookers and bought on its
own unlock pad), the house plot with its three material zones in front of it, and the house
of three parts whose pieces show one by one as bricks arrive, then its ornaments. The player's
camera target is an object of its own (ChangeCamTarget), so the site can turn the camera to
the house while the player stands in a zone.

Loads last (extensions load in name order): the brick cookers' unlock entries and ladders come
after every other station in the hierarchy, so they are the last records of the progress files
and the records older saves hold keep their meaning.

Imported by tools/levelgen.py; see load_extensions() there for the hooks.
"""

LAYER_STATIONS = 11
LAYER_GROUND = 12

SITE_LEVELS = (3,)

# The grass plot, relative to the restaurant's right wall and front wall: x from the wall out,
# z from the street (it overlaps the street by half a metre, so the walk joins it).
PLOT_WIDTH, PLOT_DEPTH = 14.0, 17.5
PLOT_GAP = 0.2          # metres between the right wall and the plot
GRASS = "#8cc46c"
DIRT = "#a67c52"

# Brick cookers along the street side of the plot: (product, x from the plot's left edge,
# unlock price). The red one comes first: the first and last parts of the house are red.
BRICK_COOKERS = [("BrickRed", 3.8, 20), ("BrickPurple", 9.8, 30)]
COOKER_Z = 6.0          # metres from the street edge to the machine
MACHINE = ("Box", [1.6, 1.2, 1.2], "#9aa3ad")

# The house: centre from the plot's left edge and the street edge, its parts in building order
# as (material, pieces), each piece (position relative to the house, size, rotation).
HOUSE_AT = (8.3, 13.3)
HALF = 2.0              # metres, half the house's side
WALL = 0.3              # wall thickness
FLOOR_H = 1.2           # storey height
PITCH = 26.57           # degrees, the roof's slope (rise 1.1 over 2.2)
BRICK_COLOURS = {"BrickRed": "#c0392b", "BrickPurple": "#8e44ad"}


def storey(y):
    """A storey's eight wall pieces, around the house from the front left."""
    h, t, c = FLOOR_H, WALL, HALF - WALL / 2
    return [
        ([-1.0, y, -c], [2.0, h, t], None), ([1.0, y, -c], [2.0, h, t], None),
        ([c, y, -1.0], [t, h, 2.0], None), ([c, y, 1.0], [t, h, 2.0], None),
        ([1.0, y, c], [2.0, h, t], None), ([-1.0, y, c], [2.0, h, t], None),
        ([-c, y, 1.0], [t, h, 2.0], None), ([-c, y, -1.0], [t, h, 2.0], None),
    ]


def roof():
    """Four slabs: the left and right slopes, each in a front and a back half."""
    y, span = 2 * FLOOR_H + 0.55, [2.46, 0.2, 2.2]
    return [([-1.1, y, -1.1], span, [0, 0, PITCH]), ([-1.1, y, 1.1], span, [0, 0, PITCH]),
            ([1.1, y, -1.1], span, [0, 0, -PITCH]), ([1.1, y, 1.1], span, [0, 0, -PITCH])]


HOUSE_PARTS = [
    ("BrickRed", storey(FLOOR_H / 2)),
    ("BrickPurple", storey(FLOOR_H * 1.5)),
    ("BrickRed", roof()),
]
# Ornament groups: the door and windows, then the chimney and the garden. Each ornament:
# (name, shape, position, size, colour).
ORNAMENTS = [
    [("Door", "Box", [0, 0.5, -HALF - 0.03], [0.8, 1.0, 0.08], "#6e4424"),
     ("Window_1", "Box", [-1.0, 1.8, -HALF - 0.03], [0.6, 0.5, 0.06], "#bfe6ff"),
     ("Window_2", "Box", [1.0, 1.8, -HALF - 0.03], [0.6, 0.5, 0.06], "#bfe6ff"),
     ("Window_3", "Box", [HALF + 0.03, 1.8, 0], [0.06, 0.5, 0.6], "#bfe6ff")],
    [("Chimney", "Box", [1.2, 3.1, 0.8], [0.4, 0.9, 0.4], "#7f8c8d"),
     ("Bush_1", "Sphere", [-HALF - 0.6, 0.4, -HALF - 0.4], [0.8, 0.8, 0.8], "#2e8b3a"),
     ("Bush_2", "Sphere", [HALF + 0.6, 0.4, -HALF - 0.4], [0.8, 0.8, 0.8], "#2e8b3a")],
]

# Material zones: one per part, side by side in front of the house (x relative to it).
ZONE = 1.6              # metres, a zone's square tile
ZONE_Z = -HALF - 2.4    # in front of the door, clear of the bushes
ZONE_X = [-2.2, 0.0, 2.2]


def piece(g, pid, i, pos, size, rot, colour):
    return g.obj("Piece_%d" % i, id_="%s_piece%d" % (pid, i), pos=pos, rot=rot, active=False,
                 comps=[g.model("Box", size, colour), g.comp("BuildingSinglePiece")])


def house(g):
    parts, part_refs = [], []
    for k, (material, pieces) in enumerate(HOUSE_PARTS, start=1):
        pid = "sitePart%d" % k
        objs = [piece(g, pid, i, p, s, r, BRICK_COLOURS[material])
                for i, (p, s, r) in enumerate(pieces, start=1)]
        parts.append(g.obj("Part_%d" % k, id_=pid, comps=[g.comp("Building_Info", {
            "rawMaterial": material,
            "Objs": [g.ref(o["id"], "BuildingSinglePiece") for o in objs]})], children=objs))
        part_refs.append(g.ref(pid, "Building_Info"))
    groups, group_refs = [], []
    for k, ornaments in enumerate(ORNAMENTS, start=1):
        gid = "siteOrnaments%d" % k
        objs = [g.obj(name, id_="%s_%d" % (gid, i), pos=pos, active=False, comps=[
                    g.model(shape, size, colour), g.comp("BuildingSinglePiece")])
                for i, (name, shape, pos, size, colour) in enumerate(ornaments, start=1)]
        groups.append(g.obj("Ornaments_%d" % k, id_=gid, comps=[g.comp("Ornaments_Info", {
            "Objs": [g.ref(o["id"]) for o in objs]})], children=objs))
        group_refs.append(g.ref(gid, "Ornaments_Info"))
    return g.obj("House", id_="siteHouse", comps=[
        g.comp("BuildingManager", {"building_Infos": part_refs, "ornaments_Infos": group_refs}),
        # The plot is fenced off from the first brick on: nobody walks through the house.
        g.comp("NavObstacle", {"size": [2 * HALF + 0.4, 1.0, 2 * HALF + 0.4], "center": [0, 0.5, 0]}),
    ], children=[g.obj("Plot", comps=[
        g.model("Box", [2 * HALF + 0.6, 0.06, 2 * HALF + 0.6], DIRT, [0, 0.03, 0])])]
        + parts + groups)


def zone(g, k, material, quantity, pos):
    zid = "siteZone%d" % k
    return g.obj("Zone_%d" % k, id_=zid, pos=pos, layer=LAYER_STATIONS, active=(k == 1), comps=[
        g.model("Box", [ZONE, 0.04, ZONE], BRICK_COLOURS[material], [0, 0.02, 0]),
        g.comp("BoxCollider", {"isTrigger": True, "size": [ZONE, 1.0, ZONE], "center": [0, 0.5, 0]}),
        g.comp("Construction_RequiredMaterial", {
            "requiredMaterialType": material, "required_Mat_Quantity": quantity,
            "Mat_Image": g.ref(zid + "_icon", "UIImage"), "Req_Mat_Text": g.ref(zid + "_count", "UIText")}),
    ], children=[
        g.obj("Canvas", pos=[0, 1.4, 0], scale=[1 / 98.0, 1 / 98.0, 1 / 98.0], comps=[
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


def brick_sign(g):
    """A post by the plot with a model of each brick kind; the red one shows."""
    entries, models = [], []
    for kind in ("BrickRed", "BrickPurple"):
        bid = "siteSign" + kind
        shape, size, colour = g.ITEM_LOOK[kind]
        models.append(g.obj(kind, id_=bid, pos=[0, 1.35, 0], active=(kind == "BrickRed"),
                            comps=[g.model(shape, [s * 1.6 for s in size], colour)]))
        entries.append({"rawMaterial": kind, "Brick": g.ref(bid)})
    return g.obj("BrickSign", comps=[
        g.model("Cylinder", [0.12, 1.2, 0.12], "#8d6e63", [0, 0.6, 0]),
        g.comp("RequiredBrickActivator", {"allProducts": entries, "CurrSelected": "BrickRed"}),
    ], children=models)


def brick_cooker(g, production, progression, k, kind, pos, price):
    """Brick cooker k: the restaurant's cooker with bricks on its tray, its machine, its unlock
    pad and its tray's upgrade pad, and the points where helpers would stand."""
    p = "brickCooker%d" % k
    x, _, z = pos
    overrides = {}
    for i in range(production.ROW_CAP):
        overrides["DropArea/Slot_%d" % i] = {"name": "%sRow_%d" % (p, i)}
    overrides["Tray"] = {"ProductionArea_Bricks": {"rawMaterial": kind,
                                                   "ProductPrefeb": g.tmpl("Item_" + kind)}}
    product = g.field_overrides(g.item_components(kind))
    for i in range(production.TRAY_CAP):
        overrides["Tray/Slot_%d" % i] = dict({"name": "%sTray_%d" % (p, i)}, **product)
    area = g.ref(p, "UnlockedParameters_Cooker")
    pad, up = p + "Unlock", p + "Pad"
    cooker = g.instance("Cooker", "BrickCooker_%d" % k, id_=p, pos=[x, 0, z], overrides=overrides,
                        comps=[g.comp("UnlockedParameters_Cooker", {
                            "AreaStatus": "Locked", "Production_Item": kind,
                            "ProductArea": g.ref(p + "/tray", "ProductionArea_Bricks"),
                            "Area_Unlock_Cost": price, "IsPrimaryUnlockable": False,
                            "MachineArea": g.ref(p + "/machineArea"),
                            "ProductionAreas": g.ref(p + "/tray"),
                            "dropArea_Boxes": g.ref(p + "/drop", "DropArea_Boxes"),
                            "productionArea_Upgrades": g.ref(p + "/trayLadder",
                                                             "ProductionArea_Upgrade_Parameters"),
                            "area_Upgrade_System": g.ref(up, "Area_Upgrade_System"),
                            "WaiterStaning_position": g.ref(p + "_waiterPoint"),
                            "WaiterStaning_Pos_For_Boxes": g.ref(p + "_workerPoint"),
                            "newUnlockSystem": g.ref(pad, "NewUnlockSystem"),
                            "UnlockCost_Text": g.ref(pad + "_price", "Text3D")})],
                        children=[g.obj("WaiterPoint", id_=p + "_waiterPoint", pos=[1.0, 0, -2.5]),
                                  g.obj("WorkerPoint", id_=p + "_workerPoint", pos=[-1.0, 0, -2.5])])
    shape, size, colour = MACHINE
    machine = g.obj("BrickMachine_%d" % k, pos=[x, 0, z], comps=[
        g.model(shape, size, colour, [0, size[1] / 2, 0]),
        g.comp("NavObstacle", {"size": size, "center": [0, size[1] / 2, 0]})], children=[
        g.obj("Hood", pos=[0, size[1], 0], comps=[
            g.model("Box", [1.4, 0.6, 1.0], BRICK_COLOURS[kind], [0, 0.3, 0])])])
    pads = [
        dict(progression.unlock_pad(g, pad, [x, 0, z - 2.0], area, price), name="BrickCookerPad_%d" % k),
        dict(progression.upgrade_pad(g, up, [x + 1.0, 0, z - 3.3], "Area_Upgrade_System", {
            "production_AreaUpgrades": g.ref(p + "/trayLadder", "ProductionArea_Upgrade_Parameters"),
            "productionArea_Base": g.ref(p + "/tray", "ProductionArea_Bricks")},
            area, with_counts=True, active=False), name="BrickCookerUpgradePad_%d" % k),
    ]
    ladders = [g.ref(p + "/rowLadder", "ProductionArea_Upgrade_Parameters"),
               g.ref(p + "/trayLadder", "ProductionArea_Upgrade_Parameters")]
    return [machine, cooker] + pads, area, ladders


def cam_target(g, ctx):
    """The object the gameplay camera follows: a child of the player at its feet, under a home
    point the site gives it back to."""
    player = ctx["player"]
    player.setdefault("children", []).append(g.obj("CamHome", id_="camHome", children=[
        g.obj("CamTarget", id_="camTarget", comps=[
            g.comp("ChangeCamTarget", {"PlayerCamTarget": g.ref("camHome")})])]))
    ctx["references"]["changeCamTarget"] = g.ref("camTarget", "ChangeCamTarget")
    ctx["camTarget"] = "camTarget"


def level(n, ctx):
    if n not in SITE_LEVELS:
        return []
    g = ctx["gen"]
    production = next(m for m in g.EXTENSIONS if hasattr(m, "COOKERS"))
    progression = next(m for m in g.EXTENSIONS if hasattr(m, "unlock_pad"))
    width, depth = ctx["layout"]["size"]
    x0, z0 = width / 2.0 + PLOT_GAP, -depth / 2.0   # the plot's left edge and street edge

    def at(dx, dz):
        return [round(x0 + dx, 3), 0, round(z0 + dz, 3)]

    plot = g.obj("Grass", layer=LAYER_GROUND, pos=at(PLOT_WIDTH / 2, PLOT_DEPTH / 2 - 0.5), comps=[
        g.model("Box", [PLOT_WIDTH, 0.05, PLOT_DEPTH], GRASS, [0, -0.07, 0]),
        g.comp("NavSurface", {"size": [PLOT_WIDTH, 0.1, PLOT_DEPTH], "center": [0, -0.05, 0]})])
    out, areas, ladders = [plot], [], []
    for k, (kind, dx, price) in enumerate(BRICK_COOKERS, start=1):
        objs, area, steps = brick_cooker(g, production, progression, k, kind, at(dx, COOKER_Z), price)
        out += objs
        areas.append(area)
        ladders += steps

    hx, hz = HOUSE_AT
    zones, zone_refs = [], []
    for k, (material, pieces) in enumerate(HOUSE_PARTS, start=1):
        zones.append(zone(g, k, material, len(pieces), [ZONE_X[k - 1], 0, ZONE_Z]))
        zone_refs.append(g.ref("siteZone%d" % k, "Construction_RequiredMaterial"))
    sign = dict(brick_sign(g), position=[-HALF - 2.0, 0, ZONE_Z])
    out.append(g.obj("ConstructionSite", id_="site", pos=at(hx, hz), comps=[
        g.comp("HouseConstructionManager", {
            "buildingManager": g.ref("siteHouse", "BuildingManager"),
            "construction_RequiredMaterials": zone_refs, "HouseCamTarget": g.ref("siteCamPoint")})],
        children=[house(g), g.obj("HouseCamPoint", id_="siteCamPoint", pos=[0, 0, -1.0]), sign]
        + zones))

    cam_target(g, ctx)
    holder = ctx["holder"]
    holder["unlockedParameters_Bases_of_Level"].extend(areas)
    holder["productionArea_Upgrades"].extend(ladders)
    return [g.obj("Worksite", children=out)]
