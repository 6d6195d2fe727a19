#pragma once
// The level's bonus spawner. Once the tutorial is complete it puts a bonus pad at a random
// spawn point 4 s into a 6 s cycle (and tries again at 5 s); only one pad exists at a time: the
// next may come once the bonus of this one was claimed.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/Prefab.h"
#include "engine/seq/Sequence.h"
#include "game/core/SceneSingleton.h"

class BonusTrigger_UI_Canvas;

class BonusTrigger_Manager
    : public detail::SceneSingleton<BonusTrigger_Manager, detail::SecondInstance::TakesThePlace> {
    BH_COMPONENT(BonusTrigger_Manager)
  public:
    /// The live spawner: the one created last.
    static BonusTrigger_Manager* Instance() { return live(); }

    bool IsTimeToSpwan = true;                       ///< a new pad may be spawned
    std::vector<bh::Ref<bh::Object>> BonusSpwanPos;  ///< the spawn points
    bh::Prefab BonusPrefeb;                          ///< the bonus pad
    int32_t RewardAmount = 0;                        ///< cash paid when a bonus is claimed
    bh::SeqHandle Ads_Coroutine_Obj;                 ///< the running spawn timer
    int32_t Ads_Timer = 6;                           ///< seconds of one timer cycle
    int32_t t = 0;                                   ///< the timer's current count

    void Start() override { Show_Ad_In_Few_Seconds(); }
    /// (Re)starts the spawn timer.
    void Show_Ad_In_Few_Seconds();
    void Quit_CoRoutine();
    /// Puts a pad at a random spawn point (none when there is no spawn point).
    void InstatiateBonus();
    void ClearPosList() { BonusSpwanPos.clear(); }

    /// The answer of the rewarded ad offered on a pad. Pays RewardAmount only when the ad was
    /// watched and a live pad has its offer open; the offer is closed before anything else, so
    /// a repeated answer pays nothing. Returns whether it paid.
    bool claimBonus(bool watched);

    /// The pad in the level, or null.
    BonusTrigger_UI_Canvas* pad() const;
    /// Pads spawned and bonuses paid so far.
    int spawnedCount() const { return spawned_; }
    int claimedCount() const { return claimed_; }

  private:
    bh::Sequence timer();

    bh::Ref<BonusTrigger_UI_Canvas> pad_;
    int spawned_ = 0;
    int claimed_ = 0;
};
