"""Boot content: the boot scene and the built-in configuration.

The boot scene shows the loading bar and the privacy screen with its age question, and holds the
publisher's long-lived components under one root, "Quillory" (QL.Quillory keeps that root alive
across the switch to the game scene): the configuration client, the ad set-up with the built-in
configuration, the ads facade, the resume handlers, the analytics gate, the ad network managers
and the inactivity ads, and the tracking-consent prompt's screen on a canvas of its own. The
overlay holds the ad loading panel and the rewarded offer panels.

files() writes the built-in configuration, assets/config/QLProfile.json: the remote document's
format, with no key and no id in it (those come only from the publisher's server).

Imported by tools/levelgen.py; see load_extensions() there for the hooks.
"""

# The publisher's configuration endpoint and terms page. Placeholders under the reserved
# ".invalid" domain until the publisher gives the real ones: the game then runs on the built-in
# configuration, and no request ever leaves the machine (the client refuses .invalid at once).
LIVE_CONFIG_URL = "https://config.quillory.invalid/bunhouse/AdsNetworkData.json"
TEST_CONFIG_URL = "http://127.0.0.1:8080/AdsNetworkData.json"
TERMS_URL = "https://quillory.invalid/privacy-policy"
MORE_GAMES_URL = "https://quillory.invalid/games"

# The address the ping watch echoes (a public DNS resolver's, numeric). Empty until the publisher
# names one: then nothing is pinged and no packet leaves the machine (--ping-address sets one).
PING_ADDRESS = ""

INK = "#5a3b1e"      # text on the light card
CARD = "#fff8ec"
GREEN = "#4cbb5c"
BLUE = "#4a90d9"


def built_in_configuration():
    """The document as the game ships it; every field, in the document's order."""
    return {
        "IsTestAds": False, "wantToSkipFirstAd": False, "IsForFamily": False,
        "disableAds": False, "disableBanner": False,
        "Min_RAM_For_MAX": 2000, "minPingForMAX": 50, "DelayBTWTwoInterstitials": 30,
        "UseInactiveAds": False, "ShowAdAfterInactive": 30,
        "IsInHouseAdsEnabled": False, "inHouseAdPriority": 0, "useFirebase": True,
        "adOccuranceKeyData": {"adOccuranceKeys": []},
        "rateUsSetting": {"iosAppID": "", "googlePlayBundleID": "", "FirstShowLevel": 3,
                          "PostPonedLevels": 3},
        "flightModeSetting": {"UseInternetPrompt": True, "DelayBetweenInternetCheck": 15},
        "admobAdSetting": {
            "ReadFromServer": False, "IsAdmobAdsEnable": False, "wantToShowAppOpen": False,
            "executionOrder": 0, "maxFillRateINTER": 0, "maxFailRateINTER": 0,
            "admobAppID": "", "admobBanner": "", "admobDefulatInterstial": "", "admobAppOpen": "",
            "admobRewardedInterstial": "", "admobNative": "", "defualtAdmobRewarded": "",
            "admobInterstial_ECPM_order": [], "admobRewarded_ECPM_order": []},
        "appLovinSettings": {
            "ReadFromServer": False, "IsAppLovinAdsEnable": True, "wantToShowAppOpen": True,
            "executionOrder": 0, "MaxBannerPosition": 7, "LovinID": "", "AppOpenId": "",
            "BannerAdUnitId": "", "LovinInter": "", "LovinRewarded": ""},
        "thirdNetworkSetting": {"IsNetworkEnable": False, "executionOrder": 0},
        "GASeting": {"IsGameAnalyticsEnable": False, "GA_GameKey_Android": "",
                     "GA_SecretKey_Android": "", "GA_SecretKey_IOS": "", "GA_GameKey_IOS": ""},
    }


def files():
    return {"config/QLProfile.json": built_in_configuration()}


def text(g, name, content, pos, size, font, colour="#ffffff", id_=None, bold=True, outline=0.08,
         anchor=(0.5, 0.5)):
    return g.obj(name, id_=id_, comps=[
        g.rect(list(anchor), list(anchor), size, pos),
        g.comp("UIText", {"text": content, "fontSize": font, "bold": bold, "color": colour,
                          "outlineWidth": outline})])


