#pragma once
// The level root: brings a level into play (wallet, start camera, gift stack, saved progress),
// runs the reveal and start sequences once the start truck has unloaded, and answers which
// recipe a new order asks for.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/Prefab.h"
#include "engine/seq/Sequence.h"
#include "game/core/Enums.h"
#include "game/core/Helper_Systems_Singleton.h"

class UnlockedParameters_Cooker;
class ProductionArea_Boxes;
class Player_Upgrade_Parameters;
class LevelComplete_System;
class ObjToActivate;
class GatherAble_Obj;
class GatherAble_ActualObjs;

class Level_Base : public Helper_Systems::Singleton<Level_Base> {
    BH_COMPONENT(Level_Base)
  public:
    std::vector<bh::Ref<UnlockedParameters_Cooker>> UnlockedParameters;
    bh::Ref<ProductionArea_Boxes> productionArea_Boxes;
    int LevelCompleteCost = 0;
    bh::Ref<Player_Upgrade_Parameters> player_Upgrade_Parameters;
    bh::Prefab firstTime_CoinStack;
    bh::Ref<bh::Object> LevelStart_CoinPos;
    bh::Ref<bh::Object> Far_Cam_Target;
    bh::Ref<LevelComplete_System> levelComplete_System;
    std::string Start_Gift_Coin = "Start_Gift_Coin";
    std::vector<bh::Ref<ObjToActivate>> objToActivates;
    std::vector<bh::Ref<GatherAble_Obj>> All_Objs_GatherAble;
    std::vector<bh::Ref<GatherAble_ActualObjs>> Actual_GatherAble_Objs;
    bool IsActivated = true;
    int actual_GatherAble_Counter = 0;

    void Start() override;

    // The four start sequences, started together by the start truck after the last landing.
    bh::Sequence New_Start();
    bh::Sequence Deactivate_GatherAble_Objs();
    bh::Sequence Activate_Actual_GatherAble_objs();
    bh::Sequence Change_Near_Cam_target();
    /// Starts the four sequences above at the same moment.
    void StartLevelSequences();

    /// Hides the real object at the counter and advances it (no-op past the end of the list).
    void Deactivate_Actual_GatherAble_objs();
    void CheckForPrimaryUnlockables();
    RawMaterial get_RandomRecipeFromUnlock();
    void Set_StartCoin_Pref(int PrefVal);
    int Get_StartCoin_Pref();
    void ResetFirstTimeCoin_Prefs();
    void Change_Far_Cam_target();
    void ResetCounter() { actual_GatherAble_Counter = 0; }
    void DeleteDatabaseFiles() {}

    // Authoring steps: rebuild the two lists from the root's children.
    void AddGatherAbleItemsToList();
    void Add_Actual_GatherAbleToList();

    /// How many times the start sequences were started (once per level start).
    int startSequencesCount = 0;
    /// The gift coin stack placed at level start, if any.
    bh::Ref<bh::Object> giftCoinStack;

  private:
    bh::Sequence tutorialAfterReveal();
    void playCameraState(const char* state);
};
