/*
 * Chains one running 64-bit hash through each visited object's fields, so both field order and
 * visiting order affect the result.
 */
#include "engine/core/StateHash.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace bh {

uint64_t hashBytes(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t hashObjects(const World& world, uint64_t h) {
    world.forEachObject([&](Object& o) {
        h = hashBytes(h, o.name.data(), o.name.size());
        const bool active = o.activeSelf();
        h = hashBytes(h, &active, sizeof active);
        // Raw float bytes, so 0 and -0 hash differently.
        h = hashBytes(h, &o.localPosition, sizeof o.localPosition);
        h = hashBytes(h, &o.localRotation, sizeof o.localRotation);
        h = hashBytes(h, &o.localScale, sizeof o.localScale);
        // Returning false would end the walk at this object.
        return true;
    });
    return h;
}

}  // namespace bh
