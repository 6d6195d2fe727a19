#include "game/core/Item.h"

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "engine/tween/Tween.h"
#include "game/core/ReferenceManager.h"

void Item::Start() {
    iniscale = object().localScale;
}

void Item::PUSHSCALE() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs) return;
    // A punch still running would go on writing the scale it started from; only the newest one
    // may move the item, so punches never add up.
    punch_.kill(false);
    object().localScale = iniscale;
    punch_ = bh::tween::punchScale(object(), bh::Vec3::one(), refs->movementSpeed, 1, iniscale.x)
                 .curve(refs->normalizedCurve);
}

BH_REGISTER_COMPONENT(Item) {
    type.field("rawMaterial", &Item::rawMaterial);
    type.field("iniscale", &Item::iniscale);
}
