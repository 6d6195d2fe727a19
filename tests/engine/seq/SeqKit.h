#pragma once
// Shared pieces of the sequence tests: a token that counts live copies (to see that a stopped
// sequence's locals are destroyed) and a probe-owning object to start sequences on.
#include <string>

#include "engine/seq/Sequences.h"
#include "tests/engine/core/Probe.h"

namespace bhtest {

/// Counts its live copies in `*alive`.
class Token {
  public:
    explicit Token(int* alive) : alive_(alive) { ++*alive_; }
    Token(const Token& o) : alive_(o.alive_) { ++*alive_; }
    Token& operator=(const Token&) = delete;
    ~Token() { --*alive_; }

  private:
    int* alive_;
};

/// "tag@frame" for the current frame of `w`.
inline std::string at(const bh::World& w, const std::string& tag) {
    return tag + "@" + std::to_string(w.time().frameCount);
}

}  // namespace bhtest
