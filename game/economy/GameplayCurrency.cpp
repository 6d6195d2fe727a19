/*
 * Holds the balance in CashAmount and, apart from it, the number on the counter, which lags behind
 * while a counter sequence runs. Initialize loads the balance; earning and spending change it,
 * then call UpdateCashPref, which saves it and re-decides the hint. Single earnings and spends
 * finally count the display up or down through animateFrom. The UI coin burst is purely visual: it
 * draws coins from a pool, flies them to the wallet and returns them on a timer without touching
 * the balance.
 */
#include "game/economy/GameplayCurrency.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Mat4.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/level/LevelComplete_System.h"
#include "game/level/Level_Base.h"
#include "game/level/Tutorial_Manager.h"
#include "game/ui/UI_Handler.h"

namespace {

constexpr int32_t kMaxCash = std::numeric_limits<int32_t>::max();

/// The step of the band that `amount` falls in; 0 outside 1 .. 1,000,000.
int32_t bandStep(int32_t amount) {
    if (amount <= 0) return 0;
    // Upper bounds belong to their band: 1000 gives 40, while 1001 gives 100.
    if (amount <= 100) return 1;
    if (amount <= 1000) return 40;
    if (amount <= 10000) return 100;
    if (amount <= 100000) return 500;
    if (amount <= 1000000) return 5000;
    return 0;
}

int32_t saturatedSum(int32_t a, int64_t b) {
    // Added in 64 bits, then capped: 2,147,483,600 plus 100 gives 2,147,483,647 instead of
    // wrapping to a negative. Only the upper end is limited, so callers rule out a negative b
    // first.
    return static_cast<int32_t>(std::min<int64_t>(kMaxCash, int64_t{a} + b));
}

}  // namespace

void GameplayCurrency::Initialize() {
    bh::PlayerPrefs::Type type;
    // The type is asked for first, to tell a key that was never stored, where the level-data start
    // applies, from one that holds something unusable.
    if (bh::PlayerPrefs::typeOf(Cash_pref, type)) {
        const int32_t stored =
            type == bh::PlayerPrefs::Type::Int ? bh::PlayerPrefs::GetInt(Cash_pref) : -1;
        if (type != bh::PlayerPrefs::Type::Int || stored < 0) {
            // A broken value never becomes a negative balance, nor the level-data start.
            bh::Log::error(
                std::string("preferences: \"") + Cash_pref + "\" holds " +
                (type != bh::PlayerPrefs::Type::Int
                     ? "a " + std::string(bh::PlayerPrefs::typeName(type)) + ", not an integer"
                     : "the negative balance " + std::to_string(stored)) +
                "; the balance starts at 0");
            CashAmount = 0;
        } else {
            CashAmount = stored;
        }
    } else if (CashAmount < 0) {
        bh::Log::error("level data: " + world().pathOf(object()) +
                       ": GameplayCurrency.CashAmount is negative; the balance starts at 0");
        CashAmount = 0;
    }
    // A counter still running from before would overwrite the loaded number on its next frame.
    stopSequence(CashInc_Routine);
    Update_Cash_Instantly(CashAmount);
    // Writes the accepted balance back, which also replaces a broken stored value, and sets the
    // hint for the level that is starting.
    UpdateCashPref();
}

void GameplayCurrency::AddCash(int32_t amount) {
    if (amount < 0) {
        bh::Log::error("GameplayCurrency.AddCash refused the negative earning " +
                       std::to_string(amount));
        return;
    }
    // Kept before the change because the counter starts from the old balance. An earning of 0
    // passes through and saves as well.
    const int32_t old = CashAmount;
    CashAmount = saturatedSum(CashAmount, amount);
    UpdateCashPref();
    animateFrom(old);
}

