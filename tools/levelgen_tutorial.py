"""Tutorial content: the guide path on every level's player (the wallet points it at the
completion pad on every level) and, on level 1, the tutorial manager with its cooker, table and
box pile. The tutorial panel is part of the game scene's screen UI (ui_root in levelgen.py).

Runs after the other extensions (extensions load in name order), so the player, the cookers
and the tables exist.

Imported by tools/levelgen.py; see load_extensions() there for the hooks.
"""

GUIDE_COLOUR = [1.0, 0.85, 0.2, 0.9]
GUIDE_WIDTH = 0.3  # metres


def level(n, ctx):
    g = ctx["gen"]
    player = ctx.get("player")
    if player is not None:
        player.setdefault("components", []).append(
            dict(g.comp("ShowPath", {"playerAgent": g.ref("player", "NavMeshAgent"),
                                     "lineRenderer": g.ref("guideLine", "LineRenderer")}),
                 enabled=False))
        player.setdefault("children", []).append(
            g.obj("GuideLine", id_="guideLine", comps=[
                dict(g.comp("LineRenderer", {"width": GUIDE_WIDTH, "color": GUIDE_COLOUR}),
                     enabled=False)]))
    if n != 1:
        return []
    return [g.obj("Tutorial", id_="tutorial", comps=[g.comp("Tutorial_Manager", {
        "unlockedParameters_Cooker": g.ref("cooker1", "UnlockedParameters_Cooker"),
        "unlockedParameters_Table": g.ref("table1", "UnlockedParameters_Table"),
        "productionArea_Boxes": g.ref("boxPile", "ProductionArea_Boxes"),
    })])]


def game(ctx):
    g = ctx["gen"]
    # The capture tool: S saves the window as a PNG at twice its size (desktop front end).
    return [g.obj("CaptureTool", comps=[g.comp("screenshot")])]
