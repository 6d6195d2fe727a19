/*
 * Reveals a group of ornaments one call at a time, giving each a short punch in scale. Update_Data
 * fills Objs with the hidden pieces; Activate_Next then walks that list through currentActive and,
 * at the last entry, runs the callback and clears IsBuilding.
 */
#include "game/construction/Ornaments_Info.h"

#include <cmath>

#include "engine/data/Register.h"
#include "engine/tween/Tween.h"
#include "game/construction/BuildingSinglePiece.h"

void Ornaments_Info::Activate_Next(const std::function<void()>& callback) {
    if (Objs.empty()) {
        if (callback) callback();
        IsBuilding = false;
        return;
    }
    // An index outside the list starts again at the first ornament.
    if (currentActive < 0 || currentActive >= static_cast<int>(Objs.size())) currentActive = 0;
    if (bh::Object* o = Objs[static_cast<size_t>(currentActive)].get()) {
        o->setActive(true);
        const bh::Vec3 s = o->localScale;
        // A tenth of the scale's length: a scale of (1, 1, 1) gives about 0.173, so the punch
        // vector is about 1.173 on each axis.
        const float len = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z) / 10.0f;
        bh::tween::punchScale(*o, s + bh::Vec3(len, len, len), kSwellSeconds, 10, 1);
    }
    // The index stays on the last entry, and the callback runs while IsBuilding is still true.
    if (currentActive < static_cast<int>(Objs.size()) - 1) {
        ++currentActive;
    } else {
        if (callback) callback();
        IsBuilding = false;
    }
}

void Ornaments_Info::ActivateAll() {
    for (auto& p : Objs)
        if (bh::Object* o = p.get()) o->setActive(true);
}

void Ornaments_Info::Update_Data() {
    Objs.clear();
    currentActive = 0;
    std::vector<BuildingSinglePiece*> found;
    object().getComponentsInChildren(found, true);
    for (BuildingSinglePiece* p : found) {
        p->object().setActive(false);
        Objs.push_back(&p->object());
    }
}

int Ornaments_Info::shownCount() const {
    int n = 0;
    for (auto& p : Objs)
        if (bh::Object* o = p.get(); o && o->activeSelf()) ++n;
    return n;
}

BH_REGISTER_COMPONENT(Ornaments_Info) {
    using O = Ornaments_Info;
    type.field("Objs", &O::Objs);
    type.field("currentActive", &O::currentActive);
    type.field("IsBuilding", &O::IsBuilding);
}
