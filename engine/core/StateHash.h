#pragma once

#include <cstddef>
#include <cstdint>

namespace bh {

class World;

/// FNV-1a over raw bytes: the determinism checks compare these across runs and builds, so the
/// function and the order of what is fed to it must never change without moving their pins.
constexpr uint64_t kStateHashSeed = 1469598103934665603ull;
uint64_t hashBytes(uint64_t h, const void* data, size_t n);

/// Folds every object's name, activity and local transform, in hierarchy order, into h.
uint64_t hashObjects(const World& world, uint64_t h = kStateHashSeed);

}  // namespace bh
