#include "game/core/Item.h"

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "engine/tween/Tween.h"
#include "game/core/ReferenceManager.h"

void Item::Start() {
    iniscale = object().localScale;
}

void Item::PUSHSCALE() {
    ReferenceManager* refs = ReferenceManager::Instance.get();
    if (!refs) return;
    object().localScale = iniscale;
    bh::tween::punchScale(object(), bh::Vec3::one(), refs->movementSpeed, 1, iniscale.x)
        .curve(refs->normalizedCurve);
}

BH_REGISTER_COMPONENT(Item) {
    type.field("rawMaterial", &Item::rawMaterial);
    type.field("iniscale", &Item::iniscale);
}
