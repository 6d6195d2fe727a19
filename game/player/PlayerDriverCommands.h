#pragma once
// What the headless driver does to the player (its `joystick`, `teleport` and `walkto`
// commands). The player is the root moved by the level's CharacterMovementController.
#include <memory>
#include <string>

namespace bh {
class Object;
class World;
}  // namespace bh

class PlayerDriverCommands {
  public:
    /// The player's root object, or null when the loaded level has none.
    static bh::Object* findPlayer(bh::World& world);

    /// `joystick <x> <y>`: holds the stick there (each axis in [-1, 1]) until set again.
    static void joystick(float x, float y);

    /// `teleport <path>`: puts the player on the mesh point nearest `target`. False, with
    /// `error` set, when there is no player or no walkable point within 100 m.
    static bool teleport(bh::World& world, bh::Object& target, std::string& error);

    /// `walkto <path>`: hands the player from the joystick to its navigation controller and
    /// sends it to `target`. The returned flag turns true in the frame it arrives, and the
    /// player is back on the joystick from then on. Null, with `error` set, when it cannot
    /// start. The driver steps frames until the flag is set or its time-out passes, then calls
    /// endWalk in either case.
    static std::shared_ptr<bool> walkTo(bh::World& world, bh::Object& target, std::string& error);

    /// Back to the joystick (after a time-out; harmless after an arrival).
    static void endWalk(bh::World& world);
};