def button(g, name, label, pos, size, colour, font, id_=None, active=None):
    return g.obj(name, id_=id_, active=active, comps=[
        g.rect([0.5, 0.5], [0.5, 0.5], size, pos),
        g.comp("UIImage", {"sprite": "Button", "color": colour}),
        g.comp("UIButton", {"pressedScale": 0.94})], children=[
        g.obj("Label", comps=[g.rect([0, 0], [1, 1]),
                              g.comp("UIText", {"text": label, "fontSize": font, "bold": True,
                                                "color": "#ffffff", "outlineWidth": 0.06})])])


def loading(g):
    return [
        g.obj("Background", comps=[g.rect([0, 0], [1, 1]), g.comp("UIImage", {"color": "#f6b93b"})]),
        text(g, "Title", "BUNHOUSE", [0, 380], [1000, 200], 150),
        text(g, "Tagline", "Burger Restaurant", [0, 220], [900, 90], 60),
        text(g, "LoadingText", "Loading...", [0, 470], [800, 70], 48, anchor=(0.5, 0)),
        g.obj("LoadingBarBack", comps=[
            g.rect([0.5, 0], [0.5, 0], [780, 56], [0, 380]),
            g.comp("UIImage", {"sprite": "RoundedRect", "color": [0.2, 0.12, 0.05, 0.6]})], children=[
            g.obj("LoadingBar", id_="loadingBar", comps=[
                g.rect([0, 0], [1, 1], [-16, -16]),
                g.comp("UIImage", {"sprite": "RoundedRect", "color": GREEN, "type": "Filled",
                                   "fillMethod": "Horizontal", "fillAmount": 0})])]),
        g.obj("SceneSwitching", comps=[g.comp("QL.SceneSwitching", {
            "LoadingBar": g.ref("loadingBar", "UIImage"), "MaxFillLimit": 1.0,
            "LoadingFinishTime": 3.0})]),
    ]


def age_panel(g):
    slider = g.obj("Slider", id_="ageSlider", comps=[
        g.rect([0.5, 0.5], [0.5, 0.5], [720, 56], [0, -150]),
        g.comp("UIImage", {"sprite": "RoundedRect", "color": "#e0cdb0"}),
        g.comp("UISlider", {"minValue": 1, "maxValue": 99, "wholeNumbers": True, "value": 18,
                            "fillRect": g.ref("ageFill", "RectTransform"),
                            "handleRect": g.ref("ageHandle", "RectTransform")})], children=[
        g.obj("Fill", id_="ageFill", comps=[
            g.rect([0, 0], [0, 1], [0, 0]),
            g.comp("UIImage", {"sprite": "RoundedRect", "color": "#f6a623", "raycastTarget": False})]),
        g.obj("Handle", id_="ageHandle", comps=[
            g.rect([0, 0], [0, 1], [72, 28]),
            g.comp("UIImage", {"sprite": "Circle", "color": "#ffffff"})]),
    ])
    return g.obj("AgePanel", id_="agePanel", comps=[
        g.rect([0.5, 0.5], [0.5, 0.5], [840, 440], [0, -110]),
        g.comp("UI_AgePanel", {"slider": g.ref("ageSlider", "UISlider"),
                               "ageText": g.ref("ageText", "UIText"),
                               "ageRangeText": g.ref("ageRangeText", "UIText")})], children=[
        text(g, "Question", "How old are you?", [0, 160], [800, 80], 52, INK, outline=0),
        text(g, "AgeText", "18", [0, 55], [400, 120], 100, INK, id_="ageText", outline=0),
        text(g, "AgeRangeText", "Above 17", [0, -45], [600, 70], 44, INK, id_="ageRangeText",
             bold=False, outline=0),
        slider,
    ])


