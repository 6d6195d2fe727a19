#include "game/logistics/LevelStart_Truck_Unloading.h"

#include <algorithm>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/ReferenceManager.h"
#include "game/level/GatherAble_ActualObjs.h"
#include "game/level/GatherAble_Obj.h"
#include "game/level/Level_Base.h"
#include "game/logistics/LevelComplete_TruckPacking.h"

void LevelStart_Truck_Unloading::MoveTruckTo_Drop_Pos() {
    bh::Object* drop = Drop_Pos.get();
    if (!drop) {
        bh::Log::error(
            "level data: " + world().pathOf(object()) +
            ": LevelStart_Truck_Unloading.Drop_Pos is not set; unloading where it stands");
        Call_Unload();
        return;
    }
    bh::Ref<LevelStart_Truck_Unloading> self(this);
    bh::tween::move(object(), drop->position(), 4.0f).onComplete([self] {
        if (self) self->Call_Unload();
    });
}

void LevelStart_Truck_Unloading::Call_Unload() {
    if (Level_Base* level = Level_Base::Instance()) level->actual_GatherAble_Counter = 0;
    startSequence(unloading());
}

void LevelStart_Truck_Unloading::Call_Load() {
    auto* packing = object().getComponent<LevelComplete_TruckPacking>();
    if (!packing) packing = LevelComplete_TruckPacking::Instance();
    // The arrival and the walk's time limit may both call: the packing runs once.
    if (packing && packing->started()) return;
    if (Level_Base* level = Level_Base::Instance()) level->actual_GatherAble_Counter = 0;
    if (packing)
        packing->PackMachines_In_Truck();
    else
        bh::Log::error("level data: " + world().pathOf(object()) +
                       " has no LevelComplete_TruckPacking; the restaurant is not packed");
}

void LevelStart_Truck_Unloading::DoorOpenAnim() {
    if (LeftDoor) bh::tween::localRotate(*LeftDoor, bh::Vec3(0, 120, 0), 0.5f);
    if (RightDoor) bh::tween::localRotate(*RightDoor, bh::Vec3(0, -120, 0), 0.5f);
}

bh::Sequence LevelStart_Truck_Unloading::unloading() {
    // Only handles and values cross a wait: the level root and the reference manager are other
    // objects, and a manager read now may go before the truck does (one of a scene loaded on
    // top, say). The unloading speed is level data, read once.
    bh::Ref<Level_Base> level = Level_Base::Instance();
    float unloadingSpeed = 0;
    if (const ReferenceManager* refs = ReferenceManager::Instance())
        unloadingSpeed = refs->TruckUnloadingSpeed;
    else
        level = nullptr;
    if (!level) {
        bh::Log::error(
            "level data: the level-start truck needs a Level_Base and a ReferenceManager");
        co_return;
    }
    // Copies and real objects pair up by position; a mismatch is a data error that
    // --check-scenes reports. Only the pairs that exist are thrown.
    const size_t count =
        std::min(level->All_Objs_GatherAble.size(), level->Actual_GatherAble_Objs.size());
    for (size_t i = 0; i < count; ++i) level->Deactivate_Actual_GatherAble_objs();

    DoorOpenAnim();
    for (size_t n = 0; n < count; ++n) {
        if (!level) co_return;
        GatherAble_Obj* copy = level->All_Objs_GatherAble[n].get();
        GatherAble_ActualObjs* real = level->Actual_GatherAble_Objs[n].get();
        bh::TweenHandle flight;
        if (copy && real) {
            bh::Object& c = copy->object();
            c.setParent(nullptr, true);
            bh::Vec3 s = c.localScale;
            c.localScale = bh::Vec3::zero();
            if (Placement_Pos) c.setPosition(Placement_Pos->position());
            OneTime = false;
            c.setActive(true);
            ++copiesSent;
            bh::Ref<LevelStart_Truck_Unloading> self(this);
            bh::Ref<bh::Object> copyRef(&c);
            const bh::Vec3 to = real->object().position();
            const float speed = unloadingSpeed * 1.2f;
            flight =
                bh::tween::jump(c, to, 5.0f, 1, speed).speedBased().onComplete([self, copyRef, s] {
                    if (self && copyRef) self->GatherAble_Item_ReachedAt_MachineArea(*copyRef, s);
                });
            // The copy grows during its flight and has its full size when it lands (a scale
            // over TruckUnloadingSpeed x 4 seconds would leave it at a few per cent of it).
            const float flightTime = speed > 0 ? (to - c.position()).length() / speed : 0.0f;
            bh::tween::scaleTo(c, s, flightTime);
        }
        // A copy that goes away stops its flight without the landing; the next one then goes
        // instead of the truck waiting for ever.
        while (!OneTime && flight.isActive()) {
            bh::Log::debug("In_While_A");
            co_await bh::nextFrame();
        }
        OneTime = true;
        bh::Log::debug("i_counter_A");
    }
    if (!level) co_return;
    level->actual_GatherAble_Counter = 0;
    bh::Log::debug("LevelBase_Start");
    level->StartLevelSequences();
}

void LevelStart_Truck_Unloading::GatherAble_Item_ReachedAt_MachineArea(bh::Object& item,
                                                                       bh::Vec3 iniscale) {
    OneTime = true;
    ++copiesLanded;
    ReferenceManager* refs = ReferenceManager::Instance();
    float speed = refs ? refs->movementSpeed : 0.25f;
    bh::tween::punchScale(item, iniscale, speed, 10, 1.0f).speedBased();
}

BH_REGISTER_COMPONENT(LevelStart_Truck_Unloading) {
    using T = LevelStart_Truck_Unloading;
    type.field("Drop_Pos", &T::Drop_Pos);
    type.field("RightDoor", &T::RightDoor);
    type.field("LeftDoor", &T::LeftDoor);
    type.field("Placement_Pos", &T::Placement_Pos);
    type.field("OneTime", &T::OneTime);
}
