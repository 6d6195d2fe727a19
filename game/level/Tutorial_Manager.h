#pragma once
// The first level's guide: seven steps, each completed by the gameplay event it names and saved
// as a preference flag, so that a restart resumes at the first step not done. A panel shows one
// instruction and the guide path on the player leads to the next target. The wallet and the
// completion pad use the guide path too.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/SceneSingleton.h"

class Start_Gift_Coin_Stack;
class UnlockedParameters_Cooker;
class UnlockedParameters_Table;
class ProductionArea_Boxes;
class ShowPath;

class Tutorial_Manager
    : public detail::SceneSingleton<Tutorial_Manager, detail::SecondInstance::TakesThePlace> {
    BH_COMPONENT(Tutorial_Manager)
  public:
    /// The live guide: the one created last; null once its scene is unloaded.
    static Tutorial_Manager* Instance() { return live(); }

    // Step flags (integers, 1 once done), global to the installation.
    static constexpr const char* Tutorial_Complete_Pref = "Tutorial_Complete_Pref";
    static constexpr const char* CoinPicked_Pref = "CoinPicked_Pref";
    static constexpr const char* CookerUnlocked_Pref = "CookerUnlocked_Pref";
    static constexpr const char* TableUnlocked_Pref = "TableUnlocked_Pref";
    static constexpr const char* BoxesPicked_Pref = "BoxesPicked_Pref";
    static constexpr const char* DeliverBoxToCooker_Pref = "DeliverBoxToCooker_Pref";
    static constexpr const char* PickUp_CookedBurger_Pref = "PickUp_CookedBurger_Pref";
    static constexpr const char* DeliverBurger_To_Table_Pref = "DeliverBurger_To_Table_Pref";
    /// The seven step flags in step order.
    static constexpr const char* kStepFlags[7] = {CoinPicked_Pref,
                                                  CookerUnlocked_Pref,
                                                  TableUnlocked_Pref,
                                                  BoxesPicked_Pref,
                                                  DeliverBoxToCooker_Pref,
                                                  PickUp_CookedBurger_Pref,
                                                  DeliverBurger_To_Table_Pref};

    bh::Ref<Start_Gift_Coin_Stack> start_Gift_Coin_Stack;  ///< not read
    bh::Ref<UnlockedParameters_Cooker> unlockedParameters_Cooker;
    bh::Ref<UnlockedParameters_Table> unlockedParameters_Table;
    bh::Ref<bh::Object> unlockedParameters_Table2;  ///< hidden until the first table is open
    bh::Ref<bh::Object> unlockedParameters_Table3;
    bh::Ref<ProductionArea_Boxes> productionArea_Boxes;

    /// Shows the current step from the saved flags (the panel only on level index 0).
    virtual void Initilize_Tutorial();

    // Step reports; each checks its own flag and does nothing once it is set.
    virtual void Coin_Picked();
    virtual void Cooker_Unlocked();
    virtual void Table_Unlocked();
    virtual void Boxes_Picked();
    virtual void Boxes_Delivered_To_Cooker();
    virtual void Burger_Picked_From_Cooker();
    virtual void Burger_delivered_at_Table();

    // The guide path on the player.
    virtual void ActivatePath();
    virtual void DeactivatePath();
    /// Activates the path and points it at `nextTarget`; a target that is gone ends the path.
    virtual void DrawNewPath(bh::Object* nextTarget);

    /// Times Initilize_Tutorial ran (tests).
    int initialiseCount = 0;
    /// The instruction last put on the panel (also while no panel is in the scene).
    const std::string& instruction() const { return instruction_; }
    /// The first step (1 to 7) whose flag is not set, or 8 once all are.
    static int currentStep();

  private:
    void showInstruction(const std::string& text);
    void hidePanel();
    void showFurtherTables(bool on);
    ShowPath* path() const;
    bh::Object* cookerPad() const;
    bh::Object* tablePad() const;
    bh::Object* tableObject() const;
    bh::Object* boxArea() const;
    bh::Object* boxDropPoint() const;

    std::string instruction_;
};
