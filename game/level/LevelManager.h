#pragma once
// The level loader of the game scene: picks the level from the saved index and loads its scene
// additively each time the game scene opens.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/core/Helper_Systems_Singleton.h"

class Level_Base;
namespace bh {
class Scene;
}

namespace ostra {

class LevelManager : public Helper_Systems::Singleton<LevelManager> {
    BH_COMPONENT_NAMED(LevelManager, "ostra.LevelManager")
  public:
    static constexpr int kLevelCount = 5;

    std::string LevelPref = "LevelPref";
    std::string TotalLevelPlayed_Pref = "TotalLevelPlayedLevelPref";
    std::string Levels_RootFolder, currentLevel_Path;
    bool isTesting = true;
    int Testlevel_ID = 1;
    /// 0-based index of the level being played.
    static inline int currentlevel_ID = 0;
    static inline int TotalLevels_PlayedByUserSoFar = 0;
    bh::Ref<Level_Base> currentLevel;
    bool oneTime = true;

    void OnEnable() override;
    void Start() override { oneTime = true; }

    int get_LevelPref();
    void set_levelPref(int currentLevel);
    void InceraseLevel();
    void DecreaseLevel();
    void Reset_LevelPrefs();
    void LoadAdditiveScene(const std::string& level_name);

    /// The scene name of a 1-based level number: "Level_01" for 1.
    static std::string levelSceneName(int number);
    /// The scene that holds the level loader; the rest of the game reopens it as build index 1.
    static constexpr const char* kGameSceneName = "Game";
    /// Why the build list cannot run the game, or "": the boot scene comes first and the game
    /// scene directly follows it. --check-scenes and the start of a run apply the same rule.
    static std::string buildListProblem(const std::vector<std::string>& buildList);
    /// Why a level scene cannot be played, or "": it needs a Level_Base and a ReferenceManager.
    /// A level load that breaks it is refused before anything of the level wakes, and
    /// --check-scenes reports it for every level scene.
    static std::string levelSceneProblem(bh::Scene& scene);
    /// The name of the level scene last asked for.
    std::string loadedLevelName;
};

}  // namespace ostra
