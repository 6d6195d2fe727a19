#pragma once
// A repeating on-screen countdown ("Ad in " and the seconds left) that asks the facade for an
// interstitial each time it reaches zero, once the tutorial is done ("Tutorial_Complete_Pref"
// is 1); before that it runs unseen and asks for nothing. Show_Ad_In_Few_Seconds restarts it
// from its full length (the coin-bonus panel does, when the player asks for a reward).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

namespace bh {
class UIText;
}

class Ads_withDelay : public bh::Component {
    BH_COMPONENT(Ads_withDelay)
  public:
    bh::SeqHandle Ads_Coroutine_Obj;
    bh::Ref<bh::UIText> _IntructionText;
    bh::Ref<bh::Object> TimerAdImg;
    int Ads_Timer = 6;  ///< seconds; at least 1
    int t = 0;          ///< seconds left
    static inline bh::Ref<Ads_withDelay> Instance;

    void Awake() override;
    void Start() override;
    void Show_Ad_In_Few_Seconds();
    void Quit_CoRoutine();
    int requests() const { return requests_; }

  private:
    bh::Sequence Countdown();
    void setLabel();
    void showBadge(bool on);
    int requests_ = 0;
};
