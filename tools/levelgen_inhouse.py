"""Cross-promotion content: in the boot scene one root, "InHouseAds", with the catalogue
controller (it keeps the root alive across the switch to the game scene); in the game scene, on
a canvas of its own, the promotion card: the promoted game's name, its picture or video, and a
button with a caption. The card decides when it is enabled whether cross-promotion is on, so it
sits in the game scene, which opens after the configuration's fetch has had its chance and again
for every level; it stays transparent until a catalogue entry's media is ready.

Imported by tools/levelgen.py; see load_extensions() there for the hooks.
"""

# The publisher's catalogue endpoint. A placeholder under the reserved ".invalid" domain until the
# publisher gives the real one: the client refuses it at once and no request leaves the machine.
LIVE_CATALOGUE_URL = "https://quillory.invalid/inhouse/InHouseFile.json"
TEST_CATALOGUE_URL = "https://quillory.invalid/inhouse/InHouseFile_Test.json"

INK = "#5a3b1e"
CARD = "#fff8ec"
GREEN = "#4cbb5c"


def label(g, name, content, pos, size, font, colour, id_=None):
    return g.obj(name, id_=id_, comps=[
        g.rect([0.5, 0.5], [0.5, 0.5], size, pos),
        g.comp("UIText", {"text": content, "fontSize": font, "bold": True, "color": colour,
                          "raycastTarget": False})])


def card(g):
    picture = g.obj("Picture", id_="promoPicture", comps=[
        g.rect([0.5, 0.5], [0.5, 0.5], [256, 256], [0, 10]),
        g.comp("UIImage", {"color": "#ffffff", "raycastTarget": False}),
        g.comp("ImageDownloader", {"image": g.ref("promoPicture", "UIImage")})])
    video = g.obj("Video", id_="promoVideo", comps=[
        g.rect([0.5, 0.5], [0.5, 0.5], [256, 256], [0, 10]),
        g.comp("UIImage", {"color": "#ffffff", "raycastTarget": False}),
        g.comp("VideoPlayer", {"isLooping": True}),
        g.comp("VideoDownloader", {"videoPlayer": g.ref("promoVideo", "VideoPlayer"),
                                   "rawImage": g.ref("promoVideo", "UIImage")})])
    button = g.obj("GetItButton", id_="promoButton", comps=[
        g.rect([0.5, 0.5], [0.5, 0.5], [290, 84], [0, -178]),
        g.comp("UIImage", {"sprite": "Button", "color": GREEN}),
        g.comp("UIButton", {"pressedScale": 0.94})], children=[
        label(g, "Caption", "PLAY", [0, 0], [270, 70], 40, "#ffffff", id_="promoCaption")])
    return g.obj("InHouseAdCard", id_="promoCard", comps=[
        g.rect([1, 0], [1, 0], [330, 470], [-190, 560]),
        g.comp("UIImage", {"sprite": "RoundedRect", "color": CARD}),
        g.comp("CanvasGroup", {"alpha": 0, "interactable": False}),
        g.comp("UI_InHouseAd", {
            "gameName": g.ref("promoName", "UIText"),
            "GetItButton": g.ref("promoButton", "UIButton"),
            "buttonNameText": g.ref("promoCaption", "UIText"),
            "imageDownloader": g.ref("promoPicture", "ImageDownloader"),
            "videoDownloader": g.ref("promoVideo", "VideoDownloader"),
            "animatorPop": g.ref("promoPop", "Animator"),
            "videoPlayer": g.ref("promoVideo", "VideoPlayer"),
            "canvasGroup": g.ref("promoCard", "CanvasGroup")})], children=[
        label(g, "GameName", "", [0, 190], [310, 60], 38, INK, id_="promoName"),
        picture, video, button,
        g.obj("Pop", id_="promoPop", comps=[g.comp("Animator")])])


def boot(ctx):
    g = ctx["gen"]
    return [g.obj("InHouseAds", comps=[
        g.comp("InHouseAdsController", {"IsTesting": False, "Live_URL": LIVE_CATALOGUE_URL,
                                        "Test_URL": TEST_CATALOGUE_URL})])]


def game(ctx):
    g = ctx["gen"]
    return [g.obj("InHouseAdCanvas", comps=[
        g.comp("Canvas", {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 20}),
        g.rect([0, 0], [1, 1])], children=[card(g)])]
