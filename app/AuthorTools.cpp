/*
 * Rebuilds a level scene's gather lists offline. The scene is loaded into a world of its own, each
 * Level_Base found refills its lists, and the result is written out, with progress and errors
 * going to the given stream.
 */
#include "app/AuthorTools.h"

#include <ostream>

#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneWriter.h"
#include "game/core/LevelCheck.h"
#include "game/level/Level_Base.h"

namespace app {

int rebuildGatherLists(bh::Context& context, const std::string& scene, const std::string& outFile,
                       std::ostream& out) {
    bh::World world(context);
    auto loaded = bh::SceneLoader::load(world, scene);
    if (!loaded) {
        out << loaded.error() << "\n";
        return 1;
    }
    auto roots = componentsInScene<Level_Base>(**loaded);
    // A scene without a level root counts as an error, so nothing is written for it.
    if (roots.empty()) {
        out << scene << ": no Level_Base in the scene\n";
        return 1;
    }
    for (Level_Base* level : roots) {
        level->AddGatherAbleItemsToList();
        level->Add_Actual_GatherAbleToList();
        out << scene << ": " << level->All_Objs_GatherAble.size() << " gather-able copies, "
            << level->Actual_GatherAble_Objs.size() << " real objects\n";
    }
    // Reached only after every root has been rebuilt; earlier failures leave outFile untouched.
    auto saved = bh::SceneWriter::save(**loaded, outFile);
    if (!saved) {
        out << saved.error() << "\n";
        return 1;
    }
    out << "wrote " << outFile << "\n";
    return 0;
}

}  // namespace app
