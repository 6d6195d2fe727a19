#pragma once
// ParticleBurst: a one-shot burst of confetti. Play() throws `count` pieces from the object's
// position at that moment, in a cone of half-angle `spread` around the object's up direction;
// they slow down in the air, fall, flutter and fade out after `lifetime` seconds. With
// `emitRadius` > 0 the pieces start spread over a disc (a rain of confetti from above); with
// `emitDuration` > 0 they leave one after another over that time instead of all at once.
//
// The pieces are not objects: each one is a function of the play's seed, its index and the time
// since Play(), so a burst costs nothing while nothing draws it and never allocates.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bh {

class ParticleBurst : public Component {
    BH_COMPONENT(ParticleBurst)
  public:
    int count = 60;
    std::vector<Color> colors;  ///< chosen per piece; empty: a cheerful default palette
    float speed = 7.0f;         ///< metres per second at launch
    float speedJitter = 0.45f;  ///< each piece's launch speed varies by up to this fraction
    float spread = 35.0f;       ///< degrees around the object's up direction
    float lifetime = 2.4f;      ///< seconds each piece lives
    float size = 0.16f;         ///< metres, edge of one square piece
    float gravity = 9.81f;      ///< metres per second squared, downward
    float drag = 1.6f;          ///< per second; terminal fall speed is gravity / drag
    float emitRadius = 0.0f;    ///< metres
    float emitDuration = 0.0f;  ///< seconds
    bool playOnAwake = false;

    /// One piece as drawn at a moment.
    struct Piece {
        Vec3 position;
        Quat rotation;
        Color color;
        float size = 0;  ///< metres; shrinks to 0 at the end of its life
    };

    /// Starts a new burst (a burst still in the air is replaced).
    void Play();
    /// Ends the burst at once.
    void Stop() { playing_ = false; }
    /// True from Play() until the last piece has died.
    bool isPlaying() const;
    uint32_t playCount() const { return plays_; }
    /// Seconds since the last Play(), in the world's scaled time.
    float elapsed() const;
    /// Piece `i` now; false when it is not in the air (not yet launched, dead, or no burst).
    bool piece(int i, Piece& out) const;

    void Start() override;

  private:
    bool playing_ = false;
    uint32_t plays_ = 0;
    double startTime_ = 0;
    Vec3 origin_;
    Quat orientation_;
};

}  // namespace bh
