/*
 * Scales a sign and the bin model up when a collider tagged Player enters the trigger, and down
 * again when it leaves. Start reads the pop time that both directions use and sets the sign to
 * zero scale, so the first Activate grows it from nothing.
 */
#include "game/economy/GarbageTrigger_UI_Canvas.h"

#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/core/ReferenceManager.h"

void GarbageTrigger_UI_Canvas::Start() {
    if (ReferenceManager* r = ReferenceManager::Instance()) Ui_PopTime = r->Ui_PopTime;
    if (bh::Object* s = signObject.get()) s->localScale = bh::Vec3(0, 0, 0);
}

void GarbageTrigger_UI_Canvas::OnTriggerEnter(bh::Collider& other) {
    if (other.compareTag("Player")) Activate();
}

void GarbageTrigger_UI_Canvas::OnTriggerExit(bh::Collider& other) {
    if (other.compareTag("Player")) Deactivate();
}

void GarbageTrigger_UI_Canvas::Activate() {
    if (bh::Object* s = signObject.get())
        bh::tween::scaleTo(*s, bh::Vec3(kSignScale, kSignScale, kSignScale), Ui_PopTime);
    if (bh::Object* t = Trash.get())
        bh::tween::scaleTo(*t, bh::Vec3(kTrashScale, kTrashScale, kTrashScale), Ui_PopTime);
}

void GarbageTrigger_UI_Canvas::Deactivate() {
    if (bh::Object* s = signObject.get()) bh::tween::scaleTo(*s, bh::Vec3(0, 0, 0), Ui_PopTime);
    // The bin goes back to a scale of 1, not to the scale it had at the start, so a model placed
    // at another size would not get it back.
    if (bh::Object* t = Trash.get()) bh::tween::scaleTo(*t, bh::Vec3(1, 1, 1), Ui_PopTime);
}

BH_REGISTER_COMPONENT(GarbageTrigger_UI_Canvas) {
    using G = GarbageTrigger_UI_Canvas;
    type.field("signObject", &G::signObject);
    type.field("Trash", &G::Trash);
    type.field("Ui_PopTime", &G::Ui_PopTime);
}