void GameplayCurrency::AddCash(int32_t amountperCashObj, int32_t CashObjs) {
    // Widened before multiplying: 100,000 x 50,000 is 5,000,000,000, too large for 32 bits, and
    // would overflow before the cap could act.
    const int64_t total = int64_t{amountperCashObj} * CashObjs;
    if (total < 0) {
        bh::Log::error("GameplayCurrency.AddCash refused the negative earning " +
                       std::to_string(amountperCashObj) + " x " + std::to_string(CashObjs));
        return;
    }
    CashAmount = saturatedSum(CashAmount, total);
    AmountperCashObj = amountperCashObj;
    UpdateCashPref();
    stopAllSequences();
}

int32_t GameplayCurrency::get_deductableAmount(int32_t maxAmount) const {
    // Example: a remaining cost of 20,000 asks for steps of 500. With a balance of 300 the loop
    // re-bands to 40, which the balance covers, so 40 is returned; with a balance of 60 it would
    // be 1.
    int32_t step = bandStep(maxAmount);
    if (step == 0) return 0;
    // Re-banded by the balance until the balance covers the step; a band's step is below its
    // smallest amount, so this ends with a step from 1 to the balance, or 0 at an empty balance.
    while (CashAmount < step) {
        step = bandStep(CashAmount);
        if (step == 0) return 0;
    }
    return step;
}

bool GameplayCurrency::SubtractCash(int32_t amount) {
    // Everything is refused before any state changes, which keeps the balance at 0 or above.
    // Spending the exact balance is allowed.
    if (amount <= 0 || amount > CashAmount) return false;
    const int32_t old = CashAmount;
    CashAmount -= amount;
    UpdateCashPref();
    animateFrom(old);
    return true;
}

void GameplayCurrency::SubtractCash(int32_t amount, const std::function<void(int32_t)>& callback) {
    const bool taken = SubtractCash(amount);
    // Runs after the balance has been saved, so the callback already sees the new amount. An empty
    // function is skipped.
    if (callback) callback(taken ? amount : 0);
}

void GameplayCurrency::ResetCashPrefs() {
    bh::PlayerPrefs::SetInt(Cash_pref, 0);
}

void GameplayCurrency::Update_Cash_Instantly(int32_t cashamount) {
    show(cashamount);
}

void GameplayCurrency::show(int32_t value) {
    // Recorded even without a text object, so shownCash stays correct for a wallet that has no
    // counter.
    shown_ = value;
    if (bh::UIText* t = Cash_text.get()) t->text = std::to_string(value);
}

void GameplayCurrency::UpdateCashPref() {
    bh::PlayerPrefs::SetInt(Cash_pref, CashAmount);
    const int32_t saved = bh::PlayerPrefs::GetInt(Cash_pref);
    Level_Base* level = Level_Base::Instance();
    UI_Handler* ui = UI_Handler::Instance();
    UI_Panel_GamePlay* panel = ui ? ui->GamePlay.get() : nullptr;
    Tutorial_Manager* tutorial = Tutorial_Manager::Instance();
    // Without a level there is nothing to complete, so no hint.
    if (!level || saved < level->LevelCompleteCost) {
        // Only the path this hint drew is taken down: below the cost every balance change comes
        // here, and the tutorial's own guide path must stay while its steps are played.
        const bool wasShown = hint_;
        hint_ = false;
        if (panel) panel->DectivateNextLevel_OR_Garbage_Msg_Panel();
        if (tutorial && wasShown) tutorial->DeactivatePath();
        return;
    }
    hint_ = true;
    bh::Log::debug("ActivatePath_ ");
    if (panel) panel->ActivateNextLevel_OR_Garbage_Msg_Panel("You can unlock the next level");
    if (tutorial) {
        // Repeated on every balance change at or above the cost, not just on the first crossing.
        // Without a pad the path is activated but no new target is drawn.
        tutorial->ActivatePath();
        if (LevelComplete_System* pad = level->levelComplete_System.get())
            tutorial->DrawNewPath(&pad->object());
    }
}

void GameplayCurrency::animateFrom(int32_t from) {
    // Two counters would write to the same text in turn, so the old one stops first. The new one
    // starts at the given balance, not at the number last shown.
    stopSequence(CashInc_Routine);
    // A wallet whose object is hidden runs no sequences: the counter simply shows the balance.
    if (!isActiveAndEnabled()) {
        show(CashAmount);
        return;
    }
    CashInc_Routine = startSequence(animatateCashCounter(from, CashAmount));
}

