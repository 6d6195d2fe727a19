/*
 * Registers the group's settings as named fields; the component holds plain data and does no
 * combining of its own.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/data/Register.h"

namespace bh {

BH_REGISTER_COMPONENT(CanvasGroup) {
    type.field("alpha", &CanvasGroup::alpha);
    type.field("interactable", &CanvasGroup::interactable);
    type.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace bh
