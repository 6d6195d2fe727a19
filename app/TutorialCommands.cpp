/*
 * Gathers the tutorial's state from four places into one reply: stored preferences, the tutorial
 * manager, the panel in the interface and the guide line on the player. Each part starts from
 * defaults that are overwritten only where the objects exist, so the reply has the same shape in a
 * scene without a tutorial. It only reads, and can be asked at any moment.
 */
#include "app/TutorialCommands.h"

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Driver.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UIText.h"
#include "game/core/ReferenceManager.h"
#include "game/core/ShowPath.h"
#include "game/level/Tutorial_Manager.h"
#include "game/player/ProductReciever_Base.h"
#include "game/ui/UI_Handler.h"
#include "game/ui/UI_Panel_Tutorial.h"

namespace app {

void addTutorialCommands(App& app, Driver& driver) {
    driver.add("tutorial", "tutorial", [&app](const Driver::Args&) {
        bh::World& w = app.world();
        nlohmann::json flags = nlohmann::json::object();
        // The preference's own name is the key, so the reply shows the flags just as they are
        // stored.
        flags[Tutorial_Manager::Tutorial_Complete_Pref] =
            bh::PlayerPrefs::GetInt(Tutorial_Manager::Tutorial_Complete_Pref);
        for (const char* key : Tutorial_Manager::kStepFlags)
            flags[key] = bh::PlayerPrefs::GetInt(key);

        nlohmann::json panel = {{"shown", false}, {"text", ""}};
        if (UI_Handler* ui = UI_Handler::Instance())
            if (UI_Panel_Tutorial* p = ui->uI_Panel_Tutorial.get()) {
                // Tests the whole chain of parents, so a panel inside a hidden parent reads as not
                // shown. Its text is given even then.
                panel["shown"] = p->object().activeInHierarchy();
                if (bh::UIText* t = p->tutorial_Text.get()) panel["text"] = t->text;
            }

        nlohmann::json path = {
            {"shown", false}, {"target", nullptr}, {"corners", nlohmann::json::array()}};
        ReferenceManager* refs = ReferenceManager::Instance();
        ProductReciever_Base* player = refs ? refs->item_Reciever.get() : nullptr;
        // The path component is looked up on the object that carries the player's stack, so
        // without a player the defaults stand.
        if (ShowPath* s = player ? player->object().getComponent<ShowPath>() : nullptr) {
            bh::LineRenderer* line = s->lineRenderer.get();
            // Both the component and its line have to be enabled. The target and corners are
            // filled in regardless, so they may describe a path that is not drawn.
            path["shown"] = s->enabled() && line && line->enabled();
            if (bh::Object* t = s->target.get()) path["target"] = w.pathOf(*t);
            for (const bh::Vec3& c : s->navigationPath)
                path["corners"].push_back(nlohmann::json::array({c.x, c.y, c.z}));
        }
        return nlohmann::json{{"present", Tutorial_Manager::Instance() != nullptr},
                              {"step", Tutorial_Manager::currentStep()},
                              {"flags", flags},
                              {"panel", panel},
                              {"path", path}};
    });
}

}  // namespace app
