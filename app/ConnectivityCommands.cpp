/*
 * Reports on the ping loop, device memory, overlays and console, and lets a script set the network
 * state, tap the screen or run a console line. Each handler captures the App by reference and asks
 * for its world when called, so the App must outlive the commands. `network` and `console` act on
 * their arguments first and read the state afterwards, so the answer shows the result. Absent
 * overlays and panels give false, null or 0, while a missing ping watch or a bad argument raises
 * DriverError.
 */
#include "app/ConnectivityCommands.h"

#include "app/App.h"
#include "app/Driver.h"
#include "engine/platform/DeviceMemory.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/UISystem.h"
#include "publisher/boot/DeviceInfo.h"
#include "publisher/boot/QL_InternetConnectionPanel.h"
#include "publisher/boot/QL_PingResponce.h"
#include "publisher/boot/QL_WarningManager.h"
#include "publisher/devtools/EnableDebuggerPanel.h"
#include "sdk/console/InGameConsole.h"
#include "sdk/console/LogConsole.h"
#include "sdk/rateus/RateGamePopup.h"

namespace app {

namespace {

// Mixes the static values of QL_PingResponce with the counters of its loop. The world time is
// added so that two answers can be placed on the same clock.
nlohmann::json pingMembers(bh::World& world) {
    QL_PingResponce* p = QL_PingResponce::Instance.get();
    if (!p) throw DriverError("no ping watch (QL_PingResponce) is loaded");
    const QL::PingLoop& loop = p->loop();
    return {{"ping", QL_PingResponce::ping},
            {"state", QL::PingLoop::toString(loop.state())},
            {"fine", QL_PingResponce::IsPineFine()},
            {"address", p->address()},
            {"answers", loop.answers()},
            {"timeouts", loop.timeouts()},
            {"failures", loop.failures()},
            {"nextIn", loop.restLeft()},
            {"lastError", loop.lastError()},
            {"world", world.time().time}};
}

nlohmann::json deviceMembers(bh::World& world) {
    DeviceInfo* d = DeviceInfo::Instance();
    // A braced list is evaluated from left to right, so lastReadOk() and lastError() are asked
    // after the three memory getters. Keep that order, or they may describe an earlier read.
    return {{"memtotal", d->getTotalRam()},
            {"memfree", d->getFreeMemory()},
            {"memavailable", d->getMemoryAvalible()},
            {"read", d->lastReadOk()},
            {"error", d->lastError()},
            {"report", world.system<bh::DeviceMemory>().reportPath},
            {"finalString", d->finalString}};
}

nlohmann::json overlayMembers(bh::World& world) {
    using namespace PresistanceCanvas;
    QL_WarningManager* w = QL_WarningManager::Instance.get();
    QL_InternetConnectionPanel* net = QL_InternetConnectionPanel::Instance.get();
    // A missing text widget gives null, which differs from a widget whose text is empty.
    auto text = [](const bh::Ref<bh::UIText>& t) {
        return t ? nlohmann::json(t->text) : nlohmann::json(nullptr);
    };
    // Only NotReachable counts as offline below; the kind of connection is not reported.
    const auto reach = world.system<bh::NetworkReachability>().internetReachability();
    return {{"warning", w && w->warningShowing()},
            {"warningText", w ? text(w->WarningMessageTxt) : nullptr},
            {"prompt", w && w->promptShowing()},
            {"promptText", w ? text(w->PromptMsgTxt) : nullptr},
            {"prompts", w ? w->promptCount() : 0},
            {"noInternet", net && net->isShowing},
            {"checking", net && net->checking()},
            {"internetChecks", net ? net->checkCount() : 0},
            {"reachable", reach != bh::InternetReachability::NotReachable},
            {"rateUs", world.system<sdk::RateGamePopup>().showing()},
            {"console", sdk::InGameConsole::open() != nullptr}};
}

}  // namespace

void addConnectivityCommands(App& app, Driver& driver) {
    driver.add("ping", "ping", [&app](const Driver::Args&) { return pingMembers(app.world()); });
    driver.add("device", "device",
               [&app](const Driver::Args&) { return deviceMembers(app.world()); });
    driver.add("overlay", "overlay",
               [&app](const Driver::Args&) { return overlayMembers(app.world()); });
    // With no argument this is a pure query. An unknown word throws before script() is called, so
    // it leaves the network state as it was.
    driver.add("network", "network [online|offline|system]", [&app](const Driver::Args& a) {
        auto& net = app.world().system<bh::NetworkReachability>();
        if (!a.empty()) {
            if (a[0] == "online")
                net.script(true);
            else if (a[0] == "offline")
                net.script(false);
            else if (a[0] == "system")
                net.script(std::nullopt);
            else
                throw DriverError("network takes online, offline or system, got \"" + a[0] + "\"");
        }
        // "scripted" tells whether a forced value is set, so a scripted "offline" can be told from
        // a real loss of network. "system" passes no value at all, not false.
        return nlohmann::json{
            {"reachable", net.internetReachability() != bh::InternetReachability::NotReachable},
            {"scripted", net.scripted().has_value()}};
    });
    driver.add("tap", "tap <x> <y>", [&app](const Driver::Args& a) {
        // Window pixels, origin at the bottom-left, as the corner code counts them.
        const double x = Driver::number(a, 0, "x"), y = Driver::number(a, 1, "y");
        // The UI system takes y from the top, so y is flipped against the screen height: on a
        // screen 1280 high, y = 100 becomes 1180. The edges themselves are accepted.
        auto& ui = app.world().system<bh::UISystem>();
        const bh::Vec2 size = ui.screenSize();
        if (x < 0 || y < 0 || x > size.x || y > size.y)
            throw DriverError("the tap must lie on the screen (0..width, 0..height)");
        const bh::Vec2 px{static_cast<float>(x), size.y - static_cast<float>(y)};
        // Press and release are sent at the same point within one command, so no press is left
        // held. "taken" is the result of the press alone.
        const bool taken = ui.pointerDown(px);
        ui.pointerUp(px);
        return nlohmann::json{{"taken", taken}, {"screen", {size.x, size.y}}};
    });
    // The console line must be one quoted word: `console run "a b"` gives two arguments, while
    // `console run a b` gives three and is refused by Driver::handle.
    driver.add("console", "console [run] [command line]", [&app](const Driver::Args& a) {
        bh::World& world = app.world();
        nlohmann::json out;
        if (!a.empty()) {
            if (a[0] != "run" || a.size() < 2)
                throw DriverError("usage: console, or console run \"<command line>\"");
            // Only running a line needs an open console; the plain query also works while it is
            // closed.
            if (!sdk::InGameConsole::open())
                throw DriverError("the console is locked (enter the corner code first)");
            out["answer"] = world.system<sdk::LogConsole>().run(a[1]);
        }
        auto panels = world.findObjectsOfType<EnableDebuggerPanel>(true);
        // The first panel found is used. Without a panel the answer says disabled and not
        // unlocked.
        EnableDebuggerPanel* panel = panels.empty() ? nullptr : panels.front();
        auto& log = world.system<sdk::LogConsole>();
        out["open"] = sdk::InGameConsole::open() != nullptr;
        out["unlocked"] = panel && panel->IsUnlocked;
        out["disabled"] = !panel || panel->disabled();
        // Only the length of what was entered is given, never the characters.
        out["entered"] = panel ? panel->CurrentSecureCode.size() : 0;
        out["lines"] = log.totalLines();
        nlohmann::json switches = nlohmann::json::object();
        // open() is asked again, not kept from the check above, because the line just run may have
        // changed it. A closed console gives an empty object, and a switch without a label
        // function gives an empty text.
        if (sdk::InGameConsole* c = sdk::InGameConsole::open())
            for (auto& [id, sw] : c->switches()) switches[id] = sw.label ? sw.label() : "";
        out["switches"] = switches;
        return out;
    });
}

}  // namespace app