def privacy_screen(g):
    body = ("We use your data to show you ads and\n"
            "to make the game better. Please read\n"
            "our Privacy Policy and Terms of Use.\n"
            "Tap Accept to agree and play.")
    card = g.obj("Card", comps=[
        g.rect([0.5, 0.5], [0.5, 0.5], [940, 1380], [0, 0]),
        g.comp("UIImage", {"sprite": "RoundedRect", "color": CARD})], children=[
        text(g, "Title", "Privacy and Terms", [0, 590], [860, 110], 68, INK, outline=0),
        text(g, "Body", body, [0, 400], [860, 260], 40, INK, bold=False, outline=0),
        button(g, "PrivacyButton", "Privacy Policy", [-215, 200], [390, 100], BLUE, 40,
               id_="privacyButton"),
        button(g, "TermsButton", "Terms of Use", [215, 200], [390, 100], BLUE, 40,
               id_="termsButton"),
        age_panel(g),
        button(g, "AcceptButton", "Accept", [0, -540], [560, 150], GREEN, 64, id_="acceptButton",
               active=False),
    ])
    panel = g.obj("PrivacyPanel", id_="privacyPanel", active=False, comps=[
        g.rect([0, 0], [1, 1]),
        g.comp("UIImage", {"color": [0, 0, 0, 0.6]})], children=[card])
    return g.obj("PrivacyScreen", comps=[
        g.rect([0, 0], [1, 1]),
        g.comp("PrivacyPolicyController", {
            "PrivacyPolicyLink": TERMS_URL, "PrivacyPanel": g.ref("privacyPanel"),
            "Accept_Btn": g.ref("acceptButton", "UIButton"),
            "Privacy_Btn": g.ref("privacyButton", "UIButton"),
            "TermsOfUse_Btn": g.ref("termsButton", "UIButton"),
            "uI_AgePanel": g.ref("agePanel", "UI_AgePanel")})], children=[panel])


def consent_prompt(g):
    panel = g.obj("Panel", id_="consentPanel", active=False, comps=[
        g.rect([0.5, 1], [0.5, 1], [860, 180], [0, -190]),
        g.comp("UIImage", {"sprite": "RoundedRect", "color": [0.1, 0.1, 0.1, 0.85]})], children=[
        text(g, "Title", "Tracking permission", [0, 38], [800, 60], 44),
        text(g, "Answer", "", [0, -38], [800, 60], 40, "#ffe9a8", id_="consentAnswer",
             bold=False),
    ])
    return g.obj("PublisherCanvas", comps=[
        g.comp("Canvas", {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 50}),
        g.rect([0, 0], [1, 1])], children=[
        g.obj("ConsentPrompt", comps=[
            g.rect([0, 0], [1, 1]),
            g.comp("TrackingConsentPrompt", {"Panel": g.ref("consentPanel"),
                                             "AnswerText": g.ref("consentAnswer", "UIText"),
                                             "ShowSeconds": 2.0})], children=[panel])])


def publisher_root(g):
    return g.obj("Quillory", comps=[g.comp("QL.Quillory", {"impURLs": {
        "moreGames": MORE_GAMES_URL, "privacypolicy": TERMS_URL, "TermsOfUse": TERMS_URL}})],
        children=[
            g.obj("QL_JSON_Controller", comps=[g.comp("QL_JSON_Controller", {
                "Current_API_URL": "QL_WhenLive", "apiSource": "LocalMemory",
                "adIdsLinkHolder": {"GitPath": LIVE_CONFIG_URL, "LocalPath": ""},
                "LocalServerPath": TEST_CONFIG_URL})]),
            g.obj("AssignAdIds", id_="assignAdIds", comps=[
                g.comp("AssignAdIds", {
                    "qlProfile": "QLProfile", "GA_Prefeb": {"template": "GameAnalytics"},
                    "firebase_Events": g.ref("assignAdIds", "Firebase_Events")}),
                g.comp("Firebase_Events")]),
            g.obj("QuilloryAdsAPI", comps=[g.comp("QuilloryAdsAPI")]),
            g.obj("ResumeAds", comps=[g.comp("FirstLaunchManager"),
                                      g.comp("QL.OnApplicationUnPausedEventListener")]),
            g.obj("GameAnalytics", comps=[
                g.comp("Quillory_GA_API_Initializer"),
                g.comp("ThreadDispatcher")]),
            g.obj("Connectivity", comps=[
                g.comp("QL_PingResponce", {"host": "", "pingAddress": PING_ADDRESS}),
                g.comp("DeviceInfo")]),
            *ad_managers(g),
            consent_prompt(g),
        ])


