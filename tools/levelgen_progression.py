"""Unlock and upgrade content: which areas each level opens with, the pay pads of the others
(a floor tile with the remaining price on it and a fill that grows as the coins land), the
upgrade pads beside every cooker, the box pile and the player, with their pop-up canvases, the
player's carrying ladder, the truck area, and the progress holder's five lists.

Runs after the production and dining content (extensions load in name order) and completes the
cookers, tables and box pile they made.

Imported by tools/levelgen.py; see load_extensions() there for the hooks.
"""

LAYER_STATIONS = 11

# Prices of the areas each level opens later, by area: 0 means open from the start. Level 1
# opens nothing: its first cooker and table are the tutorial's first purchases, paid with the
# gift stack's 50.
# Balanced with the autoplay bot (`make report`): a good player opens every area and finishes
# a level in 8 to 20 minutes; a guest pays 5.
COOKER_PRICES = {
    1: [20],
    2: [0, 30, 60],
    3: [0, 35, 70],
    4: [0, 25, 45],
    5: [0, 10, 15, 20],
}
TABLE_PRICES = {
    1: [20],
    2: [0, 20, 45],
    3: [0, 25, 50],
    4: [0, 20, 35],
    5: [0, 10, 10, 15, 15, 20],
}

# The player's carrying ladder: items carried at each level, and the price of the next one.
PLAYER_STEPS = [(5, 20), (7, 40), (9, 80), (11, 0)]

PAD_SIZE = 1.1       # metres, a pad's square tile
PAD_HEIGHT = 0.04
PAD_COLOUR = "#3a7bd5"
UPGRADE_COLOUR = "#f28b30"
FILL_COLOUR = "#ffd23f"


# Metres the tutorial cooker's unlock pad stands toward its tray (x).
TUTORIAL_PAD_SHIFT = 0.5

def label(g, pid, text_id, text, level_id=None):
    """The pad's label group: the price laid flat on the tile, readable from the gameplay
    camera, and for upgrade pads the level above it."""
    children = [g.obj("Price", id_=text_id, pos=[0, 0.06, -0.1], rot=[90, 0, 0], comps=[
        g.comp("Text3D", {"text": text, "fontSize": 0.42, "color": "#ffffff"})])]
    if level_id:
        children.append(g.obj("Level", id_=level_id, pos=[0, 0.06, 0.32], rot=[90, 0, 0], comps=[
            g.comp("Text3D", {"text": "1", "fontSize": 0.26, "color": "#ffe9a8"})]))
    return g.obj("Label", id_=pid + "_label", children=children)


def pad_parts(g, pid, colour, text_id, text, level_id=None):
    return [
        g.comp("BoxCollider", {"isTrigger": True, "size": [PAD_SIZE, 1.0, PAD_SIZE],
                               "center": [0, 0.5, 0]}),
        g.model("Box", [PAD_SIZE, PAD_HEIGHT, PAD_SIZE], colour, [0, PAD_HEIGHT / 2, 0]),
    ], [
        g.obj("Fill", id_=pid + "_fill", scale=[0, 1, 0], comps=[
            g.model("Box", [PAD_SIZE * 0.9, PAD_HEIGHT, PAD_SIZE * 0.9], FILL_COLOUR,
                    [0, PAD_HEIGHT + 0.005, 0])]),
        label(g, pid, text_id, text, level_id),
        g.obj("CoinDropPos", id_=pid + "_drop", pos=[0, 0.1, 0]),
    ]


def unlock_pad(g, pid, pos, area_ref, price, active=True):
    comps, children = pad_parts(g, pid, PAD_COLOUR, pid + "_price", str(price))
    comps.append(g.comp("NewUnlockSystem", {
        "TotalCost": price, "CurrentCost": price, "unlockedParameters": area_ref,
        "SpriteAndText_Area": g.ref(pid + "_label"), "CoinDropPos": g.ref(pid + "_drop"),
        "Fill": g.ref(pid + "_fill")}))
    return g.obj("UnlockPad", id_=pid, pos=pos, layer=LAYER_STATIONS, active=active,
                 comps=comps, children=children)


