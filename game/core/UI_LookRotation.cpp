/*
 * Turns its object to look along the line from the view target through the object, with world up.
 * Update skips the turn while its inputs match those kept from the last one.
 */
#include "game/core/UI_LookRotation.h"

#include <cstring>

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "game/core/ReferenceManager.h"

namespace {

template <class T>
bool bitwiseEqual(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void UI_LookRotation::Update() {
    ReferenceManager* refs = ReferenceManager::Instance();
    bh::Object* view = refs ? refs->LookCamTarget.get() : nullptr;
    if (!view) return;
    bh::Object& self = object();
    const bh::Vec3 away = self.position() - view->position();
    const bh::Quat parentRotation = self.parent() ? self.parent()->rotation() : bh::Quat();
    if (turned_ && bitwiseEqual(away, away_) && bitwiseEqual(parentRotation, parentRotation_) &&
        bitwiseEqual(static_cast<const bh::Quat&>(self.localRotation), localRotation_))
        return;
    // Closer than this there is no usable direction, and the scaling below would divide by almost
    // zero.
    if (away.length() < 1e-4f) return;
    self.setRotation(bh::Quat::lookRotation(away * (1.0f / away.length()), bh::Vec3::up()));
    turned_ = true;
    away_ = away;
    parentRotation_ = parentRotation;
    // Read back after the turn, so a rotation set by other code is noticed next frame.
    localRotation_ = self.localRotation;
}

BH_REGISTER_COMPONENT(UI_LookRotation) {}
