#pragma once
// Catalogue records: what a kind of item is made from and how it is shown.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/Prefab.h"
#include "engine/data/Sprite.h"
#include "game/core/Enums.h"

struct RawMaterial_info {
    RawMaterial rawMaterial = RawMaterial::None;
    bh::Prefab materialPrefeb;    ///< the template objects of this kind are made from
    bh::Sprite rawMaterial_Icon;  ///< icon on order bubbles, pads and the carried-items panel
};

struct BrickInfo_info {
    RawMaterial rawMaterial = RawMaterial::None;
    bh::Ref<bh::Object> Brick;  ///< shown when this brick kind is selected
};