def ad_managers(g):
    """The ads layer's long-lived parts: the facade's event hub, the AppLovin manager (on our
    mediation stand-in), the AdMob shell and the inactivity ads."""
    return [
        g.obj("QuilloryAdsAPI_Core", comps=[g.comp("QuilloryAdsAPI_Core")]),
        g.obj("ApplovinAdManager", comps=[g.comp("ApplovinAdManager")]),
        g.obj("AdMobAdsManager", comps=[
            g.comp("AdMobAdsManager"), g.comp("AdmobAppOpenImplementation"),
            g.comp("AdmobBannerImplementation"), g.comp("AdmobInterstitialImplementation"),
            g.comp("AdmobRewardedImplementation")]),
        g.obj("InactivityAds", comps=[g.comp("InactivityAdsController")]),
    ]


def ad_panels(g):
    """The overlay's ad panels: the 2-second loading panel before full-screen ads, the rewarded
    offer with its yes and no buttons, and the 10-second placeholder ad."""
    loading_panel = g.obj("AdLoadingPanel", id_="adLoadingPanel", active=False, comps=[
        g.rect([0, 0], [1, 1]), g.comp("UIImage", {"color": [0.96, 0.73, 0.23, 1]}),
        g.comp("UI_AdLoadingPanel", {"Logo": g.ref("adLoadingLogo", "UIImage")})], children=[
        g.obj("Logo", id_="adLoadingLogo", comps=[
            g.rect([0.5, 0.5], [0.5, 0.5], [420, 420], [0, 160]),
            g.comp("UIImage", {"sprite": "Logo", "preserveAspect": True})]),
        text(g, "Text", "Loading ad...", [0, -180], [800, 90], 60, INK)])
    offer = card(g, "RewardedOffer", [860, 520], [0, 0], id_="rewardedOffer", children=[
        text(g, "Title", "Watch an ad for a reward?", [0, 150], [800, 90], 52),
        button(g, "YesButton", "Yes", [-170, -140], [300, 120], GREEN, 56, id_="offerYes"),
        button(g, "NoButton", "No", [170, -140], [300, 120], BLUE, 56, id_="offerNo")])
    dummy = card(g, "PlaceholderAd", [860, 520], [0, 0], id_="placeholderAd", children=[
        text(g, "Title", "Ad", [0, 150], [800, 90], 60),
        text(g, "Countdown", "10", [0, -20], [800, 140], 120, id_="placeholderCount")])
    dummy["components"].append(g.comp("QL_DummyRewardedUIAdPanel", {
        "CountDownText": g.ref("placeholderCount", "UIText")}))
    return [loading_panel, offer, dummy,
            g.obj("RewardedAdPanel", comps=[g.comp("QL_RewardedAdPanel", {
                "YesBtn": g.ref("offerYes", "UIButton"), "NoBtn": g.ref("offerNo", "UIButton"),
                "DummyRewardedPanel": g.ref("rewardedOffer"),
                "_UI_DummyRewardedAdPanel": g.ref("placeholderAd", "QL_DummyRewardedUIAdPanel")})])]


def card(g, name, size, pos, children, id_=None, active=False, colour=(0.1, 0.08, 0.06, 0.92)):
    return g.obj(name, id_=id_, active=active, comps=[
        g.rect([0.5, 0.5], [0.5, 0.5], size, pos),
        g.comp("UIImage", {"sprite": "RoundedRect", "color": list(colour)})], children=children)


