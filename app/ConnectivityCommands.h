#pragma once
// Driver commands of the publisher's always-on helpers and the developer tools: `ping`, `device`,
// `overlay`, `network`, `tap`, `console`. None shows a key, an id or the console's access code.
namespace app {

class App;
class Driver;

void addConnectivityCommands(App& app, Driver& driver);

}  // namespace app
