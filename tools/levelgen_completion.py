"""Level completion content: the completion pad inside the exit doors of the left wall, the doors
with their lock and confetti, the exit point behind the start truck, the truck's packing and its
shake, the menu board with the level number; and in the game scene the level-complete panel, the
settings menu with its two toggles, the coin-bonus offer, the new-item pop-up, the warning panel
with its simulated rewarded ad, the haptics and the sound effects.

Imported by tools/levelgen.py; see load_extensions() there for the hooks.
"""

LAYER_STATIONS = 11
PAD_SIZE = 1.6
PAD_COLOUR = "#2fa84f"
FILL_COLOUR = "#ffd23f"
DOOR_COLOUR = "#8a5a3b"
LOCK_COLOUR = "#c9a227"
CONFETTI = ["#ff5a5f", "#ffd23f", "#3ec1d3", "#7bd389", "#c77dff"]

# The product icons the pop-up presents in turn, one per completed level.
NEW_ITEMS = ["Icon_Donut", "Icon_Corn", "Icon_Sandwich", "Icon_Fish", "Icon_Sushi",
             "Icon_Lobster", "Icon_CupCake", "Icon_Coffee_Cup"]


def exit_doors(g, hw, hd):
    """The doors in the gap of the left wall: two hinged leaves that open outward, the lock bar
    across them (it blocks the way out until it falls), two confetti bursts outside."""
    g0, g1 = -hd + g.EXIT_GAP[0], -hd + g.EXIT_GAP[1]
    half = (g1 - g0) / 2.0
    leaf = half - 0.05

    def door(name, id_, x, panel_x):
        return g.obj(name, id_=id_, pos=[x, 0, 0], children=[
            g.obj("Leaf", pos=[panel_x, 0, 0],
                  comps=[g.model("Box", [leaf, 1.5, 0.1], DOOR_COLOUR, [0, 0.75, 0])])])

    confetti = [g.obj("Confetti_%d" % i, id_="confetti%d" % i, pos=[x, 0.3, -1.2],
                      comps=[g.comp("ParticleBurst", {"count": 90, "speed": 8.0, "spread": 40,
                                                      "colors": CONFETTI})])
                for i, x in enumerate([-half, half], start=1)]
    return g.obj("ExitDoors", id_="exitDoors", pos=[-hw, 0, (g0 + g1) / 2.0], rot=[0, -90, 0],
                 children=[
                     door("LeftDoor", "exitLeftDoor", -half, leaf / 2.0),
                     door("RightDoor", "exitRightDoor", half, -leaf / 2.0),
                     g.obj("Lock", id_="exitLock", pos=[0, 0, 0], comps=[
                         g.model("Box", [g1 - g0, 0.18, 0.18], LOCK_COLOUR, [0, 0.9, -0.15]),
                         g.comp("Rigidbody", {"useGravity": True}),
                         g.comp("HingeJoint"),
                         g.comp("HingeJoint"),
                         g.comp("NavObstacle", {"size": [g1 - g0, 1.5, 0.4], "center": [0, 0.75, 0]}),
                     ], children=[g.obj("Padlock", pos=[0, 0.9, -0.3], comps=[
                         g.model("Box", [0.35, 0.4, 0.15], LOCK_COLOUR)])]),
                 ] + confetti)


def completion_pad(g, pos, cost):
    pid = "completePad"
    return g.obj("LevelCompletePad", id_=pid, pos=pos, layer=LAYER_STATIONS, comps=[
        g.comp("BoxCollider", {"isTrigger": True, "size": [PAD_SIZE, 1.0, PAD_SIZE],
                               "center": [0, 0.5, 0]}),
        g.model("Box", [PAD_SIZE, 0.04, PAD_SIZE], PAD_COLOUR, [0, 0.02, 0]),
        g.comp("LevelComplete_System", {
            "TotalCost": cost, "CurrentCost": cost, "SpriteAndText_Area": g.ref(pid + "_label"),
            "CoinDropPos": g.ref(pid + "_drop"), "Fill": g.ref(pid + "_fill"),
            "levelComplete_Celebration": g.ref("celebration", "LevelComplete_Celebration"),
            "Cube": g.ref(pid + "_cube"), "CashText": g.ref(pid + "_price", "Text3D")}),
    ], children=[
        g.obj("Fill", id_=pid + "_fill", scale=[0, 1, 0], comps=[
            g.model("Box", [PAD_SIZE * 0.9, 0.04, PAD_SIZE * 0.9], FILL_COLOUR, [0, 0.045, 0])]),
        g.obj("Label", id_=pid + "_label", children=[
            g.obj("Title", pos=[0, 0.07, 0.45], rot=[90, 0, 0], comps=[
                g.comp("Text3D", {"text": "NEXT LEVEL", "fontSize": 0.26, "color": "#ffe9a8"})]),
            g.obj("Price", id_=pid + "_price", pos=[0, 0.07, -0.15], rot=[90, 0, 0], comps=[
                g.comp("Text3D", {"text": str(cost), "fontSize": 0.5, "color": "#ffffff"})])]),
        g.obj("Cube", id_=pid + "_cube", pos=[0, 0, 0.95], comps=[
            g.model("Box", [PAD_SIZE, 0.5, 0.15], PAD_COLOUR, [0, 0.25, 0])]),
        g.obj("CoinDropPos", id_=pid + "_drop", pos=[0, 0.1, 0]),
    ])


