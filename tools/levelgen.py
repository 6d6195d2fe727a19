#!/usr/bin/env python3
"""Writes the game's scene and template files from the layouts below.

The scene files under assets/scenes/ and the templates under assets/templates/ are plain data
that the game loads; this script is how we author them consistently for five levels. Edit the
layouts here and run `python3 tools/levelgen.py` to rewrite the files (the output is stable, so
a diff shows exactly what changed).

  python3 tools/levelgen.py              rewrites assets/scenes and assets/templates
  python3 tools/levelgen.py --out DIR    writes DIR/scenes and DIR/templates instead
  python3 tools/levelgen.py --check      writes into a temporary folder and fails, naming the
                                         first differing file, when the committed files differ
"""
import argparse
import filecmp
import itertools
import json
import os
import re
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
ENUMS_H = os.path.join(ROOT, "game", "core", "Enums.h")


def read_kinds(path=ENUMS_H):
    """The item kinds in number order, from the list BH_RAW_MATERIALS in game/core/Enums.h that
    the game's enumeration and its names are made from."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = re.search(r"#define BH_RAW_MATERIALS\(X\)((?:.*\\\n)*.*)", text)
    entries = re.findall(r"X\((\w+),\s*(\d+)\)", found.group(1)) if found else []
    if not entries:
        sys.exit("levelgen: %s has no BH_RAW_MATERIALS(X) list of X(name, number)" % path)
    return [name for name, _ in sorted(entries, key=lambda e: int(e[1]))]


KINDS = read_kinds()

# Layers: 0 default, 8 player, 9 staff, 10 customers, 11 stations (triggers), 12 ground.
LAYER_PLAYER, LAYER_GROUND = 8, 12

# Colours of the look: warm floor and walls, cheerful machines.
COL = {
    "floor": "#e8c9a0", "floor2": "#dcb88a", "wall": "#f4e3c8", "trim": "#c8744a",
    "street": "#6f7a80", "grass": "#8cc46c", "truck": "#e8503a", "truck2": "#f6f1e7",
    "cabin": "#3a7bd5", "wheel": "#2b2b2b", "wood": "#b07a4a", "steel": "#c9ced6",
    "green": "#5fb85a", "pot": "#b8663a", "counter": "#ffffff", "red": "#e94b3c",
    "yellow": "#f6c343", "blue": "#4a90d9", "dark": "#3d3d3d", "pink": "#f28db2",
    "box": "#c8955a", "coin": "#ffd23f",
}

ITEM_LOOK = {
    "Burger": ("Cylinder", [0.45, 0.25, 0.45], "#d98c3a"),
    "Donut": ("Cylinder", [0.45, 0.15, 0.45], "#f28db2"),
    "BrickPurple": ("Box", [0.5, 0.25, 0.3], "#8e5bd8"),
    "BrickRed": ("Box", [0.5, 0.25, 0.3], "#d8503c"),
    "None": ("Sphere", [0.3, 0.3, 0.3], "#cccccc"),
    "Box": ("Box", [0.5, 0.4, 0.5], COL["box"]),
    "Table": ("Box", [0.6, 0.1, 0.6], COL["wood"]),
    "Sandwich": ("Box", [0.5, 0.2, 0.35], "#f2d16b"),
    "Fish": ("Capsule", [0.25, 0.55, 0.25], "#6bb8e8"),
    "Sushi": ("Cylinder", [0.3, 0.2, 0.3], "#f7f7f7"),
    "Lobster": ("Capsule", [0.3, 0.5, 0.3], "#e8503a"),
    "Coffee_Cup": ("Cylinder", [0.3, 0.35, 0.3], "#7a4a2a"),
    "Corn": ("Capsule", [0.22, 0.55, 0.22], "#f6d743"),
    "CupCake": ("Cylinder", [0.35, 0.3, 0.35], "#f5a3c7"),
}


def ref(id_, component=None):
    r = {"ref": id_}
    if component:
        r["component"] = component
    return r


def tmpl(name):
    return {"template": name}


def comp(type_, fields=None, id_=None):
    c = {"type": type_}
    if id_:
        c["id"] = id_
    if fields:
        c["fields"] = fields
    return c


MODELS = True  # drawn by the desktop front end; the simulation ignores them


def model(shape, size, colour, offset=None):
    """The look of an object: a primitive of a size and colour (drawn by the desktop front end)."""
    if not MODELS:
        return None
    f = {"shape": shape, "size": size, "color": colour}
    if offset:
        f["offset"] = offset
    return comp("Model", f)


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, id_=None, tag=None,
        layer=None, active=None):
    o = {}
    if id_:
        o["id"] = id_
    o["name"] = name
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos:
        o["position"] = pos
    if rot:
        o["rotation"] = rot
    if scale:
        o["scale"] = scale
    comps = [c for c in (comps or []) if c]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def instance(template, name, pos=None, rot=None, id_=None, overrides=None, children=None,
             active=None, comps=None):
    o = {"template": template}
    if id_:
        o["id"] = id_
    o["name"] = name
    if active is not None:
        o["active"] = active
    if pos:
        o["position"] = pos
    if rot:
        o["rotation"] = rot
    if overrides:
        o["overrides"] = overrides
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


# ---------------------------------------------------------------- templates

def item_components(kind):
    if kind not in ITEM_LOOK:
        sys.exit("levelgen: the item kind %s has no look in ITEM_LOOK" % kind)
    shape, size, colour = ITEM_LOOK[kind]
    return [comp("Item", {"rawMaterial": kind}), model(shape, size, colour)]


def item_template(kind):
    return obj("Item_" + kind, comps=item_components(kind))


def field_overrides(comps):
    """Components as the overrides that give an object with components of the same types their
    fields: {type: fields}."""
    return {c["type"]: c.get("fields", {}) for c in comps if c}


COIN_PICK_RADIUS = 0.3  # metres: a coin is touched a little before the player reaches it


def coin_stack_template(name, type_, coins, gift=False):
    """A stack of coins in layers of 3 x 3. Each coin is a direct child with a body (kept in
    place: no gravity) and a trigger that the player's "CoinPicker" collider touches. The gift
    stack's root carries the gift instead of a table's stack."""
    children = []
    for i in range(coins):
        x = (i % 3 - 1) * 0.3
        z = ((i // 3) % 3 - 1) * 0.3
        y = 0.06 + 0.12 * (i // 9)
        children.append(obj("Coin", pos=[x, y, z],
                            comps=[comp("SingleCoinTrigger"),
                                   comp("Rigidbody", {"useGravity": False}),
                                   comp("SphereCollider", {"isTrigger": True,
                                                           "radius": COIN_PICK_RADIUS}),
                                   model("Cylinder", [0.25, 0.06, 0.25], COL["coin"])]))
    root = comp("Start_Gift_Coin_Stack") if gift else comp("CoinStackTrigger",
                                                           {"coinStack_Type": type_})
    return obj(name, comps=[root], children=children)


def cash_movement_template():
    """One flying UI coin of the wallet's burst, under the wallet's rectangle."""
    return obj("CashMovement", active=False, comps=[
        rect([0.5, 0.5], [0.5, 0.5], [72, 72]),
        comp("UIImage", {"sprite": "Coin", "color": "#ffffff"}),
        comp("CashMovement_Animation")])


def furniture_templates():
    t = {}
    t["Furniture_Counter"] = obj("Counter", comps=[model("Box", [3.0, 1.0, 1.0], COL["counter"], [0, 0.5, 0])],
                                 children=[obj("Top", pos=[0, 1.0, 0],
                                               comps=[model("Box", [3.1, 0.1, 1.1], COL["trim"], [0, 0.05, 0])])])
    t["Furniture_Machine"] = obj("Machine", comps=[model("Box", [1.6, 1.2, 1.2], COL["steel"], [0, 0.6, 0])],
                                 children=[obj("Hood", pos=[0, 1.2, 0],
                                               comps=[model("Box", [1.4, 0.6, 1.0], COL["red"], [0, 0.3, 0])])])
    # The chairs come with the seats the dining content puts around each table.
    t["Furniture_Table"] = obj("Table", comps=[model("Cylinder", [1.6, 0.8, 1.6], COL["wood"], [0, 0.4, 0])])
    t["Furniture_Plant"] = obj("Plant", comps=[model("Cylinder", [0.6, 0.5, 0.6], COL["pot"], [0, 0.25, 0])],
                               children=[obj("Leaves", pos=[0, 0.95, 0],
                                             comps=[model("Sphere", [0.9, 0.9, 0.9], COL["green"])])])
    t["Furniture_Shelf"] = obj("Shelf", comps=[model("Box", [2.0, 1.8, 0.5], COL["wood"], [0, 0.9, 0])])
    t["Furniture_Bin"] = obj("Bin", comps=[model("Cylinder", [0.7, 0.9, 0.7], COL["dark"], [0, 0.45, 0])])
    t["Furniture_Pallet"] = obj("Pallet", comps=[model("Box", [2.0, 0.2, 2.0], COL["wood"], [0, 0.1, 0])])
    return t


def truck_template():
    return obj("StartTruck", comps=[model("Box", [2.6, 2.4, 5.0], COL["truck2"], [0, 1.5, 0])],
               children=[
                   obj("Cabin", pos=[0, 0, 3.2], comps=[model("Box", [2.6, 2.0, 1.6], COL["cabin"], [0, 1.2, 0])]),
                   obj("Stripe", pos=[0, 1.6, 0], comps=[model("Box", [2.65, 0.4, 5.05], COL["truck"])]),
                   obj("Wheel", pos=[1.2, 0.45, 2.8], comps=[model("Cylinder", [0.9, 0.4, 0.9], COL["wheel"])], rot=[0, 0, 90]),
                   obj("Wheel", pos=[-1.2, 0.45, 2.8], comps=[model("Cylinder", [0.9, 0.4, 0.9], COL["wheel"])], rot=[0, 0, 90]),
                   obj("Wheel", pos=[1.2, 0.45, -1.8], comps=[model("Cylinder", [0.9, 0.4, 0.9], COL["wheel"])], rot=[0, 0, 90]),
                   obj("Wheel", pos=[-1.2, 0.45, -1.8], comps=[model("Cylinder", [0.9, 0.4, 0.9], COL["wheel"])], rot=[0, 0, 90]),
                   obj("LeftDoor", id_="leftDoor", pos=[-1.3, 1.5, -2.5],
                       children=[obj("Panel", pos=[0.65, 0, 0], comps=[model("Box", [1.3, 2.3, 0.08], COL["truck"])])]),
                   obj("RightDoor", id_="rightDoor", pos=[1.3, 1.5, -2.5],
                       children=[obj("Panel", pos=[-0.65, 0, 0], comps=[model("Box", [1.3, 2.3, 0.08], COL["truck"])])]),
                   obj("PlacementPos", id_="placement", pos=[0, 1.5, -2.0]),
               ])


# ---------------------------------------------------------------- levels

# Each level: floor size (width x depth), the completion price ("cost", balanced with the
# autoplay bot: docs/bot.md, "Balance"), furniture (template, name, position).
LEVELS = {
    1: {"size": (14, 16), "cost": 160,
        "furniture": [("Furniture_Counter", "Counter", [0, 0, 2]),
                      ("Furniture_Machine", "Cooker_1_Machine", [0, 0, 6.5]),
                      ("Furniture_Table", "Table_1", [4.0, 0, 4.5]),
                      ("Furniture_Pallet", "BoxPallet", [-4.5, 0, 5]),
                      ("Furniture_Plant", "Plant_1", [-5.8, 0, -4.8]),
                      ("Furniture_Plant", "Plant_2", [5.8, 0, -4.8])]},
    2: {"size": (18, 18), "cost": 180,
        "furniture": [("Furniture_Counter", "Counter", [0, 0, 2.5]),
                      ("Furniture_Machine", "Cooker_1_Machine", [-2, 0, 7.5]),
                      ("Furniture_Machine", "Cooker_2_Machine", [2, 0, 7.5]),
                      ("Furniture_Machine", "Cooker_3_Machine", [6, 0, 7.5]),
                      ("Furniture_Table", "Table_1", [4.5, 0, -2]),
                      ("Furniture_Table", "Table_2", [-1, 0, -3]),
                      ("Furniture_Table", "Table_3", [-5.5, 0, -2]),
                      ("Furniture_Pallet", "BoxPallet", [-6.5, 0, 6]),
                      ("Furniture_Shelf", "Shelf", [0, 0, 8.2]),
                      ("Furniture_Plant", "Plant_1", [-7.8, 0, -5.8]),
                      ("Furniture_Plant", "Plant_2", [7.8, 0, -5.8]),
                      ("Furniture_Bin", "Bin", [8.0, 0, 3.5])]},
    3: {"size": (22, 20), "cost": 150,
        "furniture": [("Furniture_Counter", "Counter", [0, 0, 3]),
                      ("Furniture_Machine", "Cooker_1_Machine", [-4, 0, 8.5]),
                      ("Furniture_Machine", "Cooker_2_Machine", [0, 0, 8.5]),
                      ("Furniture_Machine", "Cooker_3_Machine", [4, 0, 8.5]),
                      ("Furniture_Table", "Table_1", [5.5, 0, -2]),
                      ("Furniture_Table", "Table_2", [0.5, 0, -3]),
                      ("Furniture_Table", "Table_3", [-4.5, 0, -2]),
                      ("Furniture_Pallet", "BoxPallet", [-8.5, 0, 7]),
                      ("Furniture_Shelf", "Shelf", [8.5, 0, 8.8]),
                      ("Furniture_Bin", "Bin", [9.5, 0, 3]),
                      ("Furniture_Plant", "Plant_1", [-9.8, 0, -6.8]),
                      ("Furniture_Plant", "Plant_2", [9.8, 0, -6.8])]},
    4: {"size": (26, 22), "cost": 150,
        "furniture": [("Furniture_Counter", "Counter", [0, 0, 3.5]),
                      ("Furniture_Counter", "Counter_2", [-6, 0, 3.5]),
                      ("Furniture_Machine", "Cooker_1_Machine", [-6, 0, 9.5]),
                      ("Furniture_Machine", "Cooker_2_Machine", [-2, 0, 9.5]),
                      ("Furniture_Machine", "Cooker_3_Machine", [2, 0, 9.5]),
                      ("Furniture_Table", "Table_1", [7, 0, -2]),
                      ("Furniture_Table", "Table_2", [2, 0, -4]),
                      ("Furniture_Table", "Table_3", [-3, 0, -2]),
                      ("Furniture_Pallet", "BoxPallet", [-10.5, 0, 8]),
                      ("Furniture_Shelf", "Shelf", [10.5, 0, 9.8]),
                      ("Furniture_Bin", "Bin", [11.5, 0, 3]),
                      ("Furniture_Plant", "Plant_1", [-11.8, 0, -7.8]),
                      ("Furniture_Plant", "Plant_2", [11.8, 0, -7.8])]},
    5: {"size": (30, 24), "cost": 140,
        "furniture": [("Furniture_Counter", "Counter", [0, 0, 4]),
                      ("Furniture_Counter", "Counter_2", [-7, 0, 4]),
                      ("Furniture_Counter", "Counter_3", [7, 0, 4]),
                      ("Furniture_Machine", "Cooker_1_Machine", [-8, 0, 10.5]),
                      ("Furniture_Machine", "Cooker_2_Machine", [-4, 0, 10.5]),
                      ("Furniture_Machine", "Cooker_3_Machine", [0, 0, 10.5]),
                      ("Furniture_Machine", "Cooker_4_Machine", [4, 0, 10.5]),
                      ("Furniture_Table", "Table_1", [9, 0, -2]),
                      ("Furniture_Table", "Table_2", [4, 0, -4.5]),
                      ("Furniture_Table", "Table_3", [-1, 0, -2]),
                      ("Furniture_Table", "Table_4", [-6, 0, -4.5]),
                      ("Furniture_Table", "Table_5", [-11, 0, -2]),
                      ("Furniture_Table", "Table_6", [6.5, 0, -8.5]),
                      ("Furniture_Pallet", "BoxPallet", [-12.5, 0, 9]),
                      ("Furniture_Shelf", "Shelf", [12.5, 0, 10.8]),
                      ("Furniture_Bin", "Bin", [13.5, 0, 4]),
                      ("Furniture_Plant", "Plant_1", [-13.8, 0, -8.8]),
                      ("Furniture_Plant", "Plant_2", [13.8, 0, -8.8])]},
}

# The highest step a walker climbs, metres (NavMeshSettings::agentMaxClimb): furniture lower
# than this, like the box pallet, is walked over and blocks nothing.
STEP_HEIGHT = 0.4


def footprint(template):
    """What a piece of furniture blocks on the walkable floor, as (size, centre) of a box: the
    box of its root model, its body. Parts hung on the body (a table's chairs, a plant's leaves)
    stay walkable or reachable. None when the piece blocks nothing."""
    look = next((c["fields"] for c in template.get("components", []) if c["type"] == "Model"),
                None)
    if look is None:
        return None
    size = list(look["size"])
    centre = list(look.get("offset", [0, 0, 0]))
    if centre[1] + size[1] / 2.0 < STEP_HEIGHT:
        return None
    return size, centre

TUNING = {
    "movementSpeed": 0.25,
    "TruckUnloadingSpeed": 14.0,
    "CookedProductMovementSpeed": 0.3,
    "FoodCookingTime": 0.6,
    # Seconds of a collected coin's launch; its homing runs at 25 times this in metres a second.
    "CoinMovemnetSpeed": 0.5,
    "UnlockArea_PopTime": 0.3,
    "Ui_PopTime": 0.2,
    "Coin_timer": 0.12,
    "Coin_timerAdjustVal": 0.01,
    "normalizedCurve": [[0, 0, 1, 1], [1, 1, 1, 1]],
}


# Metres behind the front wall where the exit doors' gap in the left wall begins and ends, and
# the width of the path outside it.
EXIT_GAP = (4.5, 7.0)
EXIT_PATH = 3.0


def restaurant(width, depth):
    """Floor, walls with an entrance at the front (-z), and the street in front."""
    hw, hd = width / 2.0, depth / 2.0
    wall_h, t = 1.6, 0.3
    front_z = -hd
    def wall(name, pos, size):
        return obj(name, pos=pos, comps=[
            model("Box", size, COL["wall"], [0, wall_h / 2, 0]),
            comp("NavObstacle", {"size": size, "center": [0, wall_h / 2, 0]})])
    # The exit doors stand in a gap of the left wall near the front, from EXIT_GAP[0] to
    # EXIT_GAP[1] metres behind the front wall; a path outside leads from them to the street.
    g0, g1 = -hd + EXIT_GAP[0], -hd + EXIT_GAP[1]
    walls = [
        wall("Wall_Back", [0, 0, hd], [width + t, wall_h, t]),
        wall("Wall_Left", [-hw, 0, (g1 + hd) / 2], [t, wall_h, hd - g1]),
        wall("Wall_Left_Front", [-hw, 0, (g0 - hd) / 2], [t, wall_h, g0 + hd]),
        wall("Wall_Right", [hw, 0, 0], [t, wall_h, depth]),
        wall("Wall_Front_L", [-(hw + 2) / 2, 0, front_z], [hw - 2, wall_h, t]),
        wall("Wall_Front_R", [(hw + 2) / 2, 0, front_z], [hw - 2, wall_h, t]),
    ]
    return obj("Restaurant", id_="restaurant", children=[
        obj("Floor", id_="floor", layer=LAYER_GROUND,
            comps=[model("Box", [width, 0.1, depth], COL["floor"], [0, -0.05, 0]),
                   comp("NavSurface", {"size": [width, 0.1, depth], "center": [0, -0.05, 0]})]),
        obj("Street", pos=[0, 0, front_z - 5], layer=LAYER_GROUND,
            comps=[model("Box", [width + 40, 0.05, 10], COL["street"], [0, -0.08, 0]),
                   comp("NavSurface", {"size": [width + 40, 0.1, 10], "center": [0, -0.05, 0]})]),
        obj("Walls", children=walls),
        obj("ExitPath", layer=LAYER_GROUND, pos=[-hw - EXIT_PATH / 2, 0, (front_z - 0.5 + g1) / 2],
            comps=[model("Box", [EXIT_PATH, 0.05, g1 - front_z + 0.5], COL["street"], [0, -0.08, 0]),
                   comp("NavSurface", {"size": [EXIT_PATH, 0.1, g1 - front_z + 0.5],
                                       "center": [0, -0.05, 0]})]),
    ])


def pools():
    children = []
    datas = []
    for kind in KINDS:
        if kind == "None":
            continue
        pid = "pool_" + kind
        children.append(obj("Pool_" + kind, id_=pid, active=True, comps=[comp("ProductPooling_base", {
            "ItemToPool": tmpl("Item_" + kind), "PoolParent": ref(pid), "unParent": ref("level")})]))
        datas.append({"rawMaterial": kind, "productPooling_Base": ref(pid)})
    for size in ["Small", "Medium", "Large"]:
        pid = "coinPool_" + size
        children.append(obj("CoinPool_" + size, id_=pid, comps=[comp("ProductPooling_Coins", {
            "ItemToPool": tmpl("CoinStack_" + size), "PoolParent": ref(pid), "unParent": ref("level")})]))
    return obj("Pools", id_="pools", pos=[0, -20, 0], comps=[comp("PoolingManager", {
        "poolingDatas": datas,
        "productPooling_Coins_Small": ref("coinPool_Small"),
        "productPooling_Coins_Medium": ref("coinPool_Medium"),
        "productPooling_Coins_Large": ref("coinPool_Large")})], children=children)


def catalogue():
    entries = [{"rawMaterial": k, "materialPrefeb": tmpl("Item_" + k), "rawMaterial_Icon": "Icon_" + k}
               for k in KINDS]
    return obj("Catalogue", comps=[comp("All_Raw_Material_Info", {"allProducts": entries})])


def cameras(depth, follow="player"):
    """The start camera on the truck's drop and the gameplay camera on `follow` (the player, or
    a camera target the level gives it)."""
    hd = depth / 2.0
    return obj("Cameras", children=[
        obj("CameraRig", id_="cameraRig", comps=[
            comp("Animator"),
            comp("StateDrivenCamera", {"priority": 20, "defaultBlend": 1.0, "instructions": [
                {"state": "Start_Truck_Cam", "camera": ref("startCam")},
                {"state": "Main_Cam", "camera": ref("mainCam")}]})]),
        obj("StartCam", id_="startCam", pos=[-10, 16, -hd - 20],
            comps=[comp("VirtualCamera", {"lookAt": ref("truckDrop"), "fieldOfView": 50,
                                          "lookAtOffset": [4, 0, 8], "damping": 0})]),
        obj("MainCam", id_="mainCam", active=False, pos=[0, 15, -hd - 8],
            comps=[comp("VirtualCamera", {"follow": ref(follow), "lookAt": ref(follow),
                                          "followOffset": [0, 12, -8.5], "fieldOfView": 50,
                                          "damping": 0.25})]),
    ])


def load_extensions():
    """Other subsystems add their stations and characters from tools/levelgen_<area>.py.

    Each such module may define:
      templates(gen) -> {name: template object}; `gen` is this module, for its helpers
      level(n, ctx) -> list of objects to add under the level root; `ctx` holds the level's
          layout, its "level_base" fields and "holder" fields (which it may extend, for example
          UnlockedParameters), the real furniture instances by name ("reals": a module may add
          components and children to them, the thrown copies stay bare) and the helpers of
          this module (ctx["gen"]).
      game(ctx) -> list of objects to add to the game scene.
      boot(ctx) -> list of objects of the boot scene (ctx["gen"] is this module).
      files() -> {path under assets/: JSON document} for other assets (built-in configuration).
    """
    import importlib.util
    mods = []
    here = os.path.dirname(os.path.abspath(__file__))
    for fn in sorted(os.listdir(here)):
        if fn.startswith("levelgen_") and fn.endswith(".py"):
            found = importlib.util.spec_from_file_location(fn[:-3], os.path.join(here, fn))
            mod = importlib.util.module_from_spec(found)
            found.loader.exec_module(mod)
            mods.append(mod)
    return mods


EXTENSIONS = []


def level_scene(n, templates):
    layout = LEVELS[n]
    width, depth = layout["size"]
    hd = depth / 2.0
    reals, copies, real_refs, copy_refs = [], [], [], []
    by_name = {}
    for i, (template, name, pos) in enumerate(layout["furniture"]):
        rid, cid = "real_%d" % i, "copy_%d" % i
        real_comps = [comp("GatherAble_ActualObjs")]
        blocked = footprint(templates[template])
        if blocked:
            size, center = blocked
            real_comps.append(comp("NavObstacle", {"size": size, "center": center}))
        reals.append(instance(template, name, pos=pos, id_=rid, comps=real_comps))
        by_name[name] = reals[-1]
        copies.append(instance(template, "Copy_" + name, id_=cid, active=False,
                               comps=[comp("GatherAble_Obj")]))
        real_refs.append(ref(rid, "GatherAble_ActualObjs"))
        copy_refs.append(ref(cid, "GatherAble_Obj"))

    drop = [-(width / 2.0) + 1.5, 0, -hd - 2.5]  # beside the entrance, clear of the way in
    truck = instance("StartTruck", "StartTruck", id_="startTruck", pos=[-(width / 2.0) - 28, 0, -hd - 2.5],
                     rot=[0, 90, 0],
                     comps=[comp("LevelStart_Truck_Unloading", {
                         "Drop_Pos": ref("truckDrop"), "RightDoor": ref("startTruck/rightDoor"),
                         "LeftDoor": ref("startTruck/leftDoor"),
                         "Placement_Pos": ref("startTruck/placement")})],
                     children=[obj("Cargo", children=copies)])

    level_base = {
        "UnlockedParameters": [],
        "LevelCompleteCost": layout["cost"],
        "firstTime_CoinStack": tmpl("CoinStack_Gift"),
        "LevelStart_CoinPos": ref("giftPos"),
        "All_Objs_GatherAble": copy_refs,
        "Actual_GatherAble_Objs": real_refs,
    }
    holder = {"unlockedParameters_Bases_of_Level": []}
    references = dict(TUNING, **{
        "SingleCoin": tmpl("Coin_Single"),
        "CoinStack_Small": tmpl("CoinStack_Small"),
        "CoinStack_Medium": tmpl("CoinStack_Medium"),
        "CoinStack_Large": tmpl("CoinStack_Large"),
        "stateDrivenCamera": ref("cameraRig"),
        "MainCam": ref("mainCam"),
        "StartCam": ref("startCam"),
        "LookCamTarget": ref("mainCam"),
    })
    ctx = {"n": n, "layout": layout, "level_base": level_base, "holder": holder,
           "references": references, "reals": by_name, "gen": sys.modules[__name__],
           "truck": truck, "drop": drop}
    extra = []
    for mod in EXTENSIONS:
        if hasattr(mod, "level"):
            extra += mod.level(n, ctx)

    level = obj("Level", id_="level", comps=[
        comp("Level_Base", level_base),
        comp("LevelDataHolder_ForDatabase", holder),
        comp("Level_Type_01"),
    ], children=[
        obj("References", comps=[comp("ReferenceManager", references)]),
        catalogue(),
        pools(),
        cameras(depth, ctx.get("camTarget", "player")),
        restaurant(width, depth),
        obj("Furniture", children=reals),
        obj("TruckDrop", id_="truckDrop", pos=drop),
        truck,
        obj("GiftCoinPos", id_="giftPos", pos=[-1.5, 0, -hd + 2.5]),
    ] + extra)
    return {"scene": "Level_%02d" % n, "objects": [level]}


def rect(anchor_min, anchor_max, size=None, pos=None, pivot=None):
    f = {"anchorMin": anchor_min, "anchorMax": anchor_max}
    if size:
        f["sizeDelta"] = size
    if pos:
        f["anchoredPosition"] = pos
    if pivot:
        f["pivot"] = pivot
    return comp("RectTransform", f)


STRETCH = ([0, 0], [1, 1])


def label(name, text, size, font, colour="#ffffff", anchor=STRETCH):
    return obj(name, comps=[rect(anchor[0], anchor[1], size),
                            comp("UIText", {"text": text, "fontSize": font, "bold": True,
                                            "color": colour, "outlineWidth": 0.08})])


def ui_root():
    """The game scene's screen UI in the 1080 x 1920 portrait frame: the cash counter at the top,
    the gameplay panel with its start button, joystick area and message strip."""
    wallet = obj("Wallet", id_="wallet", comps=[
        rect([0.5, 1], [0.5, 1], [420, 130], [0, -110]),
        comp("UIImage", {"sprite": "RoundedRect", "color": [0.12, 0.1, 0.09, 0.75]}),
        comp("GameplayCurrency", {"Cash_text": ref("cashText", "UIText"), "CashAmount": 0,
                                  "IconPos": ref("cashIcon", "RectTransform")})], children=[
        obj("CoinIcon", id_="cashIcon", comps=[rect([0, 0.5], [0, 0.5], [96, 96], [70, 0]),
                               comp("UIImage", {"sprite": "Coin", "color": "#ffffff"})]),
        obj("CashText", id_="cashText", comps=[rect([0, 0], [1, 1], [-130, 0], [55, 0]),
                                               comp("UIText", {"text": "0", "fontSize": 72,
                                                               "bold": True, "color": "#ffffff"})]),
    ])
    start = obj("StartButton", id_="startButton", comps=[
        rect([0.5, 0], [0.5, 0], [640, 190], [0, 420]),
        comp("UIImage", {"sprite": "Button", "color": "#4cbb5c"}),
        comp("UIButton", {"pressedScale": 0.92}), comp("UI_ButtonsAnimationHandler")], children=[
        label("Label", "TAP TO START", [0, 0], 76)])
    touch = obj("TouchControl_Panel", id_="touchPanel", active=False, comps=[
        rect([0, 0], [1, 0.62]),
        comp("UIImage", {"color": [1, 1, 1, 0]}),
        comp("UIJoystick", {"range": 150})])
    strip = obj("NextLevel_Msg_Panel", id_="msgStrip", active=False, comps=[
        rect([0, 1], [1, 1], [-120, 110], [0, -300]),
        comp("UIImage", {"sprite": "RoundedRect", "color": [0.1, 0.1, 0.1, 0.7]})], children=[
        obj("Text", id_="msgText", comps=[rect([0, 0], [1, 1]),
                                          comp("UIText", {"text": "", "fontSize": 52,
                                                          "color": "#ffe9a8"})])])
    tutorial = obj("Tutorial_Panel", id_="tutorialPanel", active=False, comps=[
        rect([0, 1], [1, 1], [-160, 120], [0, -450]),
        comp("UIImage", {"sprite": "RoundedRect", "color": [0.08, 0.3, 0.55, 0.8]}),
        comp("UI_Panel_Tutorial", {"tutorial_Text": ref("tutorialText", "UIText")})], children=[
        obj("Text", id_="tutorialText", comps=[rect([0, 0], [1, 1]),
                                               comp("UIText", {"text": "", "fontSize": 58,
                                                               "bold": True, "color": "#ffffff"})])])
    settings = obj("SettingButton", id_="settingButton", comps=[
        rect([1, 1], [1, 1], [120, 120], [-120, -120]),
        comp("UIImage", {"sprite": "Gear", "color": "#ffffff"}),
        comp("UIButton", {"pressedScale": 0.9}), comp("UI_ButtonsAnimationHandler")])
    gameplay = obj("GamePlay", id_="gameplayPanel", comps=[
        rect([0, 0], [1, 1]),
        comp("UI_Panel_GamePlay", {"TouchControl_Panel": ref("touchPanel"),
                                   "StartButton": ref("startButton"),
                                   "NextLevel_Msg_Panel": ref("msgStrip"),
                                   "Setting_Btn": ref("settingButton", "UIButton"),
                                   "Item_Garbage_throw_Text": ref("msgText", "UIText")})],
        children=[touch, start, strip, settings])
    return obj("UI", comps=[
        comp("Canvas", {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 0}),
        rect([0, 0], [1, 1]),
        comp("UI_Handler", {"GamePlay": ref("gameplayPanel", "UI_Panel_GamePlay"),
                            "Level_Complete": ref("levelCompletePanel", "UI_Panel_LevelComplete"),
                            "_GameplayCurrency": ref("wallet", "GameplayCurrency"),
                            "uI_Panel_Tutorial": ref("tutorialPanel", "UI_Panel_Tutorial"),
                            "uI_SettingHandler": ref("settingsMenu", "UI_SettingHandler"),
                            "uI_Panel_CoinBonus": ref("coinBonusPanel", "UI_Panel_CoinBonus"),
                            "Cash_prefeb": tmpl("CashMovement")})],
        children=[gameplay, wallet, tutorial])


def game_scene():
    extra = []
    for mod in EXTENSIONS:
        if hasattr(mod, "game"):
            extra += mod.game({"gen": sys.modules[__name__]})
    return {"scene": "Game", "objects": extra + [
        obj("Main Camera", pos=[0, 15, -20], rot=[45, 0, 0],
            comps=[comp("Camera", {"fieldOfView": 50, "backgroundColor": "#9fd6f0"})]),
        obj("Sun", rot=[50, -30, 0], comps=[comp("Light", {"intensity": 1.0, "shadows": True})]),
        obj("LevelLoader", comps=[comp("ostra.LevelManager", {"isTesting": False, "Testlevel_ID": 1})]),
        ui_root(),
    ]}


def boot_scene():
    objects = []
    for mod in EXTENSIONS:
        if hasattr(mod, "boot"):
            objects += mod.boot({"gen": sys.modules[__name__]})
    return {"scene": "Boot", "objects": objects}


def write(path, doc):
    text = json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def documents():
    """Every file the generator writes: {path under the assets folder: document}."""
    templates = {"Item_" + k: item_template(k) for k in KINDS}
    templates["CoinStack_Small"] = coin_stack_template("CoinStack_Small", "Small", 6)
    templates["CoinStack_Medium"] = coin_stack_template("CoinStack_Medium", "Medium", 12)
    templates["CoinStack_Large"] = coin_stack_template("CoinStack_Large", "Large", 18)
    templates["CoinStack_Gift"] = coin_stack_template("CoinStack_Gift", "Large", 10, gift=True)
    templates["CashMovement"] = cash_movement_template()
    templates["Coin_Single"] = obj("Coin", comps=[model("Cylinder", [0.25, 0.06, 0.25], COL["coin"])])
    templates["StartTruck"] = truck_template()
    templates.update(furniture_templates())
    for mod in EXTENSIONS:
        if hasattr(mod, "templates"):
            templates.update(mod.templates(sys.modules[__name__]))
    docs = {}
    for name, doc in sorted(templates.items()):
        docs["templates/" + name + ".template.json"] = doc
    for mod in EXTENSIONS:
        if hasattr(mod, "files"):
            for rel, doc in sorted(mod.files().items()):
                docs[rel] = doc
    docs["scenes/Boot.scene.json"] = boot_scene()
    docs["scenes/Game.scene.json"] = game_scene()
    for n in LEVELS:
        docs["scenes/Level_%02d.scene.json" % n] = level_scene(n, templates)
    return docs


def level_files(assets):
    """The scene and template files under an assets folder, as paths relative to it."""
    out = set()
    for sub, suffix in (("scenes", ".scene.json"), ("templates", ".template.json")):
        for dirpath, _, names in os.walk(os.path.join(assets, sub)):
            for fn in names:
                if fn.endswith(suffix):
                    out.add(os.path.relpath(os.path.join(dirpath, fn), assets).replace(os.sep, "/"))
    return out


def first_difference(path_a, path_b):
    """The number of the first line that differs between two text files."""
    with open(path_a, encoding="utf-8") as a, open(path_b, encoding="utf-8") as b:
        for line, (x, y) in enumerate(itertools.zip_longest(a, b), start=1):
            if x != y:
                return line
    return 1


def check(docs):
    """Writes the files into a temporary folder and compares them with the committed ones."""
    shown = os.path.relpath(ASSETS, os.getcwd())
    with tempfile.TemporaryDirectory(prefix="levelgen-") as out:
        for rel, doc in docs.items():
            write(os.path.join(out, rel), doc)
        for rel in sorted(set(docs) | level_files(ASSETS)):
            committed = os.path.join(ASSETS, rel)
            name = os.path.join(shown, rel)
            if rel not in docs:
                problem = "is not written by the generator (delete it, or generate it)"
            elif not os.path.exists(committed):
                problem = "is missing"
            elif not filecmp.cmp(committed, os.path.join(out, rel), shallow=False):
                problem = "differs from the generator's output from line %d" % (
                    first_difference(committed, os.path.join(out, rel)))
            else:
                continue
            print("levelgen: %s %s (hand edits are lost: change tools/levelgen*.py and run "
                  "python3 tools/levelgen.py)" % (name, problem))
            return 1
    print("levelgen: %d files match the generator" % len(docs))
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the game's scene and template files.")
    parser.add_argument("--out", metavar="DIR", default=ASSETS,
                        help="assets folder to write scenes/ and templates/ into")
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed files instead of writing them")
    args = parser.parse_args(argv)
    EXTENSIONS.extend(load_extensions())
    docs = documents()
    if args.check:
        return check(docs)
    for rel, doc in docs.items():
        write(os.path.join(args.out, rel), doc)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
