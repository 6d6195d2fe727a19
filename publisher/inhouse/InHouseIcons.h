#pragma once
// A catalogue entry with its decoded pictures. Nothing creates one; kept for the catalogue's
// shape.
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Texture2D.h"
#include "publisher/inhouse/InHouseSingleData.h"

struct InHouseIcons {
    InHouseSingleData inHouseSingleData;
    std::vector<std::shared_ptr<bh::Texture2D>> iconsList;

    InHouseIcons() = default;
    InHouseIcons(InHouseSingleData entry, std::vector<std::shared_ptr<bh::Texture2D>> icons)
        : inHouseSingleData(std::move(entry)), iconsList(std::move(icons)) {}
};
