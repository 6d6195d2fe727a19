#pragma once
// Test helpers: a component that writes every trigger callback it receives into a shared log.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace bh::test {

using Log = std::vector<std::string>;

class Recorder : public Component {
  public:
    explicit Recorder(Log* log) : log_(log) {}
    void OnTriggerEnter(Collider& other) override { write("Enter", other); }
    void OnTriggerStay(Collider& other) override { write("Stay", other); }
    void OnTriggerExit(Collider& other) override { write("Exit", other); }

  private:
    void write(const char* what, Collider& other) {
        log_->push_back(object().name + ":" + what + ":" + other.object().name);
    }
    Log* log_;
};

inline int count(const Log& log, const std::string& line) {
    int n = 0;
    for (auto& l : log)
        if (l == line) ++n;
    return n;
}

/// Runs one frame that holds exactly one physics step.
inline void stepOnce(World& w) {
    w.tick(w.time().fixedDeltaTime);
}

}  // namespace bh::test