def pop_canvas(g, pid, with_counts):
    """The pop-up over an upgrade pad: the product icon, the level, capacity and next price (or
    MAX), and for machines the capacity and the products on the shelf side by side."""
    texts = [
        g.obj("Icon", id_=pid + "_icon", comps=[
            g.rect([0.5, 1], [0.5, 1], [70, 70], [0, -45]),
            g.comp("UIImage", {"preserveAspect": True})]),
        g.obj("Info", id_=pid + "_info", comps=[
            g.rect([0, 0.5], [1, 0.5], [-10, 110], [0, 0]),
            g.comp("UIText", {"text": "", "fontSize": 28, "bold": True, "color": "#4a2c1a"})]),
    ]
    if with_counts:
        texts += [
            g.obj("Capacity", id_=pid + "_cap", comps=[
                g.rect([0, 0], [0.5, 0], [0, 50], [0, 30]),
                g.comp("UIText", {"text": "0", "fontSize": 40, "bold": True, "color": "#4a2c1a"})]),
            g.obj("OnShelf", id_=pid + "_shelf", comps=[
                g.rect([0.5, 0], [1, 0], [0, 50], [0, 30]),
                g.comp("UIText", {"text": "0", "fontSize": 40, "bold": True, "color": "#3a7bd5"})]),
        ]
    return g.obj("PopCanvas", id_=pid + "_canvas", pos=[0, 2.2, 0], scale=[0, 0, 0], comps=[
        g.comp("Canvas", {"renderMode": "WorldSpace"}),
        g.comp("UI_LookRotation"),  # keeps its front toward the view
        g.rect([0.5, 0.5], [0.5, 0.5], [220, 260 if with_counts else 210]),
        g.comp("UIImage", {"sprite": "RoundedRect", "color": [1, 1, 1, 0.92]}),
    ], children=texts)


def upgrade_pad(g, pid, pos, pad_type, fields, area_ref=None, with_counts=False, active=True):
    comps, children = pad_parts(g, pid, UPGRADE_COLOUR, pid + "_price", "0", pid + "_level")
    f = {"SpriteAndText_Area": g.ref(pid + "_label"), "CoinDropPos": g.ref(pid + "_drop"),
         "Fill": g.ref(pid + "_fill"),
         "Upgrade_Cost_Text": g.ref(pid + "_price", "Text3D"),
         "LevelUpgrade_Text": g.ref(pid + "_level", "Text3D"),
         "PopInfo_Text": g.ref(pid + "_info", "UIText")}
    if with_counts:
        f["Max_ProductCapacity_Text"] = g.ref(pid + "_cap", "UIText")
        f["Curr_ProductCapacity_Text"] = g.ref(pid + "_shelf", "UIText")
    f.update(fields)
    comps.append(g.comp(pad_type, f))
    pop = {"canvas_Img": g.ref(pid + "_canvas"), "ItemImg": g.ref(pid + "_icon", "UIImage")}
    if area_ref:
        pop["unlockedParameters_Base"] = area_ref
    # The pop-up has a trigger of its own: it still shows "MAX" once the pad's collider is off.
    children.append(g.obj("PopZone", id_=pid + "_pop", comps=[
        g.comp("BoxCollider", {"isTrigger": True, "size": [PAD_SIZE + 0.4, 1.0, PAD_SIZE + 0.4],
                               "center": [0, 0.5, 0]}),
        g.comp("AreaPopCanvasTrigger", pop)]))
    children.append(pop_canvas(g, pid, with_counts))
    return g.obj(pad_type.replace("_System", "Pad"), id_=pid, pos=pos, layer=LAYER_STATIONS,
                 active=active, comps=comps, children=children)


def component(o, type_):
    return next(c for c in o.get("components", []) if c["type"] == type_)