def menu_board(g, pos):
    return g.obj("MenuBoard", pos=pos, comps=[
        g.model("Box", [0.15, 2.0, 0.15], "#5b4636", [0, 1.0, 0]),
        g.comp("MenuBoard_LevelCounter", {"Level_Number_Txt": g.ref("menuBoardNumber", "Text3D")}),
    ], children=[
        g.obj("Board", pos=[0, 2.4, 0], comps=[g.model("Box", [2.2, 1.3, 0.12], "#2b2b2b")], children=[
            g.obj("Title", pos=[0, 0.3, -0.08], comps=[
                g.comp("Text3D", {"text": "LEVEL", "fontSize": 0.32, "color": "#ffe9a8"})]),
            g.obj("Number", id_="menuBoardNumber", pos=[0, -0.22, -0.08], comps=[
                g.comp("Text3D", {"text": "1", "fontSize": 0.55, "color": "#ffffff"})])])])


def level(n, ctx):
    g = ctx["gen"]
    width, depth = ctx["layout"]["size"]
    hw, hd = width / 2.0, depth / 2.0
    cost = ctx["layout"]["cost"]
    drop = ctx["drop"]
    g0, g1 = -hd + g.EXIT_GAP[0], -hd + g.EXIT_GAP[1]

    truck = ctx["truck"]
    truck.setdefault("components", []).extend([
        g.comp("Animator", {"states": ["Idle", "ShakeBody"]}),
        g.comp("LevelComplete_TruckPacking", {
            "RightDoor": g.ref("startTruck/rightDoor"), "LeftDoor": g.ref("startTruck/leftDoor"),
            "Placement_Pos": g.ref("startTruck/placement")}),
    ])
    ctx["level_base"]["levelComplete_System"] = g.ref("completePad", "LevelComplete_System")

    celebration = g.obj("Celebration", id_="celebration", comps=[
        g.comp("LevelComplete_Celebration", {
            "LeftDoor": g.ref("exitLeftDoor"), "RightDoor": g.ref("exitRightDoor"),
            "Lock": g.ref("exitLock"), "ConfetiRain": g.ref("confettiRain", "ParticleBurst"),
            "ConfetiExplosion_Unlock": g.ref("confettiUnlock", "ParticleBurst"),
            "confeti": [g.ref("confetti1", "ParticleBurst"), g.ref("confetti2", "ParticleBurst")],
            "last_Target": g.ref("exitPoint")})], children=[
        g.obj("ConfetiRain", id_="confettiRain", comps=[g.comp("ParticleBurst", {
            "count": 70, "speed": 1.0, "spread": 80, "emitRadius": 1.2, "emitDuration": 0.6,
            "colors": CONFETTI})]),
        g.obj("ConfetiExplosion_Unlock", id_="confettiUnlock", comps=[g.comp("ParticleBurst", {
            "count": 80, "speed": 7.0, "spread": 35, "colors": CONFETTI})]),
    ])
    # Behind the start truck where it stands (its rear faces -x), on the street.
    exit_point = g.obj("ExitPoint", id_="exitPoint", pos=[drop[0] - 4.0, 0, drop[2]])
    return [
        g.obj("LevelComplete", children=[
            completion_pad(g, [-hw + 1.6, 0, (g0 + g1) / 2.0], cost),
            exit_doors(g, hw, hd),
            celebration,
            exit_point,
            menu_board(g, [hw / 2.0 + 1.0, 0, -hd - 0.6]),
        ]),
    ]


# ---------------------------------------------------------------- game scene UI

GREEN, BLUE, RED = "#4cbb5c", "#3a7bd5", "#e94b3c"


