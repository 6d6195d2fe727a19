/*
 * Binds the scene-wide references and tuning values to the names used in level data, so that other
 * components can read them through Instance(). The header only forward-declares the classes behind
 * four of the handles; their full definitions are included here.
 */
#include "game/core/ReferenceManager.h"

#include "engine/data/Register.h"
#include "game/construction/HouseConstructionManager.h"
#include "game/core/ChangeCamTarget.h"
#include "game/economy/GarbageSystem.h"
#include "game/player/ProductReciever_Base.h"

// IsGameStart is not registered: it is static run state that Start sets back to false, not a value
// of the level.
BH_REGISTER_COMPONENT(ReferenceManager) {
    using R = ReferenceManager;
    type.field("Player_Head_pos", &R::Player_Head_pos);
    type.field("UnlockService_Particles", &R::UnlockService_Particles);
    type.field("item_Reciever", &R::item_Reciever);
    type.field("changeCamTarget", &R::changeCamTarget);
    type.field("LookCamTarget", &R::LookCamTarget);
    type.field("CoinPos", &R::CoinPos);
    type.field("SingleCoin", &R::SingleCoin);
    type.field("Coin_InstantiatePos", &R::Coin_InstantiatePos);
    type.field("_HouseConstructionManager", &R::_HouseConstructionManager);
    type.field("CoinStack_Small", &R::CoinStack_Small);
    type.field("CoinStack_Medium", &R::CoinStack_Medium);
    type.field("CoinStack_Large", &R::CoinStack_Large);
    type.field("garbageSystem", &R::garbageSystem);
    type.field("playerVirtualCamera", &R::playerVirtualCamera);
    type.field("stateDrivenCamera", &R::stateDrivenCamera);
    type.field("MainCam", &R::MainCam);
    type.field("StartCam", &R::StartCam);
    // Item::PUSHSCALE eases its punch with this curve.
    type.field("normalizedCurve", &R::normalizedCurve);
    // Also the length of the item scale punch, so despite the name a larger value makes the punch
    // slower.
    type.field("movementSpeed", &R::movementSpeed);
    type.field("TruckUnloadingSpeed", &R::TruckUnloadingSpeed);
    type.field("CookedProductMovementSpeed", &R::CookedProductMovementSpeed);
    type.field("FoodCookingTime", &R::FoodCookingTime);
    type.field("CoinMovemnetSpeed", &R::CoinMovemnetSpeed);
    type.field("UnlockArea_PopTime", &R::UnlockArea_PopTime);
    type.field("Ui_PopTime", &R::Ui_PopTime);
    type.field("Coin_timer", &R::Coin_timer);
    type.field("Coin_timerAdjustVal", &R::Coin_timerAdjustVal);
}
