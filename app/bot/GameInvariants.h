#pragma once
// The books of a running level, checked from outside the game: what a long run must never
// break. Each check answers "" when it holds, else one line naming the invariant and the
// objects involved. The soak tests (tests/scenario) and the bot's --hours run use the same
// checks.
#include <map>
#include <string>

namespace bh {
class World;
}

namespace app {

class GameInvariants {
  public:
    explicit GameInvariants(bh::World& world) : world_(world) {}

    /// Every check below (helpers and customers still for at most 60 s), the first broken
    /// one's report, or "". Only while a level is in play: its start and end move objects
    /// about on their own.
    std::string check();

    /// The balance is never negative and the stored "Cash_pref" is the balance.
    std::string cash() const;
    /// Every box the box truck brought is on the pile or on its way there, carried, in a row
    /// or its cooking line, or became exactly one product: on a tray, carried, on or flying to
    /// a table, eaten, thrown away, or a brick of a house. Through check(), what the level held
    /// beyond the truck's boxes at the first look once in play (a level played again restores
    /// its pile, rows and trays) counts as brought.
    std::string boxes() const;
    /// Every pooled item is free (and hidden), or owned by exactly one carrier, flight, table,
    /// customer or the bin; every coin stack in use lies at one table.
    std::string pools() const;
    /// Every product put on a table is on it, in a customer's hands or eaten; every customer
    /// is parked (and hidden), at a table, or walking out, and none stands still longer than
    /// `stillLimit` seconds.
    std::string customers(double stillLimit);
    /// No waiter or box worker has stood still for more than `stillLimit` seconds while work
    /// waits for it.
    std::string helpers(double stillLimit) const;
    /// Each of the current level's five progress files reads whole (absent is fine).
    std::string files() const;

    static constexpr double kStillLimit = 60;

  private:
    bh::World& world_;
    std::map<const void*, double> leftAt_;  // customers walking out, since when
    // Boxes and products the level in play held beyond the truck's at check()'s first look
    // (taken again at the next look once check() has seen a level start or end).
    mutable long long restored_ = 0;
    mutable bool rebase_ = false;
};

}  // namespace app
