/*
 * Runs the player's carried stack on the base's list, count and flights, and adds the full-stack
 * label, the carried-items panel and vibration. A pick-up goes through takeFromStation, which
 * lists the item, and then flyIn, which counts it and starts its flight. On the way out,
 * RemoveProductFromList drops the item and ReqReArangeStack closes the gap. At the level's end the
 * same component walks the player to a last target and calls the truck from there.
 */
#include "game/player/ItemReciver_InPlayer.h"

#include <algorithm>
#include <string>

#include "engine/data/Register.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/ThirdPersonUserControl.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/dining/AICharacterControl.h"
#include "game/logistics/LevelStart_Truck_Unloading.h"
#include "game/production/ProductionArea_Base.h"
#include "game/ui/Items_In_Player_UI_Manager.h"
#include "game/ui/UI_Handler.h"
#include "game/ui/Vibration_Manager.h"

void ItemReciver_InPlayer::Start() {
    ProductReciever_Base::Start();
    haptics_ = Vibration_Manager::Instance();
}

Vibration_Manager* ItemReciver_InPlayer::haptics() const {
    return haptics_.get();
}

void ItemReciver_InPlayer::setLabel(const char* text) {
    // label_ mirrors the last text set, so the calls StackUpdate makes in each frame reach the
    // text object only on a change.
    if (label_ == text) return;
    label_ = text;
    if (bh::Text3D* t = maxItemText.get()) t->text = label_;
}

void ItemReciver_InPlayer::StackUpdate() {
    if (IsCapacityAtMax()) {
        setLabel("MAX");
        // The height follows the list, not the count: with 5 items and yPos 0.5 the label sits at
        // 0.5 * 5 * 1.1 = 2.75.
        if (bh::Text3D* t = maxItemText.get())
            t->object().localPosition =
                bh::Vec3{0, yPos * static_cast<float>(AllProductsAvalible.size()) * 1.1f, 0};
    } else {
        setLabel("");
    }
    ProductReciever_Base::StackUpdate();
}

bool ItemReciver_InPlayer::AddProtuctInPlayer(ProductionArea_Base& area, CarryCallback onLanded) {
    bh::Vec3 target;
    Item* item = takeFromStation(area, target);
    if (!item) return false;
    setLabel("");
    if (Items_In_Player_UI_Manager* panel = Items_In_Player_UI_Manager::Instance())
        panel->Update_PlayerUI_Info(item->rawMaterial, true);
    flyIn(*item, target, std::move(onLanded));
    if (Vibration_Manager* v = haptics()) v->Light_Vib_ProductPickUp();
    return true;
}

void ItemReciver_InPlayer::RemoveProductFromList(RawMaterial rawMaterial, bh::Object& objToRemove) {
    if (bh::Log::level() <= bh::LogLevel::Debug)
        bh::Log::debug(std::string("Received_rawMaterial=") + toString(rawMaterial));
    // The panel changes only when the object was really on the list, so a repeated removal is not
    // shown twice; the vibration below runs either way.
    if (IsProdAvailable(rawMaterial) && eraseFromList(objToRemove))
        if (Items_In_Player_UI_Manager* panel = Items_In_Player_UI_Manager::Instance())
            panel->Update_PlayerUI_Info(rawMaterial, false);
    if (Vibration_Manager* v = haptics()) v->Rigid_Vib_DeliverProduct();
}

void ItemReciver_InPlayer::RemoveAllProductInPlayer_GarbageSystem(bh::Object& thrown) {
    // The thrown item itself goes, whatever else was picked up during its flight.
    eraseFromList(thrown);
    // Tested after the removal, so the message closes only once nothing is carried.
    if (AllProductsAvalible.empty())
        if (UI_Handler* ui = UI_Handler::Instance())
            if (UI_Panel_GamePlay* panel = ui->GamePlay.get())
                panel->DectivateNextLevel_OR_Garbage_Msg_Panel();
}

void ItemReciver_InPlayer::ReqReArangeStack() {
    bh::Log::debug("ReqReArangeStack");
    // The two overlap: the shake advances in FixedUpdate, the close-up in LateUpdate.
    startShake();
    startCloseUp();
}

void ItemReciver_InPlayer::set_LastTarget_OnLevelComplete(bh::Object& target) {
    bh::Object& player = object();
    // The joystick control goes off before navigation comes on, so the two do not both steer the
    // player.
    if (auto* u = player.getComponent<bh::ThirdPersonUserControl>()) u->setEnabled(false);
    auto* control = player.getComponent<AICharacterControl>();
    if (auto* agent = player.getComponent<bh::NavMeshAgent>()) agent->setEnabled(true);
    if (!control) {
        bh::Log::error("level data: " + world().pathOf(player) +
                       " has no AICharacterControl for its last walk");
        return;
    }
    control->setEnabled(true);
    // A handle instead of `this`: if the component is gone on arrival, the callback does nothing.
    bh::Ref<ItemReciver_InPlayer> self = this;
    control->SetTarget(&target, [self](bh::Object& who) {
        if (self) self->PlayerReached_At_Last_Target(who);
    });
}

void ItemReciver_InPlayer::PlayerReached_At_Last_Target(bh::Object&) {
    if (LevelStart_Truck_Unloading* truck = LevelStart_Truck_Unloading::Instance())
        truck->Call_Load();
}

// The two coroutine flags are base members but registered here; the base's own registration leaves
// them out.
BH_REGISTER_COMPONENT_BASE(ItemReciver_InPlayer, ProductReciever_Base) {
    using P = ItemReciver_InPlayer;
    type.field("Burger_ProductList", &P::Burger_ProductList);
    type.field("DonutProductList", &P::DonutProductList);
    type.field("PurpleBrickProductsList", &P::PurpleBrickProductsList);
    type.field("RedBrickProductsList", &P::RedBrickProductsList);
    type.field("Box_ProductsList", &P::Box_ProductsList);
    type.field("yPos", &P::yPos);
    type.field("maxItemText", &P::maxItemText);
    type.field("coroutineStackScale", &P::coroutineStackScale);
    type.field("coroutineStackArange_Running", &P::coroutineStackArange_Running);
}
