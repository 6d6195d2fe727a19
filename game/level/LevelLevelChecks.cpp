// Level-data rules of the level root.
#include "game/core/LevelCheck.h"
#include "game/level/GatherAble_ActualObjs.h"
#include "game/level/GatherAble_Obj.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Base.h"
#include "game/progression/UnlockedParameters_Cooker.h"

// Each list is walked to its own length, so a count mismatch does not hide empty entries: with 3
// copies and 2 reals the count error comes first, then every empty slot of both lists is named.
// The check matters because Level_Base skips empty entries silently when it swaps copies for real
// objects.
BH_LEVEL_CHECK(copiesMatchRealObjects) {
    for (auto* level : componentsInScene<Level_Base>(scene)) {
        size_t copies = level->All_Objs_GatherAble.size();
        size_t reals = level->Actual_GatherAble_Objs.size();
        if (copies != reals)
            report.error(level->object(), "Level_Base", "All_Objs_GatherAble",
                         "has " + std::to_string(copies) + " gather-able copies but " +
                             "Actual_GatherAble_Objs has " + std::to_string(reals) +
                             " real objects; they pair up by position");
        for (size_t i = 0; i < copies; ++i)
            if (!level->All_Objs_GatherAble[i])
                report.error(level->object(), "Level_Base", "All_Objs_GatherAble",
                             "entry " + std::to_string(i) + " names no GatherAble_Obj");
        for (size_t i = 0; i < reals; ++i)
            if (!level->Actual_GatherAble_Objs[i])
                report.error(level->object(), "Level_Base", "Actual_GatherAble_Objs",
                             "entry " + std::to_string(i) + " names no GatherAble_ActualObjs");
    }
}

// Just the fully empty list is an error; a list naming some of the cookers passes, and so does a
// scene without cookers. With an empty list Level_Base::get_RandomRecipeFromUnlock can return
// nothing but RawMaterial::None.
BH_LEVEL_CHECK(cookersAreListed) {
    auto cookers = componentsInScene<UnlockedParameters_Cooker>(scene);
    for (auto* level : componentsInScene<Level_Base>(scene))
        if (!cookers.empty() && level->UnlockedParameters.empty())
            report.error(level->object(), "Level_Base", "UnlockedParameters",
                         "is empty although the level has " + std::to_string(cookers.size()) +
                             " cooker areas; orders could not pick a recipe");
}

BH_LEVEL_CHECK(levelScenesHoldTheirRoots) {
    // The rule the level loader applies before a level wakes.
    for (int n = 1; n <= ostra::LevelManager::kLevelCount; ++n)
        if (scene.name() == ostra::LevelManager::levelSceneName(n))
            if (std::string problem = ostra::LevelManager::levelSceneProblem(scene);
                !problem.empty())
                report.error(problem);
}