bh::Sequence GameplayCurrency::animatateCashCounter(int32_t Cash_now, int32_t Cash_next) {
    double t = 0;
    // Taken in double because the difference of two 32-bit balances may not fit in 32 bits.
    const double span = double(Cash_next) - double(Cash_now);
    while (t <= 1) {
        t += world().time().deltaTime / kCounterSeconds;
        // From 100 to 400, half the time shows 250. The clamp makes the pass that takes t beyond 1
        // show exactly the new balance, whatever the frame length.
        show(static_cast<int32_t>(Cash_now + span * std::clamp(t, 0.0, 1.0)));
        co_await bh::nextFrame();
    }
}

bh::Vec3 GameplayCurrency::GetUI_text_Pos() const {
    if (bh::UIText* t = Cash_text.get()) return t->object().position();
    return object().position();
}

bh::RectTransform* GameplayCurrency::GetUI_Rect_text_Pos() const {
    bh::UIText* t = Cash_text.get();
    return t ? t->getComponent<bh::RectTransform>() : nullptr;
}

void GameplayCurrency::SpawnCoins_new(bh::Vec3 pos, int32_t /*amount*/, int32_t CashObj_Count) {
    if (CashObj_Count <= 0) return;
    // A hidden wallet runs no sequences, so the burst is dropped rather than kept for later.
    if (!isActiveAndEnabled()) return;
    startSequence(spawnCoins(pos, CashObj_Count));
}

namespace {

/// The canvas point (canvas units, y up) where the main camera sees world point `p`, or the
/// canvas centre when there is no camera or the point is behind it.
bh::Vec2 canvasPointOf(bh::World& world, const bh::Canvas& canvas, bh::Vec3 p) {
    const bh::Vec2 size = canvas.size();
    bh::Vec2 centre{size.x / 2, size.y / 2};
    bh::CameraRig* rig = world.findSystem<bh::CameraRig>();
    bh::Camera* cam = rig ? rig->mainCamera() : nullptr;
    bh::UISystem* ui = world.findSystem<bh::UISystem>();
    if (!cam || !ui) return centre;
    const bh::Vec2 screen = ui->screenSize();
    // The size is a divisor in the aspect ratio below, so an empty screen falls back to the
    // centre.
    if (screen.x <= 0 || screen.y <= 0) return centre;
    const bh::Object& eye = cam->object();
    const bh::Mat4 view = bh::Mat4::viewMatrix(eye.position(), eye.rotation());
    const bh::Mat4 proj = bh::Mat4::perspective(cam->fieldOfView, screen.x / screen.y,
                                                cam->nearClipPlane, cam->farClipPlane);
    const bh::Vec3 inView = view.transformPoint(p);
    // The view looks along negative z, so a point in front of the camera has a negative z here.
    if (inView.z >= 0) return centre;  // behind the camera
    const bh::Vec3 ndc = proj.transformPoint(inView);
    // Maps -1..1 to pixels and flips y, which grows downwards on screen: on 1920 x 1080, (0, 0.5)
    // becomes (960, 270).
    const bh::Vec2 pixel{(ndc.x + 1) / 2 * screen.x, (1 - ndc.y) / 2 * screen.y};
    return ui->screenToCanvas(canvas, pixel);
}

}  // namespace

