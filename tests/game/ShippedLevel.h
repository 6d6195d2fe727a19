#pragma once
// A shipped level loaded as `--check-scenes` loads it (log off, no preference store open), for
// the level-data rule tests: break one thing in it, then read what the checker reports.
#include <string>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/LevelCheck.h"

namespace bhtest {

/// The checker's report on `scene` as read from `file`, one line a finding ("" when clean).
inline std::string levelCheckText(bh::World& w, bh::Scene& scene, const std::string& file) {
    LevelCheckReport r(file);
    LevelChecks::run(w, scene, r);
    std::string all;
    for (const std::string& l : r.lines()) all += l + "\n";
    return all;
}

struct ShippedLevel {
    bh::World w;
    bh::Scene* scene = nullptr;
    std::string name;

    /// The level on a context of its own.
    explicit ShippedLevel(const std::string& level, int buildIndex = 3) : name(level) {
        load(buildIndex);
    }
    struct OnCurrentContext {};
    /// The level on the test's current context, which a check comparing levels shares.
    ShippedLevel(const std::string& level, OnCurrentContext)
        : w(bh::Context::current()), name(level) {
        load(3);
    }
    ~ShippedLevel() { bh::Log::setLevel(bh::LogLevel::Error); }
    ShippedLevel(const ShippedLevel&) = delete;
    ShippedLevel& operator=(const ShippedLevel&) = delete;

    /// The object at `path` under the level's root ("" for the root).
    bh::Object& object(const std::string& path) {
        return *w.findByPath(name + "/Level" + (path.empty() ? "" : "/" + path));
    }
    template <class T>
    T& at(const std::string& path) {
        return *object(path).getComponent<T>();
    }
    /// The scene's first component of type T.
    template <class T>
    T& one() {
        return *componentsInScene<T>(*scene).front();
    }
    std::string report() { return levelCheckText(w, *scene, name + ".scene.json"); }

  private:
    void load(int buildIndex) {
        bh::PlayerPrefs::close();
        bh::Log::setLevel(bh::LogLevel::Off);
        auto r = bh::SceneLoader::load(w, name, buildIndex);
        if (r) scene = *r;
    }
};

}  // namespace bhtest
