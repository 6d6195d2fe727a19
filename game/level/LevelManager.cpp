/*
 * Turns the saved level index into a scene name and loads that scene next to the game scene.
 * OnEnable drives it: it removes the level still held, reads and clamps the index, picks a scene
 * number and hands the name to LoadAdditiveScene, which refuses a scene that levelSceneProblem
 * rejects. The index is shared through the static currentlevel_ID and the stored preference; the
 * stepping methods change both but load nothing, so a new index takes effect the next time
 * OnEnable runs.
 */
#include "game/level/LevelManager.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/data/Register.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/ReferenceManager.h"
#include "game/level/Level_Base.h"
#include "publisher/analytics/GA_Events_Tarn.h"

namespace ostra {

// The zero is fixed text, not padding, so names come out right for one-digit numbers; 10 would
// give "Level_010".
std::string LevelManager::levelSceneName(int number) {
    return "Level_0" + std::to_string(number);
}

std::string LevelManager::buildListProblem(const std::vector<std::string>& buildList) {
    // The size test must come first, since it keeps buildList[1] from being read in a shorter
    // list. A list of one ends the message with "the list has 1 scene", an empty one with "0
    // scenes".
    if (buildList.size() < 2 || buildList[1] != kGameSceneName)
        return std::string("the game scene \"") + kGameSceneName +
               "\" must directly follow the boot scene (build index 1)" +
               (buildList.size() < 2 ? "; the list has " + std::to_string(buildList.size()) +
                                           " scene" + (buildList.size() == 1 ? "" : "s")
                                     : ", not \"" + buildList[1] + "\"");
    return {};
}

std::string LevelManager::levelSceneProblem(bh::Scene& scene) {
    std::vector<Level_Base*> levels;
    std::vector<ReferenceManager*> refs;
    // Both vectors collect over all the roots, so the two components may sit under different ones.
    for (bh::Object* root : scene.roots()) {
        root->getComponentsInChildren(levels, true);
        root->getComponentsInChildren(refs, true);
    }
    if (levels.empty() && refs.empty())
        return "the level has no Level_Base and no ReferenceManager";
    if (levels.empty()) return "the level has no Level_Base";
    if (refs.empty()) return "the level has no ReferenceManager";
    return {};
}

void LevelManager::OnEnable() {
    world().time().targetFrameRate = 60;
    if (Level_Base* old = currentLevel.get()) world().destroy(old->object());

    currentlevel_ID = bh::PlayerPrefs::GetInt(LevelPref, 0);
    if (isTesting) {
        // Testlevel_ID counts from 1 and the index from 0, so 1 becomes index 0. The result
        // replaces the player's stored index.
        currentlevel_ID = Testlevel_ID - 1;
        set_levelPref(currentlevel_ID);
    }
    // A saved index outside 0..5 would name a scene that does not exist.
    currentlevel_ID = std::clamp(currentlevel_ID, 0, kLevelCount);

    // Index 4 loads "Level_05". Index 5 means the five levels are behind the player: n becomes 6,
    // which has no scene, so a random number replaces it while currentlevel_ID stays 5.
    int n = currentlevel_ID + 1;
    if (n > kLevelCount) {
        n = world().random().range(2, 5);
        bh::Log::debug("Creating a random Level");
    }
    LoadAdditiveScene(levelSceneName(n));
    TotalLevels_PlayedByUserSoFar = bh::PlayerPrefs::GetInt(LevelPref, 0);
}

int LevelManager::get_LevelPref() {
    return bh::PlayerPrefs::GetInt(LevelPref, 0);
}

void LevelManager::set_levelPref(int level) {
    bh::PlayerPrefs::SetInt(LevelPref, level);
}

void LevelManager::InceraseLevel() {
    // Index 5 is a valid stop here, the random level, so the cycle runs 0 to 5 and back to 0.
    currentlevel_ID = currentlevel_ID >= kLevelCount ? 0 : currentlevel_ID + 1;
    set_levelPref(currentlevel_ID);
}

void LevelManager::DecreaseLevel() {
    // Going down from 0 leads to 4, the last level with its own scene, and so passes over the
    // random slot.
    currentlevel_ID = currentlevel_ID <= 0 ? kLevelCount - 1 : currentlevel_ID - 1;
    set_levelPref(currentlevel_ID);
}

void LevelManager::Reset_LevelPrefs() {
    set_levelPref(0);
}

void LevelManager::LoadAdditiveScene(const std::string& level_name) {
    loadedLevelName = level_name;
    auto loaded = world().system<bh::SceneManager>().loadScene(
        level_name, bh::LoadMode::Additive, [](bh::Scene& scene) -> bh::Result<void> {
            if (std::string problem = levelSceneProblem(scene); !problem.empty())
                return bh::Error{problem};
            return {};
        });
    if (!loaded) bh::Log::error(loaded.error());
    GA_Events_Tarn::OnLevelStart(currentlevel_ID);
}

}  // namespace ostra

BH_REGISTER_COMPONENT(ostra::LevelManager) {
    using L = ostra::LevelManager;
    type.field("LevelPref", &L::LevelPref);
    type.field("TotalLevelPlayed_Pref", &L::TotalLevelPlayed_Pref);
    type.field("Levels_RootFolder", &L::Levels_RootFolder);
    type.field("currentLevel_Path", &L::currentLevel_Path);
    type.field("isTesting", &L::isTesting);
    type.field("Testlevel_ID", &L::Testlevel_ID);
    type.field("currentLevel", &L::currentLevel);
    type.field("oneTime", &L::oneTime);
}
