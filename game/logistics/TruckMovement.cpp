/*
 * Runs the truck's endless round as a chain: each drive's completion callback starts the next
 * stage, and Update handles the stay at B. There it counts down the pause, then calls the
 * receiver's unloadStep every frame until that calls moveTo_A_ToRelod. Unloading needs both
 * OneTime and atB_, which the end of the pause sets together.
 */
#include "game/logistics/TruckMovement.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/logistics/ProductReciever_Truck.h"
#include "game/production/ProductionArea_Boxes.h"

ProductReciever_Truck* TruckMovement::receiver() const {
    return object().getComponent<ProductReciever_Truck>();
}

void TruckMovement::moveTo_B_ToUnload() {
    // One drive at a time: a new leg replaces whatever leg was running.
    move_.kill();
    atB_ = false;
    pause_ = 0;
    ++drivesToB_;
    // Refilled as the drive to B begins, so the first trip from Start also carries a full load.
    if (ProductReciever_Truck* r = receiver()) r->ActivateBoxesAgainInTruck();
    bh::Object* b = TruckPos_B.get();
    if (!b) return;
    bh::Ref<TruckMovement> self = this;
    move_ = bh::tween::move(object(), b->position(), 5.0f).onComplete([self] {
        if (self) self->arrivedAtB();
    });
}

void TruckMovement::arrivedAtB() {
    ProductReciever_Truck* r = receiver();
    ProductionArea_Boxes* pile = r ? r->productionArea_Boxes.get() : nullptr;
    // A full pile leaves the doors shut, since the first unloading step will send the truck away
    // again.
    if (pile && !pile->IsActiveProductsAtMax()) DoorOpenAnim();
    bh::Log::debug("ActivateOnetimeBool");
    pause_ = 0.2f;
}

void TruckMovement::Update() {
    if (pause_ > 0) {
        // Counts frame time: at 0.06 s a frame, 0.2 falls to 0.14, 0.08, 0.02 and then below zero,
        // so the fourth frame ends the pause. Unloading starts on the frame after.
        pause_ -= world().time().deltaTime;
        if (pause_ <= 0) {
            pause_ = 0;
            OneTime = true;
            atB_ = true;
        }
        return;
    }
    if (!OneTime || !atB_) return;
    ProductReciever_Truck* r = receiver();
    if (!r) return;
    // The pile's saved count comes first; boxes sent before it would be overwritten.
    ProductionArea_Boxes* pile = r->productionArea_Boxes.get();
    if (!pile || !pile->savedStateRestored()) return;
    bh::Log::debug("ActivateOnetimeBool_A");
    r->unloadStep();
}

void TruckMovement::moveTo_A_ToRelod() {
    move_.kill();
    // Clearing this stops Update from unloading during the drive, even if OneTime is set from
    // elsewhere.
    atB_ = false;
    pause_ = 0;
    DoorCloseAnim();
    bh::Object* a = TruckPos_A.get();
    if (!a) return;
    bh::Ref<TruckMovement> self = this;
    move_ = bh::tween::move(object(), a->position(), 5.0f).onComplete([self] {
        // There is no stop at A: arriving starts the next drive to B at once, which also restocks
        // the truck.
        if (self) self->moveTo_B_ToUnload();
    });
}

void TruckMovement::DoorOpenAnim() {
    if (bh::Object* l = LeftDoor.get()) bh::tween::rotate(*l, bh::Vec3{0, 120, 0}, 0.5f);
    if (bh::Object* r = RightDoor.get()) bh::tween::rotate(*r, bh::Vec3{0, -120, 0}, 0.5f);
}

void TruckMovement::DoorCloseAnim() {
    if (bh::Object* l = LeftDoor.get()) bh::tween::rotate(*l, bh::Vec3{0, 0, 0}, 0.5f);
    if (bh::Object* r = RightDoor.get()) bh::tween::rotate(*r, bh::Vec3{0, 0, 0}, 0.5f);
}

BH_REGISTER_COMPONENT(TruckMovement) {
    type.field("TruckPos_A", &TruckMovement::TruckPos_A);
    type.field("TruckPos_B", &TruckMovement::TruckPos_B);
    type.field("RightDoor", &TruckMovement::RightDoor);
    type.field("LeftDoor", &TruckMovement::LeftDoor);
    type.field("OneTime", &TruckMovement::OneTime);
}