def _text(g, name, content, pos, size, font, colour="#ffffff", id_=None):
    return g.obj(name, id_=id_, comps=[
        g.rect([0.5, 0.5], [0.5, 0.5], size, pos),
        g.comp("UIText", {"text": content, "fontSize": font, "bold": True, "color": colour,
                          "outlineWidth": 0.08})])


def _button(g, name, label, pos, size, colour, id_, font=56, sprite="Button", active=None):
    children = [g.obj("Label", comps=[g.rect([0, 0], [1, 1]), g.comp("UIText", {
        "text": label, "fontSize": font, "bold": True, "color": "#ffffff",
        "outlineWidth": 0.06})])] if label else []
    return g.obj(name, id_=id_, active=active, comps=[
        g.rect([0.5, 0.5], [0.5, 0.5], size, pos),
        g.comp("UIImage", {"sprite": sprite, "color": colour}),
        g.comp("UIButton", {"pressedScale": 0.94}),
        g.comp("UI_ButtonsAnimationHandler")], children=children)


def _card(g, name, size, pos, children, id_=None, active=False, comps=()):
    return g.obj(name, id_=id_, active=active, comps=[
        g.rect([0.5, 0.5], [0.5, 0.5], size, pos),
        g.comp("UIImage", {"sprite": "RoundedRect", "color": [0.1, 0.08, 0.06, 0.92]}),
        *comps], children=children)


def _icon(g, name, sprite, id_, active=None):
    return g.obj(name, id_=id_, active=active, comps=[
        g.rect([0, 0], [1, 1]), g.comp("UIImage", {"sprite": sprite, "color": "#ffffff"})])


def settings_menu(g):
    def toggle(name, label, y, on_id, off_id, on_sprite, off_sprite, id_):
        return g.obj(name + "Row", children=[
            _text(g, "Label", label, [-150, y], [400, 100], 56),
            g.obj(name, id_=id_, comps=[
                g.rect([0.5, 0.5], [0.5, 0.5], [150, 150], [220, y]),
                g.comp("UIImage", {"sprite": "RoundedRect", "color": [1, 1, 1, 0.12]}),
                g.comp("UIButton", {"pressedScale": 0.9}),
                g.comp("UI_ButtonsAnimationHandler")], children=[
                _icon(g, "On", on_sprite, on_id), _icon(g, "Off", off_sprite, off_id, active=False)])])
    return _card(g, "SettingsMenu", [820, 700], [0, 0], id_="settingsMenu", children=[
        _text(g, "Title", "SETTINGS", [0, 260], [700, 100], 72),
        toggle("SoundButton", "Sound", 80, "soundOn", "soundOff", "Sound_On", "Sound_Off",
               "soundButton"),
        toggle("VibrationButton", "Vibration", -110, "vibOn", "vibOff", "Vib_On", "Vib_Off",
               "vibButton"),
        _button(g, "CrossButton", "", [350, 290], [110, 110], RED, "settingsClose", sprite="Close"),
    ], comps=[g.comp("UI_SettingHandler", {
        "Sound_On": g.ref("soundOn"), "SoundOff": g.ref("soundOff"),
        "Vib_On": g.ref("vibOn"), "Vib_Off": g.ref("vibOff"),
        "Sound_Button": g.ref("soundButton", "UIButton"), "Vib_Button": g.ref("vibButton", "UIButton"),
        "Cross_Button": g.ref("settingsClose", "UIButton")})])


def new_item_popup(g):
    panel = g.obj("NewItemPanel", id_="newItemPanel", active=False, comps=[
        g.rect([0, 0], [1, 1]), g.comp("UIImage", {"color": [0, 0, 0, 0.55]})], children=[
        _card(g, "Card", [860, 1100], [0, 60], active=True, children=[
            _text(g, "Title", "NEW ITEM UNLOCKED!", [0, 440], [800, 110], 70, "#ffe9a8"),
            g.obj("Icon", id_="newItemIcon", comps=[
                g.rect([0.5, 0.5], [0.5, 0.5], [420, 420], [0, 120]),
                g.comp("UIImage", {"sprite": NEW_ITEMS[0], "preserveAspect": True})]),
            _button(g, "RewardButton", "CLAIM (AD)", [0, -240], [560, 150], GREEN, "newItemReward"),
            _button(g, "NoThanksButton", "No thanks", [0, -420], [400, 110], BLUE, "newItemNoThanks",
                    font=46),
        ])])
    return g.obj("NewItemPopUp", comps=[g.rect([0, 0], [1, 1]), g.comp("UI_NewItemPopUp", {
        "ItemIcons": NEW_ITEMS, "MainPanel": g.ref("newItemPanel"),
        "newItemIcon": g.ref("newItemIcon", "UIImage"),
        "RewardButton": g.ref("newItemReward", "UIButton"),
        "NoThanksButton": g.ref("newItemNoThanks", "UIButton")})], children=[panel])


