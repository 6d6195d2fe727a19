#pragma once
// A sprite named by its asset name (an icon, a panel image). The renderer maps names to images;
// the simulation only carries the name.
#include <string>

namespace bh {

struct Sprite {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace bh
