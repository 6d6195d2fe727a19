/*
 * Turns the guide path drawn from the player into a single errand: stand at what the path points
 * to until the tutorial step changes. It offers nothing unless the tutorial panel is on screen and
 * the player's guide is enabled with a target, so the bot gets no more help than the screen gives.
 */
#include "app/bot/BotTutorial.h"

#include "app/bot/BotLevel.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UIText.h"
#include "game/core/ShowPath.h"
#include "game/level/Tutorial_Manager.h"
#include "game/progression/NewUnlockSystem.h"
#include "game/progression/UnlockedParameters_Base.h"
#include "game/ui/UI_Handler.h"
#include "game/ui/UI_Panel_Tutorial.h"

namespace app {

void BotTutorial::offer(const BotLevel& level, std::vector<BotErrand>& out) {
    if (!Tutorial_Manager::Instance() || Tutorial_Manager::currentStep() > 7) return;
    UI_Handler* ui = UI_Handler::Instance();
    UI_Panel_Tutorial* panel = ui ? ui->uI_Panel_Tutorial.get() : nullptr;
    if (!panel || !panel->object().activeInHierarchy() || !level.player()) return;
    ShowPath* guide = level.player()->getComponent<ShowPath>();
    bh::Object* target = guide && guide->enabled() ? guide->target.get() : nullptr;
    if (!target) return;
    // The guide leads to an area to open: its pay pad is where to stand.
    if (auto* area = target->getComponent<UnlockedParameters_Base>())
        if (area->newUnlockSystem && area->AreaStatus != Status::Unlocked)
            target = &area->newUnlockSystem->object();
    const int step = Tutorial_Manager::currentStep();
    // The step is captured by value: an errand offered at step 3 has a condition that turns false
    // as soon as the current step is 4.
    out.push_back({"tutorial step " + std::to_string(step) + ": " +
                       (panel->tutorial_Text ? panel->tutorial_Text->text : std::string()),
                   target, 95, [step] { return Tutorial_Manager::currentStep() == step; }, 20});
}

}  // namespace app
