#pragma once
// The game's short sound effects. A front end with audio installs a sink that plays them (the
// desktop synthesises them at start-up and plays them through SDL's audio); headless there is no
// sink and an effect is only counted. Nothing plays while the sound setting is off
// (UI_SettingHandler::IsSoundActive). Main thread only.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

class Sound_Manager : public bh::Component {
    BH_COMPONENT(Sound_Manager)
  public:
    enum class Effect : uint8_t {
        CoinPickUp,     ///< a coin of a collected stack reaches the player
        ItemStacked,    ///< the player's stack takes an item
        PaymentTick,    ///< a pay pad charges a step
        Unlock,         ///< an area opens or is upgraded
        LevelComplete,  ///< the completion doors open
        Button,         ///< a game button is pressed
        Count
    };
    static constexpr int kEffects = static_cast<int>(Effect::Count);
    using Sink = std::function<void(Effect)>;

    /// Plays `effect` when sound is on; counts what was played.
    static void Play(Effect effect);
    /// Replaces the sink; an empty one removes it.
    static void setSink(Sink sink);
    static uint64_t playCount(Effect effect);
    static void resetCounts();
    static const char* effectName(Effect effect);

  private:
    static Sink& sink();
    static std::array<uint64_t, kEffects>& counts();
};
