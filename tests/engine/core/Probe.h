#pragma once
// A component that writes every hook it receives into a shared journal, and can run a test's own
// action inside any hook. The core and sequence tests read the journal to check call order.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace bhtest {

enum class Hook {
    Awake,
    OnEnable,
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    OnDisable,
    OnDestroy,
    Count
};

inline const char* hookName(Hook h) {
    static constexpr const char* kNames[] = {"Awake",  "OnEnable",   "Start",     "FixedUpdate",
                                             "Update", "LateUpdate", "OnDisable", "OnDestroy"};
    return kNames[static_cast<int>(h)];
}

/// Lines of the form "id:Hook" in call order.
struct Journal {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    void clear() { lines.clear(); }
    /// The lines that start with "id:" (one probe's view), without the prefix.
    std::vector<std::string> of(const std::string& id) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.compare(0, id.size() + 1, id + ":") == 0) out.push_back(l.substr(id.size() + 1));
        return out;
    }
    /// The lines that end with ":hook".
    std::vector<std::string> with(Hook h) const {
        std::string suffix = std::string(":") + hookName(h);
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.size() > suffix.size() &&
                l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(l.substr(0, l.size() - suffix.size()));
        return out;
    }
    size_t count(const std::string& line) const {
        size_t n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    /// Index of the first line equal to `line`, or -1.
    long indexOf(const std::string& line) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<long>(i);
        return -1;
    }
};

class HookProbe : public bh::Component {
    BH_COMPONENT_NAMED(HookProbe, "Probe")
  public:
    using Action = std::function<void(HookProbe&)>;

    HookProbe(Journal& journal, std::string id) : journal_(&journal), id_(std::move(id)) {}

    const std::string& id() const { return id_; }
    /// Runs `action` inside `hook`, after the hook is written to the journal.
    HookProbe& on(Hook hook, Action action) {
        actions_[static_cast<int>(hook)] = std::move(action);
        return *this;
    }
    /// Writes only these hooks (the per-frame hooks make long journals otherwise).
    HookProbe& only(std::initializer_list<Hook> hooks) {
        quiet_.fill(true);
        for (Hook h : hooks) quiet_[static_cast<int>(h)] = false;
        return *this;
    }

    void Awake() override { fire(Hook::Awake); }
    void OnEnable() override { fire(Hook::OnEnable); }
    void Start() override { fire(Hook::Start); }
    void FixedUpdate() override { fire(Hook::FixedUpdate); }
    void Update() override { fire(Hook::Update); }
    void LateUpdate() override { fire(Hook::LateUpdate); }
    void OnDisable() override { fire(Hook::OnDisable); }
    void OnDestroy() override { fire(Hook::OnDestroy); }

  private:
    void fire(Hook h) {
        int i = static_cast<int>(h);
        if (!quiet_[i]) journal_->add(id_ + ":" + hookName(h));
        if (actions_[i]) actions_[i](*this);
    }

    Journal* journal_;
    std::string id_;
    std::array<Action, static_cast<int>(Hook::Count)> actions_{};
    std::array<bool, static_cast<int>(Hook::Count)> quiet_{};
};

/// Writes "name" to the journal whenever a world phase runs.
inline void journalPhase(bh::World& w, Journal& j, bh::Phase p, const char* name) {
    w.addHook(p, 0, [&j, name] { j.add(std::string("phase:") + name); });
}

}  // namespace bhtest