def warning_panel(g):
    ok_box = _card(g, "WarningWithOk", [820, 480], [0, 0], id_="warnOkBox", children=[
        _text(g, "Message", "", [0, 60], [760, 200], 48, id_="warnOkText"),
        _button(g, "OkButton", "OK", [0, -150], [320, 120], GREEN, "warnOk")])
    message = g.obj("WarningMessage", id_="warnMsgPanel", active=False, comps=[
        g.rect([0.5, 1], [0.5, 1], [820, 120], [0, -520]),
        g.comp("UIImage", {"sprite": "RoundedRect", "color": [0.1, 0.1, 0.1, 0.85]})], children=[
        _text(g, "Text", "", [0, 0], [780, 100], 48, id_="warnMsgText")])
    internet = _card(g, "InternetWarning", [860, 520], [0, 0], id_="gameInternetBox", children=[
        _text(g, "Title", "No Internet Connection", [0, 160], [800, 90], 56),
        _button(g, "RetryButton", "Retry", [0, -160], [360, 120], GREEN, "gameInternetRetry")])
    checking = _card(g, "InternetChecking", [560, 150], [0, 0], id_="gameInternetChecking",
                     children=[_text(g, "Text", "Checking...", [0, 0], [520, 100], 50)])
    dummy = _card(g, "DummyRewardedAd", [860, 560], [0, 0], id_="gameDummyAd", children=[
        _text(g, "Title", "Ad", [0, 170], [800, 90], 60),
        _text(g, "Countdown", "10", [0, 10], [800, 140], 120, id_="gameDummyCount"),
        _button(g, "CloseButton", "", [360, 210], [100, 100], RED, "gameDummyClose", sprite="Close"),
    ], comps=[g.comp("UI_DummyRewardedAdPanel", {"CountDownText": g.ref("gameDummyCount", "UIText")})])
    return g.obj("Warnings", comps=[g.rect([0, 0], [1, 1]), g.comp("WarningPanel", {
        "Warningpanel_WithOk_button": g.ref("warnOkBox"),
        "WarningMessage_WithOK": g.ref("warnOkText", "UIText"),
        "Warningpanel_With": g.ref("warnMsgPanel"), "WarningMessage": g.ref("warnMsgText", "UIText"),
        "DummyRewardedPanel": g.ref("gameDummyAd"),
        "_UI_DummyRewardedAdPanel": g.ref("gameDummyAd", "UI_DummyRewardedAdPanel"),
        "InternetWarningpanel_WithOk_button": g.ref("gameInternetBox"),
        "InternetWarningDelay": g.ref("gameInternetChecking")})],
        children=[ok_box, message, internet, checking, dummy])


def game(ctx):
    g = ctx["gen"]
    level_complete = g.obj("LevelCompletePanel", id_="levelCompletePanel", active=False, comps=[
        g.rect([0, 1], [1, 1], [0, 220], [0, -420]),
        g.comp("UIImage", {"sprite": "RoundedRect", "color": [0.18, 0.55, 0.25, 0.9]}),
        g.comp("UI_Panel_LevelComplete")], children=[
        _text(g, "Text", "LEVEL COMPLETE!", [0, 0], [1000, 160], 96, "#ffffff")])
    coin_bonus = _card(g, "CoinBonusPanel", [820, 520], [0, 0], id_="coinBonusPanel", children=[
        _text(g, "Title", "Watch an ad for coins?", [0, 150], [780, 100], 54),
        _button(g, "GetRewardButton", "GET COINS", [0, -130], [480, 140], GREEN, "coinBonusGet")],
        comps=[g.comp("UI_Panel_CoinBonus", {"GetRewardButton": g.ref("coinBonusGet", "UIButton")})])
    return [
        g.obj("Feedback", comps=[g.comp("Vibration_Manager"), g.comp("Sound_Manager")]),
        g.obj("PanelsUI", comps=[
            g.comp("Canvas", {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 10}),
            g.rect([0, 0], [1, 1])], children=[
            level_complete, coin_bonus, settings_menu(g), new_item_popup(g), warning_panel(g)]),
    ]
