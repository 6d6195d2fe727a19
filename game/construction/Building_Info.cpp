/*
 * Shows the pieces of one house part in list order, switching each hidden object on with a bounce.
 * currentActive is the cursor that Activate_Next moves and that GetNextPos and Diff_In_Counter
 * read; Update_Data rebuilds the list and rewinds it.
 */
#include "game/construction/Building_Info.h"

#include <string>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/construction/BuildingSinglePiece.h"

void Building_Info::Activate_Next(const std::function<void()>& callback) {
    if (Objs.empty()) {
        if (callback) callback();
        IsBuilding = false;
        return;
    }
    if (currentActive < 0 || currentActive >= static_cast<int>(Objs.size())) currentActive = 0;
    if (BuildingSinglePiece* piece = Objs[static_cast<size_t>(currentActive)].get()) {
        bh::Object& o = piece->object();
        o.setActive(true);
        // The object may be gone when the first punch ends, so the callback holds a Ref and looks
        // again.
        bh::Ref<bh::Object> shown = &o;
        bh::tween::punchPosition(o, bh::Vec3(0, 0.25f, 0), kBounceSeconds, 10, 1)
            .onComplete([shown] {
                if (bh::Object* p = shown.get())
                    bh::tween::punchScale(*p, bh::Vec3(1.5f, 1.5f, 1.5f), kBounceSeconds, 10, 1);
            });
    }
    // With 3 pieces, two calls move the cursor to 1 and then 2; the third shows piece 2, leaves
    // the cursor there and runs the callback. An entry that names no piece still uses up a call.
    if (currentActive < static_cast<int>(Objs.size()) - 1) {
        ++currentActive;
    } else {
        if (callback) callback();
        IsBuilding = false;
    }
}

bh::Object* Building_Info::GetNextPos() const {
    if (currentActive < 0 || currentActive >= static_cast<int>(Objs.size())) return nullptr;
    BuildingSinglePiece* p = Objs[static_cast<size_t>(currentActive)].get();
    return p ? &p->object() : nullptr;
}

int Building_Info::Diff_In_Counter() const {
    // Counts the pieces after the cursor: 5 pieces with the cursor at 1 give 3, and an empty part
    // gives -1.
    const int diff = static_cast<int>(Objs.size()) - currentActive - 1;
    bh::Log::debug("Diff = " + std::to_string(diff));
    return diff;
}

void Building_Info::ActivateAll() {
    for (auto& p : Objs)
        if (BuildingSinglePiece* s = p.get()) s->object().setActive(true);
}

void Building_Info::Update_Data() {
    Objs.clear();
    currentActive = 0;
    std::vector<BuildingSinglePiece*> found;
    // Hidden pieces are included, or a second run would miss those the first one hid.
    object().getComponentsInChildren(found, true);
    for (BuildingSinglePiece* p : found) {
        p->object().setActive(false);
        Objs.push_back(p);
    }
}

// Reads the objects' own flags because the cursor cannot tell: with 3 pieces it is 2 both before
// and after the last one shows.
int Building_Info::shownCount() const {
    int n = 0;
    for (auto& p : Objs)
        if (BuildingSinglePiece* s = p.get(); s && s->object().activeSelf()) ++n;
    return n;
}

BH_REGISTER_COMPONENT(Building_Info) {
    using B = Building_Info;
    type.field("rawMaterial", &B::rawMaterial);
    type.field("Objs", &B::Objs);
    type.field("currentActive", &B::currentActive);
    type.field("IsBuilding", &B::IsBuilding);
}