def overlay(g):
    """The persistent overlay: warnings, the prompt, the internet warning, the rate-us pop-up and
    the version label, over every scene."""
    warning = card(g, "WarningPanel", [860, 520], [0, 0], id_="warningPanel", children=[
        text(g, "Title", "Warning", [0, 170], [800, 90], 60),
        text(g, "Message", "", [0, 30], [800, 180], 44, id_="warningText", bold=False),
        button(g, "OkButton", "OK", [0, -170], [360, 120], GREEN, 56, id_="warningOk")])
    prompt = g.obj("Prompt", id_="prompt", active=False, comps=[
        g.rect([0.5, 1], [0.5, 1], [820, 120], [0, -420]),
        g.comp("UIImage", {"sprite": "RoundedRect", "color": [0.1, 0.1, 0.1, 0.85],
                           "raycastTarget": False})], children=[
        text(g, "Text", "", [0, 0], [780, 100], 46, "#ffe9a8", id_="promptText")])
    internet = card(g, "InternetWarning", [880, 560], [0, 0], id_="internetPanel", children=[
        text(g, "Title", "No Internet Connection", [0, 180], [840, 90], 56),
        text(g, "Message", "Please check your connection\nand press OK.", [0, 40], [840, 160],
             44, bold=False),
        button(g, "OkButton", "OK", [0, -180], [360, 120], GREEN, 56, id_="internetOk")])
    checking = card(g, "InternetChecking", [600, 160], [0, 0], id_="internetChecking", children=[
        text(g, "Text", "Checking...", [0, 0], [560, 100], 52)])
    rate = card(g, "RateUsPanel", [880, 640], [0, 0], id_="ratePanel", children=[
        text(g, "Title", "Enjoying Bunhouse?", [0, 220], [840, 90], 60),
        text(g, "Message", "Tell us with a rating!", [0, 110], [840, 80], 44, bold=False),
        button(g, "RateButton", "Rate Now", [0, -10], [520, 110], GREEN, 50, id_="rateNow"),
        button(g, "LaterButton", "Later", [-140, -170], [260, 100], BLUE, 44, id_="rateLater"),
        button(g, "NeverButton", "No Thanks", [140, -170], [260, 100], BLUE, 44, id_="rateNever")])
    return g.obj("PresistanceCanvas", comps=[
        g.comp("Canvas", {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 100}),
        g.rect([0, 0], [1, 1]),
        g.comp("PresistanceCanvas.QL_PresistanceUIManager", {
            "gameIcon": "Logo", "uI_AdLoadingPanel": g.ref("adLoadingPanel", "UI_AdLoadingPanel")}),
        g.comp("PresistanceCanvas.QL_WarningManager", {
            "OkBtn": g.ref("warningOk", "UIButton"), "WarningpanelWithOkbtn": g.ref("warningPanel"),
            "WarningMessageTxt": g.ref("warningText", "UIText"), "PromptMsg": g.ref("prompt"),
            "PromptMsgTxt": g.ref("promptText", "UIText")}),
        g.comp("PresistanceCanvas.QL_InternetConnectionPanel", {
            "InternetWarningpanel_WithOk_button": g.ref("internetPanel"),
            "InternetWarningDelay": g.ref("internetChecking"),
            "OkButton": g.ref("internetOk", "UIButton")}),
        g.comp("sdk.RateGamePopupView", {
            "Panel": g.ref("ratePanel"), "RateButton": g.ref("rateNow", "UIButton"),
            "LaterButton": g.ref("rateLater", "UIButton"),
            "NeverButton": g.ref("rateNever", "UIButton")}),
        g.comp("QL_RateUs")], children=[
        warning, internet, checking, rate, prompt,
        g.obj("VersionDisplay", comps=[g.comp("QL_VersionDisplay")]), *ad_panels(g)])


def console(g):
    """The log console and the developer tools; the console opens with the corner code."""
    tools = [
        g.obj("AdsTestingPanel", comps=[g.comp("AdsTestingPanel", {
            "AdMethodPref": "AdMethodPref",
            "AllAvalibleAdNetworks": ["AppLovin", "Admob", "PriorityOrder", "None"]})]),
        g.obj("AdTestAppOpen", comps=[g.comp("AdTestAppOpen")]),
        g.obj("AdTestBanner", comps=[g.comp("AdTestBanner")]),
        g.obj("AdTestInterstitial", comps=[g.comp("AdTestInterstitial",
                                                  {"isRewardedInterstitial": False})]),
        g.obj("AdTestRewarded", comps=[g.comp("AdTestRewarded")]),
        g.obj("ANR_Test", comps=[g.comp("ANR_Test")]),
    ]
    return g.obj("PresistantConsoleDubugger", comps=[
        g.comp("PresistantConsoleDubugger"),
        g.comp("EnableDebuggerPanel", {"InGameConsole": g.ref("inGameConsole", "InGameConsole"),
                                       "IsActiveByDefalult": False})], children=[
        g.obj("InGameConsole", id_="inGameConsole", active=False,
              comps=[g.comp("InGameConsole")], children=tools)])


def boot(ctx):
    g = ctx["gen"]
    return [
        publisher_root(g),
        overlay(g),
        console(g),
        g.obj("BootCanvas", comps=[
            g.comp("Canvas", {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 0}),
            g.rect([0, 0], [1, 1])], children=loading(g) + [privacy_screen(g)]),
    ]
