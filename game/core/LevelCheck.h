#pragma once
// Level-data rules that --check-scenes runs over every scene of the build list. Each subsystem
// registers its own rules beside its classes with BH_LEVEL_CHECK.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace bh {
class Object;
class Scene;
class World;
}  // namespace bh

class LevelCheckReport {
  public:
    explicit LevelCheckReport(std::string file) : file_(std::move(file)) {}
    /// Records one level-data error on `obj`'s component `component`, field `field`.
    void error(const bh::Object& obj, std::string_view component, std::string_view field,
               const std::string& message);
    void error(const std::string& line) { lines_.push_back(file_ + ": " + line); }
    const std::vector<std::string>& lines() const { return lines_; }
    const std::string& file() const { return file_; }

  private:
    std::string file_;
    std::vector<std::string> lines_;
};

class LevelChecks {
  public:
    using Check = void (*)(bh::World&, bh::Scene&, LevelCheckReport&);
    static int add(const char* name, Check check);
    static void run(bh::World& world, bh::Scene& scene, LevelCheckReport& report);

  private:
    struct Entry {
        const char* name;
        Check check;
    };
    static std::vector<Entry>& entries();
};

/// The path of an object inside its scene, without the scene name.
std::string objectPathInScene(const bh::Object& obj);

/// Every component of type T in `scene`, active or not, in hierarchy order.
template <class T>
std::vector<T*> componentsInScene(bh::Scene& scene) {
    std::vector<T*> out;
    for (bh::Object* root : scene.roots()) root->getComponentsInChildren(out, true);
    return out;
}

#define BH_LEVEL_CHECK_CAT2(a, b) a##b
#define BH_LEVEL_CHECK_CAT(a, b) BH_LEVEL_CHECK_CAT2(a, b)
#define BH_LEVEL_CHECK(Name)                                                               \
    static void Name(bh::World& world, bh::Scene& scene, LevelCheckReport& report);        \
    [[maybe_unused]] static const int BH_LEVEL_CHECK_CAT(Name, _registered) =              \
        LevelChecks::add(#Name, &Name);                                                    \
    static void Name([[maybe_unused]] bh::World& world, [[maybe_unused]] bh::Scene& scene, \
                     [[maybe_unused]] LevelCheckReport& report)
