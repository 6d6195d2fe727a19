#pragma once
// The books of a running level, checked from outside the game: what a long run must never
// break. Each check answers "" when it holds, else one line naming the invariant and the
// objects involved. The soak tests and the bot's --hours run use the same checks.
#include <map>
#include <string>

namespace bh {
class World;
}

namespace app {

class GameInvariants {
  public:
    explicit GameInvariants(bh::World& world) : world_(world) {}

    /// Every check below, the first broken one's report, or "".
    std::string check();

    /// The balance is never negative and the stored "Cash_pref" is the balance.
    std::string cash() const;

  private:
    bh::World& world_;
};

}  // namespace app
