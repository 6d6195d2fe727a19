#pragma once
// Scene-wide references and the game's tuning values; one per level scene. Every instance value
// comes with the level data.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/Prefab.h"
#include "engine/tween/AnimationCurve.h"
#include "game/core/SceneSingleton.h"

class ProductReciever_Base;
class ChangeCamTarget;
class HouseConstructionManager;
class GarbageSystem;

class ReferenceManager
    : public detail::SceneSingleton<ReferenceManager, detail::SecondInstance::TakesThePlace> {
    BH_COMPONENT(ReferenceManager)
  public:
    /// The live reference manager: the one created last.
    static ReferenceManager* Instance() { return live(); }
    /// False until the player presses the start button; while false the player cannot move.
    static inline bool IsGameStart = false;

    bh::Ref<bh::Object> Player_Head_pos;  ///< coins fly here when collected
    bh::Ref<bh::Object> UnlockService_Particles;
    bh::Ref<ProductReciever_Base> item_Reciever;  ///< the player's carried stack
    bh::Ref<ChangeCamTarget> changeCamTarget;
    bh::Ref<bh::Object> LookCamTarget;  ///< world-space canvases turn to face it
    bh::Ref<bh::Object> CoinPos;
    bh::Prefab SingleCoin;  ///< one paying coin, flown onto a pad per payment
    bh::Ref<bh::Object> Coin_InstantiatePos;
    bh::Ref<HouseConstructionManager> _HouseConstructionManager;
    bh::Prefab CoinStack_Small, CoinStack_Medium, CoinStack_Large;
    bh::Ref<GarbageSystem> garbageSystem;
    bh::Ref<bh::Object> playerVirtualCamera;
    bh::Ref<bh::Object> stateDrivenCamera;  ///< its animator's state picks the live camera
    bh::Ref<bh::Object> MainCam;            ///< gameplay camera
    bh::Ref<bh::Object> StartCam;           ///< level-start (truck) camera
    bh::AnimationCurve normalizedCurve;     ///< easing of the item scale punch
    float movementSpeed = 0;                ///< seconds of one item flight
    float TruckUnloadingSpeed = 0;
    float CookedProductMovementSpeed = 0;  ///< seconds
    float FoodCookingTime = 0;             ///< seconds per leg of the cooking line
    float CoinMovemnetSpeed = 0;
    float UnlockArea_PopTime = 0;  ///< seconds
    float Ui_PopTime = 0;          ///< seconds
    float Coin_timer = 0;          ///< seconds between paying coins at the start
    float Coin_timerAdjustVal = 0;

    void Start() override { IsGameStart = false; }
    void ClearConsole() {}
};
