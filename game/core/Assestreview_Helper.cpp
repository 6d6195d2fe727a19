/*
 * Steps an index through the object's children and leaves just the chosen child active.
 */
#include "game/core/Assestreview_Helper.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"

void Assestreview_Helper::ShowNextAsset() {
    ++index;
    show();
}

void Assestreview_Helper::ShowpreviousAsset() {
    --index;
    show();
}

void Assestreview_Helper::show() {
    bh::Log::debug(std::to_string(index));
    const auto& children = object().children();
    const int count = static_cast<int>(children.size());
    if (count == 0) return;
    // With five children, stepping back from 0 gives -1 and lands on 4; stepping on from 4 gives 5
    // and lands on 0.
    if (index < 0) index = count - 1;
    if (index >= count) index = 0;
    for (bh::Object* c : children) c->setActive(false);
    children[static_cast<size_t>(index)]->setActive(true);
}

BH_REGISTER_COMPONENT(Assestreview_Helper) {
    type.field("index", &Assestreview_Helper::index);
}
