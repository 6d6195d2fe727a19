#include "engine/render/ParticleBurst.h"

#include <cmath>
#include <cstring>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"

namespace bh {

namespace {

constexpr Color kPalette[] = {
    {0.98f, 0.33f, 0.38f, 1}, {1.00f, 0.78f, 0.18f, 1}, {0.30f, 0.80f, 0.45f, 1},
    {0.25f, 0.62f, 0.98f, 1}, {0.80f, 0.42f, 0.95f, 1}, {1.00f, 0.55f, 0.20f, 1},
};

/// A well-mixed 32-bit hash, so each piece draws its own numbers from (seed, index, slot).
uint32_t mix(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h =
        a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
float unit(uint32_t h) {
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

void ParticleBurst::Start() {
    if (playOnAwake) Play();
}

void ParticleBurst::Play() {
    playing_ = true;
    ++plays_;
    startTime_ = world().time().time;
    origin_ = object().position();
    orientation_ = object().rotation();
}

float ParticleBurst::elapsed() const {
    return static_cast<float>(world().time().time - startTime_);
}

bool ParticleBurst::isPlaying() const {
    return playing_ && elapsed() < emitDuration + lifetime;
}

bool ParticleBurst::piece(int i, Piece& out) const {
    if (!playing_ || i < 0 || i >= count) return false;
    float launch = count > 1 ? emitDuration * static_cast<float>(i) / static_cast<float>(count) : 0;
    float age = elapsed() - launch;
    if (age < 0 || age >= lifetime) return false;

    // The throw depends on the play and on where it was played, nothing else, so a run with the
    // same inputs throws the same confetti.
    uint32_t px, py, pz;
    std::memcpy(&px, &origin_.x, 4);
    std::memcpy(&py, &origin_.y, 4);
    std::memcpy(&pz, &origin_.z, 4);
    const uint32_t seed = mix(plays_, px ^ (py * 31u), pz);
    const auto u = static_cast<uint32_t>(i);
    // Direction in the cone around local up, then turned into the world by the emit rotation.
    float cosMax = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDeg2Rad);
    float cz = 1.0f - unit(mix(seed, u, 1)) * (1.0f - cosMax);
    float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
    float phi = unit(mix(seed, u, 2)) * 2 * kPi;
    Vec3 dir = orientation_ * Vec3{sz * std::cos(phi), cz, sz * std::sin(phi)};
    float v0 = speed * (1.0f + speedJitter * (unit(mix(seed, u, 3)) * 2 - 1));

    Vec3 start = origin_;
    if (emitRadius > 0) {
        float r = emitRadius * std::sqrt(unit(mix(seed, u, 4)));
        float a = unit(mix(seed, u, 5)) * 2 * kPi;
        start += orientation_ * Vec3{r * std::cos(a), 0, r * std::sin(a)};
    }
    // Linear drag with gravity: v(t) = (v0 - vt) e^(-kt) + vt, vt being the terminal velocity.
    Vec3 vel0 = dir * v0;
    Vec3 pos;
    if (drag > 1e-4f) {
        Vec3 vt{0, -gravity / drag, 0};
        float e = (1.0f - std::exp(-drag * age)) / drag;
        pos = start + vt * age + (vel0 - vt) * e;
    } else {
        pos = start + vel0 * age + Vec3{0, -0.5f * gravity * age * age, 0};
    }
    // Flutter: a small sideways sway that grows as the piece slows down.
    float swayPhase = unit(mix(seed, u, 6)) * 2 * kPi;
    float sway = 0.25f * std::min(age, 1.0f);
    pos +=
        Vec3{std::sin(age * 5.0f + swayPhase) * sway, 0, std::cos(age * 4.0f + swayPhase) * sway};

    Vec3 axis{unit(mix(seed, u, 7)) * 2 - 1, unit(mix(seed, u, 8)) * 2 - 1, 0.4f};
    float spin = (300.0f + 400.0f * unit(mix(seed, u, 9))) * age;
    out.position = pos;
    out.rotation = Quat::angleAxis(spin, axis);
    size_t paletteSize = colors.empty() ? std::size(kPalette) : colors.size();
    size_t ci = mix(seed, u, 10) % paletteSize;
    out.color = colors.empty() ? kPalette[ci] : colors[ci];
    float fade = std::clamp((lifetime - age) / std::min(0.5f, lifetime), 0.0f, 1.0f);
    out.size = size * fade;
    return true;
}

BH_REGISTER_COMPONENT(ParticleBurst) {
    type.field("count", &ParticleBurst::count);
    type.field("colors", &ParticleBurst::colors);
    type.field("speed", &ParticleBurst::speed);
    type.field("speedJitter", &ParticleBurst::speedJitter);
    type.field("spread", &ParticleBurst::spread);
    type.field("lifetime", &ParticleBurst::lifetime);
    type.field("size", &ParticleBurst::size);
    type.field("gravity", &ParticleBurst::gravity);
    type.field("drag", &ParticleBurst::drag);
    type.field("emitRadius", &ParticleBurst::emitRadius);
    type.field("emitDuration", &ParticleBurst::emitDuration);
    type.field("playOnAwake", &ParticleBurst::playOnAwake);
}

}  // namespace bh
