#include "app/CheckScenes.h"

#include <ostream>

#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneManager.h"
#include "game/core/LevelCheck.h"

namespace app {

int checkScenes(bh::Context& context, std::ostream& out) {
    std::vector<std::string> scenes;
    {
        bh::World probe(context);
        scenes = probe.system<bh::SceneManager>().buildList();
    }
    int errors = 0;
    for (size_t i = 0; i < scenes.size(); ++i) {
        // Each scene in a world of its own: scenes that open others when they start are
        // checked as they are written, not with what they would load.
        bh::World world(context);
        std::string file = context.assets().displayPath(context.assets().scenePath(scenes[i]));
        auto loaded = bh::SceneLoader::load(world, scenes[i], static_cast<int>(i));
        if (!loaded) {
            out << loaded.error() << "\n";
            ++errors;
            continue;
        }
        LevelCheckReport report(file);
        LevelChecks::run(world, **loaded, report);
        for (const std::string& line : report.lines()) out << line << "\n";
        errors += static_cast<int>(report.lines().size());
    }
    out << (errors == 0 ? "check-scenes: " + std::to_string(scenes.size()) + " scenes, no errors"
                        : "check-scenes: " + std::to_string(errors) + " error(s)")
        << "\n";
    return errors == 0 ? 0 : 1;
}

}  // namespace app
