/*
 * Sets the label and the depth at start, replacing any label loaded from scene data.
 */
#include "publisher/boot/QL_VersionDisplay.h"

#include "engine/data/Register.h"

void QL_VersionDisplay::Start() {
    depth = 2;
    label = std::string("QL_V_") + kVersion;
}

BH_REGISTER_COMPONENT(QL_VersionDisplay) {
    type.field("label", &QL_VersionDisplay::label);
    type.field("count", &QL_VersionDisplay::count);
}
