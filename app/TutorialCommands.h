#pragma once
// Driver command of the first level's tutorial: `tutorial` (the current step, the eight flags,
// the panel's text and whether it shows, and the guide path's target and corners).
namespace app {

class App;
class Driver;

void addTutorialCommands(App& app, Driver& driver);

}  // namespace app
