#pragma once
// The in-game log console: a component whose enabled, active object is the console shown in the
// window (the desktop front end draws it with the store of sdk::LogConsole, a scene inspector and
// a metrics pane). Switches that tools add appear in its header row.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace sdk {

/// Subscribers in order; a token removes one.
class ConsoleEvent {
  public:
    int Add(std::function<void()> fn) {
        subscribers_.emplace_back(next_, std::move(fn));
        return next_++;
    }
    void Remove(int token) {
        std::erase_if(subscribers_, [token](auto& s) { return s.first == token; });
    }
    /// Calls a copy of the list; returns how many were called.
    int Invoke() const {
        auto run = subscribers_;
        for (auto& s : run) s.second();
        return static_cast<int>(run.size());
    }

  private:
    int next_ = 1;
    std::vector<std::pair<int, std::function<void()>>> subscribers_;
};

class InGameConsole : public bh::Component {
    BH_COMPONENT(InGameConsole)
  public:
    /// A button in the console's header: its label is read each frame.
    struct Switch {
        std::function<std::string()> label;
        std::function<void()> press;
    };

    /// Raised by the console's ad-debugger button: the ad set-up answers it by opening the
    /// mediation network's debugger (developer builds only).
    static inline ConsoleEvent onShowMediationDebugger;

    /// The console that is open (active and enabled), or null.
    static InGameConsole* open();

    /// Shown in the window while active and enabled; the player can fold it away.
    bool expanded = true;
    /// Which pane is up: "log", "inspector", "metrics", "tools". Remembered on the device
    /// ("InGameConsole.Pane"), so the console opens where it was left.
    std::string pane = "log";
    static constexpr const char* kPanePref = "InGameConsole.Pane";
    void showPane(const std::string& name);

    void addSwitch(std::string id, Switch s);
    void removeSwitch(const std::string& id);
    const std::vector<std::pair<std::string, Switch>>& switches() const { return switches_; }
    /// Presses the switch `id`; false when there is none.
    bool pressSwitch(const std::string& id);

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<std::pair<std::string, Switch>> switches_;
    static inline bh::Ref<InGameConsole> open_;
};

}  // namespace sdk
