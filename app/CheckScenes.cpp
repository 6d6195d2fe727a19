#include "app/CheckScenes.h"

#include <algorithm>
#include <deque>
#include <map>
#include <ostream>

#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneManager.h"
#include "game/core/LevelCheck.h"
#include "game/level/LevelManager.h"
#include "publisher/boot/LoadGameScene.h"
#include "publisher/boot/SceneSwitching.h"

namespace app {

namespace {

/// A scene that one scene loads as it wakes or starts, and where the loader is written.
struct StartLoad {
    std::string from;
    std::string to;
    std::string place;  // "<file>: object "...", component "...", field "...""
};

std::string placeOf(const std::string& file, const bh::Object& obj, std::string_view component,
                    std::string_view field) {
    std::string p = file + ": object \"" + objectPathInScene(obj) + "\", component \"" +
                    std::string(component) + "\"";
    if (!field.empty()) p += ", field \"" + std::string(field) + "\"";
    return p;
}

/// The loads a scene starts by itself: the boot loader's build index, and every level the
/// level loader may pick. Only components that wake count (active and enabled).
void collectStartLoads(bh::Scene& scene, const std::string& file,
                       const std::vector<std::string>& buildList, std::vector<StartLoad>& loads,
                       LevelCheckReport& report) {
    auto wakes = [](const bh::Component& c) {
        return c.enabled() && c.object().activeInHierarchy();
    };
    for (LoadGameScene* l : componentsInScene<LoadGameScene>(scene)) {
        if (!wakes(*l)) continue;
        if (l->sceneIndex < 0 || l->sceneIndex >= static_cast<int>(buildList.size())) {
            report.error(l->object(), "LoadGameScene", "sceneIndex",
                         "no scene at build index " + std::to_string(l->sceneIndex) +
                             " (the build has " + std::to_string(buildList.size()) + ")");
            continue;
        }
        loads.push_back({scene.name(), buildList[static_cast<size_t>(l->sceneIndex)],
                         placeOf(file, l->object(), "LoadGameScene", "sceneIndex")});
    }
    // The boot switch opens the scene after its own in the build list.
    for (QL::SceneSwitching* sw : componentsInScene<QL::SceneSwitching>(scene)) {
        if (!wakes(*sw)) continue;
        const int next = scene.buildIndex() + 1;
        if (scene.buildIndex() < 0 || next >= static_cast<int>(buildList.size())) {
            report.error(sw->object(), "QL.SceneSwitching", "",
                         "no scene after build index " + std::to_string(scene.buildIndex()) +
                             " to switch to (the build has " + std::to_string(buildList.size()) +
                             ")");
            continue;
        }
        loads.push_back({scene.name(), buildList[static_cast<size_t>(next)],
                         placeOf(file, sw->object(), "QL.SceneSwitching", "")});
    }
    for (ostra::LevelManager* m : componentsInScene<ostra::LevelManager>(scene)) {
        if (!wakes(*m)) continue;
        for (int n = 1; n <= ostra::LevelManager::kLevelCount; ++n)
            loads.push_back({scene.name(), ostra::LevelManager::levelSceneName(n),
                             placeOf(file, m->object(), "ostra.LevelManager", "")});
    }
}

/// The scenes from `from` to `to` along the start loads ({from, ..., to}), or empty.
std::vector<std::string> pathBetween(const std::vector<StartLoad>& loads, const std::string& from,
                                     const std::string& to) {
    std::map<std::string, std::string> cameFrom{{from, ""}};
    std::deque<std::string> queue{from};
    while (!queue.empty()) {
        std::string at = queue.front();
        queue.pop_front();
        if (at == to) {
            std::vector<std::string> path;
            for (std::string s = to; !s.empty(); s = cameFrom[s]) path.push_back(s);
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (const StartLoad& l : loads)
            if (l.from == at && cameFrom.emplace(l.to, at).second) queue.push_back(l.to);
    }
    return {};
}

}  // namespace

int checkScenes(bh::Context& context, std::ostream& out) {
    int errors = 0;
    auto fail = [&](const std::string& line) {
        out << line << "\n";
        ++errors;
    };
    // The build list by the rules the start of a run applies.
    std::vector<std::string> scenes;
    {
        bh::World probe(context);
        auto& manager = probe.system<bh::SceneManager>();
        const std::string listFile =
            context.assets().displayPath(bh::SceneManager::buildListPath(context.assets()));
        if (!manager.buildListError().empty())
            fail(manager.buildListError());
        else if (std::string p = ostra::LevelManager::buildListProblem(manager.buildList());
                 !p.empty())
            fail(listFile + ": " + p);
        scenes = manager.buildList();
    }
    std::vector<StartLoad> loads;
    for (size_t i = 0; i < scenes.size(); ++i) {
        // Each scene in a world of its own: scenes that open others when they start are
        // checked as they are written, not with what they would load.
        bh::World world(context);
        std::string file = context.assets().displayPath(context.assets().scenePath(scenes[i]));
        auto loaded = bh::SceneLoader::load(world, scenes[i], static_cast<int>(i));
        if (!loaded) {
            fail(loaded.error());
            continue;
        }
        LevelCheckReport report(file);
        LevelChecks::run(world, **loaded, report);
        collectStartLoads(**loaded, file, scenes, loads, report);
        for (const std::string& line : report.lines()) fail(line);
    }
    // A loader whose scene comes back to its own scene through the loads of the others: the
    // run time refuses that load as a cycle.
    for (const StartLoad& l : loads) {
        std::vector<std::string> back = pathBetween(loads, l.to, l.from);
        if (back.empty()) continue;
        std::string chain = l.from;
        for (const std::string& s : back) chain += " -> " + s;
        fail(l.place + ": load cycle refused: " + chain +
             " (each scene loads the next as it wakes or starts)");
    }
    out << (errors == 0 ? "check-scenes: " + std::to_string(scenes.size()) + " scenes, no errors"
                        : "check-scenes: " + std::to_string(errors) + " error(s)")
        << "\n";
    return errors == 0 ? 0 : 1;
}

}  // namespace app
