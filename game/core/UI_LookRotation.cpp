#include "game/core/UI_LookRotation.h"

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "game/core/ReferenceManager.h"

void UI_LookRotation::Update() {
    ReferenceManager* refs = ReferenceManager::Instance();
    bh::Object* view = refs ? refs->LookCamTarget.get() : nullptr;
    if (!view) return;
    bh::Vec3 away = object().position() - view->position();
    if (away.length() < 1e-4f) return;
    object().setRotation(bh::Quat::lookRotation(away * (1.0f / away.length()), bh::Vec3::up()));
}

BH_REGISTER_COMPONENT(UI_LookRotation) {}
