#include "game/logistics/LevelComplete_TruckPacking.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/ReferenceManager.h"
#include "game/level/GatherAble_ActualObjs.h"
#include "game/level/GatherAble_Obj.h"
#include "game/level/Level_Base.h"
#include "game/ui/UI_NewItemPopUp.h"

void LevelComplete_TruckPacking::PackMachines_In_Truck() {
    if (started_) return;
    started_ = true;
    // The far camera of the level's start, which has the truck and the restaurant in view.
    if (Level_Base* level = Level_Base::Instance()) level->Change_Far_Cam_target();
    startSequence(packing());
}

void LevelComplete_TruckPacking::DoorOpenAnim() {
    if (LeftDoor) bh::tween::localRotate(*LeftDoor, bh::Vec3(0, 120, 0), kDoorSeconds);
    if (RightDoor) bh::tween::localRotate(*RightDoor, bh::Vec3(0, -120, 0), kDoorSeconds);
}

bh::Sequence LevelComplete_TruckPacking::packing() {
    bh::Ref<Level_Base> level = Level_Base::Instance();
    const ReferenceManager* refs = ReferenceManager::Instance();
    const float speed = refs ? refs->movementSpeed : 0.25f;
    if (!level) {
        bh::Log::error("level data: the level-complete truck needs a Level_Base");
        co_return;
    }
    DoorOpenAnim();
    const int reals = static_cast<int>(level->Actual_GatherAble_Objs.size());
    const size_t copies = level->All_Objs_GatherAble.size();
    for (size_t n = 0; n < copies; ++n) {
        if (!level) co_return;
        OneTime = false;
        ++counter;
        GatherAble_Obj* copy = level->All_Objs_GatherAble[n].get();
        bh::TweenHandle flight;
        if (copy) {
            bh::Object& c = copy->object();
            // The copy stands where its real object stood, at its size, as that one goes.
            const int at = level->actual_GatherAble_Counter;
            if (at >= 0 && at < reals)
                if (GatherAble_ActualObjs* real = level->Actual_GatherAble_Objs[at].get()) {
                    c.setPosition(real->object().position());
                    c.setRotation(real->object().rotation());
                    c.localScale = real->object().localScale;
                }
            c.setActive(true);
            c.setParent(&object(), true);
            level->Deactivate_Actual_GatherAble_objs();
            bh::Ref<LevelComplete_TruckPacking> self(this);
            const bh::Vec3 to = Placement_Pos ? Placement_Pos->position() : object().position();
            // 2 x movementSpeed is the jump's time in seconds: read as a speed (0.5 m/s) each
            // piece would take half a minute to reach the truck.
            flight = bh::tween::jump(c, to, kJumpHeight, 1, 2 * speed).onComplete([self] {
                if (self) self->MachineReached_InTruck();
            });
            bh::tween::scaleTo(c, bh::Vec3::zero(), 4 * speed).speedBased();
        } else {
            level->Deactivate_Actual_GatherAble_objs();
        }
        bh::Log::debug("i_counter_");
        // A copy that goes away stops its flight without the landing; the next one then goes.
        while (!OneTime && flight.isActive()) co_await bh::nextFrame();
        OneTime = true;
        bh::Log::debug("i_counter_A");
        if (counter == reals) openPopUp();
    }
    // Fewer copies than real objects (a data error --check-scenes reports): the count never
    // reaches the real objects, and the player would be left standing at the truck.
    if (!popUpOpened) {
        bh::Log::error("level data: " + std::to_string(copies) + " gather-able copies for " +
                       std::to_string(reals) + " real objects; the pop-up opens after the last");
        openPopUp();
    }
}

void LevelComplete_TruckPacking::openPopUp() {
    popUpOpened = true;
    if (UI_NewItemPopUp* popUp = UI_NewItemPopUp::Instance())
        popUp->Activate();
    else
        bh::Log::error(
            "the new-item pop-up is not in the game scene; the next level cannot be "
            "reached from here");
}

void LevelComplete_TruckPacking::MachineReached_InTruck() {
    ++landed;
    ++shakes;
    if (auto* animator = object().getComponent<bh::Animator>()) animator->Play("ShakeBody");
    // The renderer has no clip for the truck: the shake is a punch of its scale.
    bh::tween::punchScale(object(), bh::Vec3(0.06f, 0.1f, 0.06f), 0.3f, 6, 1.0f);
    OneTime = true;
}

BH_REGISTER_COMPONENT(LevelComplete_TruckPacking) {
    using T = LevelComplete_TruckPacking;
    type.field("RightDoor", &T::RightDoor);
    type.field("LeftDoor", &T::LeftDoor);
    type.field("Placement_Pos", &T::Placement_Pos);
    type.field("OneTime", &T::OneTime);
    type.field("counter", &T::counter);
}