bh::Sequence GameplayCurrency::spawnCoins(bh::Vec3 pos, int32_t count) {
    bh::Random& random = world().random();
    // Drawn once per burst and used twice: as the gap between coins and as the length of each
    // coin's jump.
    const float d = random.range(0.05f, 0.1f);
    auto* rect = getComponent<bh::RectTransform>();
    // A wallet shown this frame is laid out at its end: wait for it.
    for (int wait = 0; rect && !rect->canvas() && wait < 2; ++wait) co_await bh::nextFrame();
    for (int32_t i = 0; i < count; ++i) {
        // Fetched again for each coin, since the wallet may have left its canvas while the
        // sequence waited.
        bh::Canvas* canvas = rect ? rect->canvas() : nullptr;
        bh::Object* coin = canvas ? takeUiCoin(object()) : nullptr;
        if (!coin) {
            // Only the missing canvas is logged here; takeUiCoin logs an unset template itself.
            if (!canvas)
                bh::Log::error("level data: " + world().pathOf(object()) +
                               ": the wallet is not on a laid-out canvas; no UI coins fly");
            co_return;
        }
        // The coin's pivot sits on the wallet's pivot plus its local position (canvas units).
        const bh::Vec2 at = canvasPointOf(world(), *canvas, pos);
        const bh::Vec2 home = rect->canvasPivot();
        // Example: a source at x 900 and a wallet pivot at x 1700 give -800, then up to 100 of
        // scatter either way. The jump ends at local zero, which is the wallet's pivot.
        coin->localPosition = {at.x - home.x + random.range(-100.0f, 100.0f),
                               at.y - home.y + random.range(-50.0f, 50.0f), 0};
        coin->localRotation = bh::Quat::identity();
        coin->localScale = bh::Vec3::zero();
        // Shown only after its pose is set, so a reused coin does not appear for a moment where
        // its last flight ended.
        coin->setActive(true);
        ++uiCoinsOut_;
        bh::tween::scaleTo(*coin, bh::Vec3::one(), 0.5f);
        // The coin grows for 0.5 s, waits until 1 s, then jumps in at most 0.1 s, well before the
        // 2.5 s timer takes it back.
        bh::tween::localJump(*coin, bh::Vec3::zero(), 10, 1, d)
            .ease(bh::Ease::OutCubic)
            .delay(1.0f);
        bh::Ref<GameplayCurrency> self(this);
        bh::Ref<bh::Object> coinRef(coin);
        // A value tween that only keeps time: the coin goes back to the pool 2.5 s after it
        // appeared.
        bh::tween::to(
            world(), [] { return 0.0f; }, [](float) {}, 1.0f, 2.5f)
            .linkTo(*coin)
            .onComplete([self, coinRef] {
                if (self && coinRef) self->giveBackUiCoin(*coinRef);
            });
        co_await bh::waitSeconds(d);
    }
}

bh::Object* GameplayCurrency::takeUiCoin(bh::Object& parent) {
    while (!uiCoinPool_.empty()) {
        bh::Ref<bh::Object> r = uiCoinPool_.back();
        uiCoinPool_.pop_back();
        // Pooled handles whose object has since been destroyed are dropped, and the search goes on
        // to the next one.
        if (r) {
            r->setParent(&parent, false);
            return r.get();
        }
    }
    UI_Handler* ui = UI_Handler::Instance();
    if (!ui || ui->Cash_prefeb.empty()) {
        bh::Log::error("level data: UI_Handler.Cash_prefeb is not set; no UI coins fly");
        return nullptr;
    }
    bh::Object* made = bh::instantiate(ui->Cash_prefeb, &parent);
    // A new coin is handed out inactive, like a pooled one, so the caller treats both alike. The
    // result is null when creation fails.
    if (made) made->setActive(false);
    return made;
}

void GameplayCurrency::giveBackUiCoin(bh::Object& coin) {
    // Leftover tweens would otherwise go on moving or scaling the coin during its next flight.
    bh::tween::killAll(coin);
    coin.setActive(false);
    if (uiCoinsOut_ > 0) --uiCoinsOut_;
    uiCoinPool_.push_back(&coin);
}

// The running counter, the hint flag and the coin pool are not registered; they are runtime state
// and start from their defaults.
BH_REGISTER_COMPONENT_BASE(GameplayCurrency, UI_Panel_base) {
    using G = GameplayCurrency;
    type.field("Cash_text", &G::Cash_text);
    type.field("CashAmount", &G::CashAmount);
    type.field("AmountperCashObj", &G::AmountperCashObj);
    type.field("IconPos", &G::IconPos);
}
