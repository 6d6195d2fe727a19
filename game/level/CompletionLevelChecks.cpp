// Level-data rules of the level's end and the game panels: the completion pad and celebration of
// every level with their parts, the completion price, the exit point on the walkable floor, the
// packing truck, the pop-up's icons, the one warning panel and the loader's testing switch.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/HingeJoint.h"
#include "game/core/LevelCheck.h"
#include "game/level/LevelComplete_Celebration.h"
#include "game/level/LevelComplete_System.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Base.h"
#include "game/logistics/LevelComplete_TruckPacking.h"
#include "game/logistics/LevelStart_Truck_Unloading.h"
#include "game/ui/UI_Handler.h"
#include "game/ui/UI_NewItemPopUp.h"
#include "game/ui/WarningPanel.h"

namespace {
// The highest price accepted, itself included. The error text in oneCompletionPerLevel spells the
// number out, so the two must be changed together.
constexpr int kMaxCompleteCost = 1000000;
/// Metres within which a path's end counts as the exit point itself.
constexpr float kExitReach = 0.6f;

// True only for a hinge on the object itself. The search also returns hinges of its children, and
// the comparison of owners drops those.
bool hasHinge(const bh::Object& o) {
    std::vector<bh::HingeJoint*> hinges;
    o.getComponentsInChildren(hinges, true);
    return std::any_of(hinges.begin(), hinges.end(),
                       [&](bh::HingeJoint* h) { return &h->object() == &o; });
}
}  // namespace

// Checks the count first and then the parts of whatever was found, so a level with two pads gets
// the count error and also an error for each unset reference on either pad. With no pad or
// celebration the later loops have nothing to visit.
BH_LEVEL_CHECK(oneCompletionPerLevel) {
    auto levels = componentsInScene<Level_Base>(scene);
    // A scene without a Level_Base is not a level and is passed over; the test also guards the
    // front() below.
    if (levels.empty()) return;
    const bh::Object& root = levels.front()->object();
    auto pads = componentsInScene<LevelComplete_System>(scene);
    auto parties = componentsInScene<LevelComplete_Celebration>(scene);
    if (pads.size() != 1)
        report.error(root, "Level_Base", "levelComplete_System",
                     "the level has " + std::to_string(pads.size()) +
                         " LevelComplete_System pads; it needs exactly one");
    if (parties.size() != 1)
        report.error(root, "Level_Base", "",
                     "the level has " + std::to_string(parties.size()) +
                         " LevelComplete_Celebration; it needs exactly one");
    for (auto* level : levels) {
        if (!level->levelComplete_System)
            report.error(level->object(), "Level_Base", "levelComplete_System", "is not set");
        // Both ends are allowed: 1 and 1,000,000 pass, 0 and 1,000,001 are reported.
        if (level->LevelCompleteCost < 1 || level->LevelCompleteCost > kMaxCompleteCost)
            report.error(level->object(), "Level_Base", "LevelCompleteCost",
                         "is " + std::to_string(level->LevelCompleteCost) +
                             "; it must be from 1 to 1,000,000");
    }
    for (auto* pad : pads) {
        const bh::Object& o = pad->object();
        if (!pad->levelComplete_Celebration)
            report.error(o, "LevelComplete_System", "levelComplete_Celebration", "is not set");
        if (!pad->CashText) report.error(o, "LevelComplete_System", "CashText", "is not set");
        if (!pad->SpriteAndText_Area)
            report.error(o, "LevelComplete_System", "SpriteAndText_Area", "is not set");
    }
    for (auto* c : parties) {
        const bh::Object& o = c->object();
        if (!c->LeftDoor) report.error(o, "LevelComplete_Celebration", "LeftDoor", "is not set");
        if (!c->RightDoor) report.error(o, "LevelComplete_Celebration", "RightDoor", "is not set");
        // hasHinge needs a real object, so it is asked only once Lock is known to be set; a lock
        // therefore gets one error at most.
        if (!c->Lock)
            report.error(o, "LevelComplete_Celebration", "Lock", "is not set");
        else if (!hasHinge(*c->Lock))
            report.error(o, "LevelComplete_Celebration", "Lock",
                         "names " + objectPathInScene(*c->Lock) +
                             ", which has no HingeJoint; the lock would never fall");
        if (c->confeti.empty()) report.error(o, "LevelComplete_Celebration", "confeti", "is empty");
        // Names each empty slot by its index, counted from 0. An empty list never enters the loop
        // and has its own error above.
        for (size_t i = 0; i < c->confeti.size(); ++i)
            if (!c->confeti[i])
                report.error(o, "LevelComplete_Celebration", "confeti",
                             "entry " + std::to_string(i) + " names no ParticleBurst");
        if (!c->last_Target)
            report.error(o, "LevelComplete_Celebration", "last_Target", "is not set");
    }
}

