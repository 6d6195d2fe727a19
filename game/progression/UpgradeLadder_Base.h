#pragma once
// What the four upgrade ladders share: a list of steps from the level data (each a capacity and
// the price of the next step), the current level and step, and moving up one step when the
// upgrade pad has been paid. The ladders differ in their step list, what the capacity raises
// (a machine's shelf or a carried stack), their progress file and their analytics event.
#include <string>

#include "engine/core/Component.h"
#include "game/progression/Upgrade_Order.h"

class Upgrade_System_Base;

class UpgradeLadder_Base : public bh::Component {
    BH_COMPONENT(UpgradeLadder_Base)
  public:
    int MaxUpgradeLevel = 5;       ///< index of the last step once the ladder is brought up
    int Current_UpgradeLevel = 0;  ///< 0-based
    float Production_Speed = 0;    ///< level data; not read

    /// Brings up a ladder that has just become active (closes the pad at the last level).
    virtual void Initialize_After();
    virtual void Initialize_AfterUnlock();
    /// Brings the ladder and its pad up from the current (saved) level.
    virtual void Initialize_FromServer();
    /// Moves up one step; does nothing at the last level.
    virtual void Upgrade_Capacity();
    void ChangeUpgrade_Cost() {}

    virtual int stepCount() const = 0;
    virtual const Upgrade_Order* stepAt(int level) const = 0;
    virtual Upgrade_Order& currentStep() = 0;
    virtual Upgrade_System_Base* pad() const = 0;

    /// The index of the last step (-1 without steps).
    int top() const { return stepCount() - 1; }
    bool atLastLevel() const { return Current_UpgradeLevel >= top(); }
    /// Makes the step of the current level current, at its full price (a restored remaining
    /// price stands until the next upgrade). Products on a shelf stay
    /// on it; the free places are the new capacity minus them.
    void SetParameters();
    /// Shows "Max" on the pad and switches its collider off.
    void closePad();
    /// A restored level and step, clamped to the ladder: the level to its steps, the products to
    /// `shelfSlots` and the capacity, the remaining price to [0, the step's price]. The capacity
    /// and price come from the ladder's own step. The ladder keeps them over its first frame.
    void restore(int level, const Upgrade_Order& saved, int shelfSlots);
    bool restoredFromFile() const { return restored_; }

  protected:
    /// Writes the ladder's progress file.
    virtual void save() = 0;
    /// The analytics event of a completed upgrade, without the level index.
    virtual std::string upgradeEvent() const = 0;
    /// Whether the pad's level text also shows when the pad closes (staff and player).
    virtual bool closeShowsLevel() const { return true; }
    /// The pad's texts after a move to a new step.
    virtual void afterStep() {}
    void setMaxUpgradeLevel() { MaxUpgradeLevel = top(); }
    /// A restored remaining price stands over the bring-ups at level start, until the next
    /// upgrade.
    bool keepRestoredPrice_ = false;
    bool restored_ = false;
};
