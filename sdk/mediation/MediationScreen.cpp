/*
 * Builds the ad overlay as one object tree and keeps it matched to the state held by the Mediation
 * system. create() lays out the banner strip and the card, stores handles to the parts that change
 * later, and ends with a first refresh(). After that Update() calls refresh(), which reads the
 * current ad and the banners afresh and keeps no copy of them. Control flows back at one point:
 * the close button hands the user's answer to Mediation, and the card goes away when a later
 * refresh finds no ad showing.
 */
#include "sdk/mediation/MediationScreen.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "sdk/mediation/Mediation.h"

namespace sdk {

namespace {

// Puts both anchors on one point, so the rectangle does not stretch with its parent: `size` is its
// own size and `pos` its offset from that point. Leaving out `pos` gives no offset.
bh::RectTransform* rect(bh::Object& o, bh::Vec2 anchor, bh::Vec2 size, bh::Vec2 pos = {}) {
    auto* r = o.addComponent<bh::RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->sizeDelta = size;
    r->anchoredPosition = pos;
    return r;
}

bh::UIImage* image(bh::Object& o, const char* sprite, bh::Color c) {
    auto* i = o.addComponent<bh::UIImage>();
    i->sprite.name = sprite;
    i->color = c;
    return i;
}

// Adds a child object with a centred text and returns the text component, so the caller can set
// the string at once or keep the handle and fill it in on refresh.
bh::UIText* text(bh::World& w, bh::Object& parent, const char* name, bh::Vec2 pos, bh::Vec2 size,
                 float font, bh::Color c) {
    bh::Object& o = w.createObject(name, &parent);
    rect(o, {0.5f, 0.5f}, size, pos);
    auto* t = o.addComponent<bh::UIText>();
    t->fontSize = font;
    t->color = c;
    t->bestFit = true;
    return t;
}

// Rewarded and app-open have their own titles; the other formats, and a value outside the enum,
// leave the switch and get the interstitial one.
const char* formatTitle(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return "Rewarded ad";
        case AdFormat::AppOpen:
            return "App-open ad";
        case AdFormat::Banner:
        case AdFormat::Interstitial:
            break;
    }
    return "Interstitial ad";
}

}  // namespace

// The whole tree is made between beginConstruction and endConstruction, and the two calls must
// stay paired, so there is no early return in between. The handles are filled on the way, before
// refresh() uses them.
MediationScreen* MediationScreen::create(bh::World& world) {
    bh::ContextScope current(world);
    world.beginConstruction();
    bh::Object& root = world.createObject("MediationAds", nullptr, &world.persistentScene());
    auto* canvas = root.addComponent<bh::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    root.addComponent<bh::RectTransform>()->stretch();
    auto* screen = root.addComponent<MediationScreen>();

    // The banner: a strip of the standard banner's shape (320 x 50) across the portrait width,
    // under the card (a full-screen ad covers it).
    bh::Object& banner = world.createObject("Banner", &root);
    // 1080 x 50 / 320 is 168.75, written as 168. This bottom-centre anchor is only the starting
    // place: refresh() moves the strip once a banner is shown.
    screen->BannerRect = rect(banner, {0.5f, 0}, {1080, 168});
    image(banner, "", {0.16f, 0.36f, 0.7f, 0.97f});
    text(world, banner, "Label", {0, 0}, {1000, 120}, 48, {1, 1, 1, 1})->text =
        "Test banner - Bunhouse Test Network";
    screen->Banner = &banner;
    // The card: a dark full screen with the test creative in the middle.
    bh::Object& card = world.createObject("Card", &root);
    card.addComponent<bh::RectTransform>()->stretch();
    image(card, "", {0.06f, 0.07f, 0.1f, 0.96f});
    screen->Card = &card;
    bh::Object& creative = world.createObject("Creative", &card);
    rect(creative, {0.5f, 0.5f}, {860, 860}, {0, 60});
    image(creative, "RoundedRect", {0.98f, 0.78f, 0.28f, 1});
    text(world, creative, "Network", {0, 300}, {760, 80}, 46, {0.25f, 0.15f, 0.05f, 1})->text =
        "Bunhouse Test Network";
    text(world, creative, "Creative", {0, 0}, {760, 260}, 150, {0.45f, 0.2f, 0.05f, 1})->text =
        "TEST AD";
    screen->Title =
        text(world, creative, "Title", {0, -300}, {760, 90}, 60, {0.25f, 0.15f, 0.05f, 1});
    screen->Countdown = text(world, card, "Countdown", {0, -560}, {900, 90}, 64, {1, 1, 1, 1});
    screen->Reward =
        text(world, card, "Reward", {0, -680}, {900, 90}, 64, {0.55f, 0.95f, 0.45f, 1});
    bh::Object& close = world.createObject("Close", &card);
    rect(close, {1, 1}, {130, 130}, {-100, -110});
    image(close, "Close", {1, 1, 1, 0.95f});
    screen->CloseButton = close.addComponent<bh::UIButton>();
    // The handler captures a handle and tests it before use, so a click that comes when the screen
    // no longer exists does nothing.
    bh::Ref<MediationScreen> self(screen);
    screen->CloseButton->onClick.AddListener([self] {
        if (self) self->world().system<Mediation>().userAnswer(false);
    });

    world.endConstruction(&root);
    // Sets the card and the banner on or off right away, so neither waits for the first Update to
    // get its proper state.
    screen->refresh();
    return screen;
}

