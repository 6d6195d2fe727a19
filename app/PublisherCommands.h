#pragma once
// Driver commands of the publisher layer: `config` (where the live configuration came from and
// its switches, never its keys or ids) and `boot` (the boot scene's progress). Also the
// stand-in player of runs without one, who accepts the privacy screen's terms.
namespace bh {
class World;
}

namespace app {

class App;
class Driver;

void addPublisherCommands(App& app, Driver& driver);
/// Presses the privacy screen's Accept button in the first frame it can be pressed, until the
/// terms are accepted.
void acceptTermsWhenShown(bh::World& world);

}  // namespace app
