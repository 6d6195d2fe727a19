#pragma once
// Driver commands of the level's end and the game panels: `complete` (the completion pad, the
// doors, the packing and the new-item pop-up), `settings` (the sound and vibration flags, their
// stored values and what has played) and `grantcash` (adds cash to the wallet, for scripted
// players and tests).
namespace app {

class App;
class Driver;

void addCompletionCommands(App& app, Driver& driver);

}  // namespace app