void MediationScreen::Update() {
    refresh();
}

void MediationScreen::refresh() {
    Mediation& sdk = world().system<Mediation>();
    const auto& sh = sdk.showing();
    if (Card) Card->setActive(sh.has_value());
    // With no ad the texts keep their last contents; they sit under the card, which has just been
    // switched off.
    if (sh) {
        const double left = sh->secondsLeft(sdk.now());
        // Rounds up, so the count does not reach 0 while time is left: 4.2 seconds shows 5 and 0.3
        // shows 1. At zero or below the text becomes "Ad finished" instead.
        const int seconds = static_cast<int>(std::ceil(left));
        const bool rewarded = sh->format == AdFormat::Rewarded;
        if (Title) Title->text = formatTitle(sh->format);
        if (Countdown)
            Countdown->text = left > 0 ? std::string(rewarded ? "Reward in " : "Ad ends in ") +
                                             std::to_string(seconds)
                                       : std::string("Ad finished");
        if (Reward) Reward->text = sh->rewarded ? "Reward earned" : "";
        // An ad that never answers also never offers its close button.
        if (CloseButton) CloseButton->object().setActive(sh->answer != AdAnswer::Never);
    }
    // There is one strip, so the first banner in the SDK's order that is both visible and loaded
    // gets it, and others that qualify are not drawn.
    const Mediation::Banner* shown = nullptr;
    for (const auto& [unit, b] : sdk.banners())
        if (b.visible && b.loaded) {
            shown = &b;
            break;
        }
    if (Banner) Banner->setActive(shown != nullptr);
    if (shown && BannerRect) {
        float x = 0.5f, y = 0;
        bannerAnchor(shown->position, x, y);
        // Anchor and pivot share the same point, which lines up the strip's own corner or edge
        // with the screen's. BottomRight gives (1, 0), so the strip's lower-right corner lands on
        // the screen's and nothing sticks out.
        BannerRect->anchorMin = BannerRect->anchorMax = BannerRect->pivot = {x, y};
        // A side position keeps the strip inside the screen: half the width at the sides.
        BannerRect->sizeDelta = {x == 0.5f ? 1080.0f : 720.0f, 168};
    }
}

}  // namespace sdk

BH_REGISTER_COMPONENT(sdk::MediationScreen) {
    using S = sdk::MediationScreen;
    // Each handle is registered under its member's name, so a handle added to the class needs its
    // own line here as well.
    type.field("Card", &S::Card);
    type.field("Title", &S::Title);
    type.field("Countdown", &S::Countdown);
    type.field("Reward", &S::Reward);
    type.field("CloseButton", &S::CloseButton);
    type.field("Banner", &S::Banner);
    type.field("BannerRect", &S::BannerRect);
}
