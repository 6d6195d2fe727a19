#pragma once
// DemoScene: a small restaurant built in code (floor, walls, the delivery truck, a box pile,
// cookers, tables with customers and their order bubbles, pay pads, the player and the game's
// screen UI), to look at the renderer without level data: `bunhouse-view --demo`. The player
// walks with the joystick axes.
namespace bh {
class World;
class Scene;
}  // namespace bh

namespace app::desktop {

/// Builds the demo into a new scene "Demo" of `world` and makes it active.
bh::Scene& buildDemoScene(bh::World& world);

}  // namespace app::desktop