def level(n, ctx):
    g = ctx["gen"]
    production = next(m for m in g.EXTENSIONS if hasattr(m, "COOKERS"))
    places = {name: pos for _, name, pos in ctx["layout"]["furniture"]}
    out = []
    unlocks, ladders = [], []

    # Tables: under the furniture, so first in hierarchy order.
    for k, price in enumerate(TABLE_PRICES[n], start=1):
        p = "table%d" % k
        real = ctx["reals"]["Table_%d" % k]
        dining_table = next(c for c in real["children"] if c.get("id") == p)
        u = component(dining_table, "UnlockedParameters_Table")
        u["fields"].update({"IsPrimaryUnlockable": True, "Area_Unlock_Cost": price})
        if price:
            pid = "tablePad%d" % k
            x, _, z = places["Table_%d" % k]
            u["fields"].update({"AreaStatus": "Locked", "newUnlockSystem": g.ref(pid, "NewUnlockSystem"),
                                "UnlockCost_Text": g.ref(pid + "_price", "Text3D")})
            out.append(dict(unlock_pad(g, pid, [x, 0, z - 1.9], g.ref(p, "UnlockedParameters_Table"),
                                       price), name="TablePad_%d" % k))
        unlocks.append(g.ref(p, "UnlockedParameters_Table"))

    # The box pile: the truck area, open from the start, with its shelf ladder and pad.
    pile = ctx["boxPile"]
    px, py, pz = pile["position"]
    pile.setdefault("components", []).append(g.comp("UnlockedParameters_Truck", {
        "AreaStatus": "Unlocked", "Production_Item": "Box",
        "productionArea_Upgrades": g.ref("pileLadder", "ProductionArea_Upgrade_Parameters"),
        "area_Upgrade_System": g.ref("pilePad", "Area_Upgrade_System")}, id_="truckArea"))
    component(pile, "ProductionArea_Boxes")["fields"]["unlockedParameters"] = g.ref(
        "truckArea", "UnlockedParameters_Truck")
    unlocks.append(g.ref("truckArea", "UnlockedParameters_Truck"))
    ladders.append(g.ref("pileLadder", "ProductionArea_Upgrade_Parameters"))
    out.append(dict(upgrade_pad(g, "pilePad", [px + 2.4, 0, pz + 0.6], "Area_Upgrade_System", {
        "production_AreaUpgrades": g.ref("pileLadder", "ProductionArea_Upgrade_Parameters"),
        "productionArea_Base": g.ref("boxPile", "ProductionArea_Boxes")},
        g.ref("truckArea", "UnlockedParameters_Truck"), with_counts=True, active=False),
        name="BoxPileUpgradePad"))

    # Cookers: the first opens with the level (on level 1 after its first purchase), the others
    # behind their pads; each has an upgrade pad for its tray, shown once it is open.
    for i, (kind, price) in enumerate(zip(production.COOKERS[n], COOKER_PRICES[n]), start=1):
        p = "cooker%d" % i
        cooker = ctx["cookers"][i - 1]
        x, _, z = cooker["position"]
        u = component(cooker, "UnlockedParameters_Cooker")
        area = g.ref(p, "UnlockedParameters_Cooker")
        u["fields"].update({
            "AreaStatus": "Locked" if price else "Unlocked", "Area_Unlock_Cost": price,
            "IsPrimaryUnlockable": True,
            "MachineArea": g.ref(p + "/machineArea"), "ProductionAreas": g.ref(p + "/tray"),
            "dropArea_Boxes": g.ref(p + "/drop", "DropArea_Boxes"),
            "productionArea_Upgrades": g.ref(p + "/trayLadder", "ProductionArea_Upgrade_Parameters"),
            "area_Upgrade_System": g.ref(p + "Pad", "Area_Upgrade_System"),
            "WaiterStaning_position": g.ref(p + "/tray"),
            "WaiterStaning_Pos_For_Boxes": g.ref(p + "/drop"),
        })
        if price:
            pid = p + "Unlock"
            u["fields"].update({"newUnlockSystem": g.ref(pid, "NewUnlockSystem"),
                                "UnlockCost_Text": g.ref(pid + "_price", "Text3D")})
            # Level 1's first cooker is the tutorial's: its pad stands against the tray, where
            # the guide path leads the player to pick up the first burger.
            pad_x = x + TUTORIAL_PAD_SHIFT if (n, i) == (1, 1) else x
            out.append(dict(unlock_pad(g, pid, [pad_x, 0, z - 2.0], area, price),
                            name="CookerPad_%d" % i))
        out.append(dict(upgrade_pad(g, p + "Pad", [x + 1.0, 0, z - 3.3], "Area_Upgrade_System", {
            "production_AreaUpgrades": g.ref(p + "/trayLadder", "ProductionArea_Upgrade_Parameters"),
            "productionArea_Base": g.ref(p + "/tray", "ProductionArea_Bricks")},
            area, with_counts=True, active=not price), name="CookerUpgradePad_%d" % i))
        unlocks.append(area)
        ladders += [g.ref(p + "/rowLadder", "ProductionArea_Upgrade_Parameters"),
                    g.ref(p + "/trayLadder", "ProductionArea_Upgrade_Parameters")]

    # The player's carrying ladder and its pad, beside the box pile.
    steps = [{"UpgradationCost": cost, "Max_Capacity_of_Products": cap,
              "Current_Capacity_of_Products": cap, "CurrentActive_Products": 0,
              "Curr_UpgradationCost": cost} for cap, cost in PLAYER_STEPS]
    ladder = g.obj("PlayerUpgrade", id_="playerUpgrade", comps=[
        g.comp("Player_Upgrade_Parameters", {
            "MaxUpgradeLevel": len(steps) - 1, "player_upgrade_Orders": steps, "current_player_upgrade_Orders": dict(steps[0]),
            "player_upgrade_System": g.ref("playerPad", "Player_Upgrade_System")})])
    out.append(ladder)
    out.append(dict(upgrade_pad(g, "playerPad", [px, 0, pz - 3.0], "Player_Upgrade_System", {
        "player_Upgrade_Parameters": g.ref("playerUpgrade", "Player_Upgrade_Parameters"),
        "item_receiver_in_Player": g.ref("player", "ItemReciver_InPlayer")}, active=False),
        name="PlayerUpgradePad"))
    ctx["level_base"]["player_Upgrade_Parameters"] = g.ref("playerUpgrade",
                                                           "Player_Upgrade_Parameters")

    holder = ctx["holder"]
    holder["unlockedParameters_Bases_of_Level"] = unlocks
    holder["productionArea_Upgrades"] = ladders
    holder["player_Upgrade_Parameters"] = [g.ref("playerUpgrade", "Player_Upgrade_Parameters")]
    holder["waiterAI_Upgrade_Parameters"] = []
    holder["workerAI_Upgrade_Parameters"] = []

    # Paying coins fly from the player's head onto the pads.
    ctx["references"]["Coin_InstantiatePos"] = g.ref("playerHead")
    return [g.obj("Pads", children=out)]
