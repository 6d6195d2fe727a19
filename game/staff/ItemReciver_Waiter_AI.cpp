/*
 * Handles the stack a staff helper carries: taking items from a production area, removing them and
 * showing a "MAX" label when the stack is full. The base class does the stacking and the flight of
 * items; this class adds the label and its own rules for changing the list.
 */
#include "game/staff/ItemReciver_Waiter_AI.h"

#include <string>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/production/ProductionArea_Base.h"

// Remembers the last text, so repeated calls with the same one leave the text object alone.
void ItemReciver_Waiter_AI::setLabel(const char* text) {
    if (label_ == text) return;
    label_ = text;
    if (bh::Text3D* t = maxItemText.get()) t->text = label_;
}

void ItemReciver_Waiter_AI::StackUpdate() {
    if (curently_Product_In_Player == CurrentRecievingCapacity) {
        setLabel("MAX");
        if (bh::Text3D* t = maxItemText.get())
            t->object().localPosition =
                bh::Vec3{0, yPos * static_cast<float>(AllProductsAvalible.size()) * 1.1f, 0};
    } else {
        setLabel("");
    }
    ProductReciever_Base::StackUpdate();
}

bool ItemReciver_Waiter_AI::AddProtuctInPlayer(ProductionArea_Base& machine, CarryCallback action) {
    bh::Vec3 target;
    // Also fills in target, which is valid to use only when an item comes back. On null the label
    // and stack are left as they were.
    Item* item = takeFromStation(machine, target);
    if (!item) return false;
    setLabel("");
    flyIn(*item, target, std::move(action));
    return true;
}

void ItemReciver_Waiter_AI::AddProductInList(bh::Object& obj) {
    // Objects without an Item component are ignored, so the list gets no null entries from here.
    if (Item* item = obj.getComponent<Item>()) AllProductsAvalible.push_back(item);
}

void ItemReciver_Waiter_AI::RemoveProductFromList(RawMaterial rawMaterial,
                                                  bh::Object& objToRemove) {
    // Checked first so that the message string is built only when debug output is on.
    if (bh::Log::level() <= bh::LogLevel::Debug)
        bh::Log::debug(std::string("Received_rawMaterial=") + toString(rawMaterial));
    if (IsProdAvailable(rawMaterial)) eraseFromList(objToRemove);
}

void ItemReciver_Waiter_AI::RemoveRawItemFromList(RawMaterial, bh::Object&) {
    // A filtered copy loses the object; the stack itself keeps it.
}

void ItemReciver_Waiter_AI::ReqReArangeStack() {
    bh::Log::debug("ReqReArangeStack");
    startShake();
    startCloseUp();
}

BH_REGISTER_COMPONENT_BASE(ItemReciver_Waiter_AI, ProductReciever_Base) {
    using W = ItemReciver_Waiter_AI;
    type.field("yPos", &W::yPos);
    type.field("maxItemText", &W::maxItemText);
    type.field("coroutineStackScale", &W::coroutineStackScale);
    type.field("coroutineStackArange_Running", &W::coroutineStackArange_Running);
}
