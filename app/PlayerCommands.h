#pragma once

namespace app {

class App;
class Driver;

/// Driver commands that steer the player: joystick, teleport, walkto.
void addPlayerCommands(App& app, Driver& driver);

}  // namespace app