// Tries the walk out of the level on the navigation mesh, using the first pad and the first
// celebration.
BH_LEVEL_CHECK(exitPointReachable) {
    auto pads = componentsInScene<LevelComplete_System>(scene);
    auto parties = componentsInScene<LevelComplete_Celebration>(scene);
    // Missing pieces are left to oneCompletionPerLevel, which reports them, so one gap does not
    // give two errors.
    if (pads.empty() || parties.empty() || !parties.front()->last_Target) return;
    const LevelComplete_Celebration& c = *parties.front();
    bh::NavMesh& mesh = world.system<bh::NavMesh>();
    // The path query needs a built mesh; without one the check stops after a single error that
    // gives the real cause.
    if (!mesh.build()) {
        report.error(c.object(), "LevelComplete_Celebration", "last_Target",
                     "the level has no navigation mesh to walk out on");
        return;
    }
    // From the pad, where the player stands when the doors open.
    std::vector<bh::Vec3> corners;
    const bh::Vec3 to = c.last_Target->position();
    // A Complete status is not enough: the last corner must also lie within kExitReach of the exit
    // point, measured on x and z with height ignored. An end 0.3 by 0.4 m away is 0.5 m off and
    // passes; 0.6 by 0.8 is 1 m off and fails. The empty test has to stay ahead of back(), which
    // needs at least one corner.
    const bool ok = mesh.findPath(pads.front()->object().position(), to, corners) ==
                        bh::NavPathStatus::Complete &&
                    !corners.empty() &&
                    std::hypot(corners.back().x - to.x, corners.back().z - to.z) <= kExitReach;
    if (!ok)
        report.error(
            c.object(), "LevelComplete_Celebration", "last_Target",
            "names " + objectPathInScene(*c.last_Target) +
                ", which cannot be reached on the navigation mesh from the completion pad");
}

// Holds each level-start truck to what the packing needs: the packing component on the same object
// and an Animator that can play the shake.
BH_LEVEL_CHECK(truckPacks) {
    if (componentsInScene<Level_Base>(scene).empty()) return;
    for (auto* truck : componentsInScene<LevelStart_Truck_Unloading>(scene)) {
        const bh::Object& o = truck->object();
        if (!o.getComponent<LevelComplete_TruckPacking>()) {
            report.error(o, "LevelComplete_TruckPacking", "",
                         "is missing on the level-start truck; the restaurant would not be packed");
            // Without the packing component the animation does not matter, so the truck gets this
            // one error and the next is looked at.
            continue;
        }
        auto* animator = o.getComponent<bh::Animator>();
        // An Animator whose state list is empty is let through; only a filled list that lacks the
        // name is an error. A list with just "Idle" is reported, an empty one is not.
        if (!animator || (!animator->states.empty() &&
                          std::find(animator->states.begin(), animator->states.end(),
                                    "ShakeBody") == animator->states.end()))
            report.error(o, "Animator", "states", "has no state \"ShakeBody\" for the packing");
    }
}

// Looks only at whether the list has entries, not at whether each entry names an icon.
BH_LEVEL_CHECK(popUpHasIcons) {
    for (auto* p : componentsInScene<UI_NewItemPopUp>(scene))
        if (p->ItemIcons.empty())
            report.error(p->object(), "UI_NewItemPopUp", "ItemIcons",
                         "is empty; the pop-up would show no product");
}

BH_LEVEL_CHECK(gameSceneHasOneWarningPanel) {
    // The rule is tied to the scene's name, so a scene called anything else is skipped, loader
    // test included.
    if (scene.name() != ostra::LevelManager::kGameSceneName) return;
    auto panels = componentsInScene<WarningPanel>(scene);
    auto handlers = componentsInScene<UI_Handler>(scene);
    if (panels.size() != 1) {
        std::string line = "the game scene has " + std::to_string(panels.size()) +
                           " WarningPanel components; it needs exactly one";
        // There may be no panel to attach the error to, so it is placed on the first UI_Handler,
        // or on no object when the scene has none.
        if (!handlers.empty())
            report.error(handlers.front()->object(), "WarningPanel", "", line);
        else
            report.error(line);
    }
    // Runs whatever the panel count was, so both kinds of error can come out of one pass.
    for (auto* loader : componentsInScene<ostra::LevelManager>(scene))
        if (loader->isTesting)
            report.error(loader->object(), "ostra.LevelManager", "isTesting",
                         "is on in the shipped game scene; every start would play level " +
                             std::to_string(loader->Testlevel_ID));
}
