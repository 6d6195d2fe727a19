/*
 * Counts down and asks for an interstitial over and over, as a sequence that ends by starting its
 * successor. Show_Ad_In_Few_Seconds is the way in for Start and for restarts; it stops the running
 * countdown first, so that two do not share t and the label.
 */
#include "publisher/ads/Ads_withDelay.h"

#include <algorithm>

#include "engine/data/Register.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/seq/Sequences.h"
#include "engine/ui/UIText.h"
#include "publisher/ads/QuilloryAdsAPI.h"

void Ads_withDelay::Awake() {
    Instance = this;
}

void Ads_withDelay::Start() {
    Show_Ad_In_Few_Seconds();
}

void Ads_withDelay::setLabel() {
    if (_IntructionText) _IntructionText->text = "Ad in " + std::to_string(t);
}

void Ads_withDelay::showBadge(bool on) {
    if (TimerAdImg) TimerAdImg->setActive(on);
    if (_IntructionText) _IntructionText->object().setActive(on);
}

void Ads_withDelay::Quit_CoRoutine() {
    stopSequence(Ads_Coroutine_Obj);
    showBadge(false);
}

void Ads_withDelay::Show_Ad_In_Few_Seconds() {
    Quit_CoRoutine();
    // Countdown switches the object off at zero, so it is switched on again before the next
    // sequence starts.
    object().setActive(true);
    showBadge(false);
    Ads_Coroutine_Obj = startSequence(Countdown());
}

bh::Sequence Ads_withDelay::Countdown() {
    // A length under one second would count down without ever waiting.
    t = std::max(1, Ads_Timer);
    setLabel();
    while (t > 0) {
        --t;
        // t drops before it is shown: with Ads_Timer at 6 the badge appears at "Ad in 5" and the
        // last second reads "Ad in 0", six waits in all.
        if (t <= 5 && bh::PlayerPrefs::GetInt("Tutorial_Complete_Pref", 0) == 1) showBadge(true);
        setLabel();
        co_await bh::waitSeconds(1);
    }
    object().setActive(false);
    // Read again at zero, because the tutorial may have ended during the countdown.
    if (bh::PlayerPrefs::GetInt("Tutorial_Complete_Pref", 0) == 1) {
        ++requests_;
        QuilloryAdsAPI::Instance()->ShowInterstitialAd();
    }
    Show_Ad_In_Few_Seconds();
}

BH_REGISTER_COMPONENT(Ads_withDelay) {
    type.field("_IntructionText", &Ads_withDelay::_IntructionText);
    type.field("TimerAdImg", &Ads_withDelay::TimerAdImg);
    type.field("Ads_Timer", &Ads_withDelay::Ads_Timer);
    type.field("t", &Ads_withDelay::t);
}
