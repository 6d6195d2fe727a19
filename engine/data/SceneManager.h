#pragma once
// Scene loading by name or build index, replacing (Single) or on top (Additive), synchronous or
// asynchronous, and unloading. A world system: world.system<bh::SceneManager>().
//
// The build list (assets/scenes/build-list.json) gives the build indices: the boot scene 0, the
// game scene 1, then Level_01 to Level_05. A Single load unloads every loaded scene except the
// persistent one (objects marked with World::dontDestroyOnLoad survive) before the new scene's
// Awake. An asynchronous Single load destroys the replaced scenes' objects then (at the start of
// a frame); a synchronous one marks them for destruction at the end of the frame (so a
// component may load a scene that replaces its own): during the new scene's Awake they are
// destroy-pending and no longer in any loaded scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Result.h"
#include "engine/data/SceneOperation.h"

namespace bh {

enum class LoadMode { Single, Additive };

class SceneManager : public WorldSystem {
  public:
    using LoadedCallback = std::function<void(Scene&, LoadMode)>;
    using UnloadedCallback = std::function<void(const std::string& sceneName)>;

    explicit SceneManager(World& world);

    // The build list.
    const std::vector<std::string>& buildList() const { return buildList_; }
    void setBuildList(std::vector<std::string> scenes) { buildList_ = std::move(scenes); }
    /// Reads a JSON list of scene names; on failure the list is left as it was.
    Result<void> loadBuildList(const std::string& path);
    /// The index of `name` in the build list, or -1.
    int buildIndexOf(std::string_view name) const;
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }

    /// Loads at once. Runs the scene's Awake/OnEnable, then the sceneLoaded callbacks.
    Result<Scene*> loadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    Result<Scene*> loadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    /// Loads at the start of a later frame (the Input phase of the next frame at the earliest).
    std::shared_ptr<SceneOperation> loadSceneAsync(std::string_view name,
                                                   LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneOperation> loadSceneAsync(int buildIndex,
                                                   LoadMode mode = LoadMode::Single);

    /// Unloads the first loaded scene of that name; its objects go at the end of the frame.
    /// False when no such scene is loaded (the persistent scene is never unloaded).
    bool unloadScene(std::string_view name);
    bool unloadScene(int buildIndex);
    bool unloadScene(Scene& scene);
    std::shared_ptr<SceneOperation> unloadSceneAsync(std::string_view name);
    std::shared_ptr<SceneOperation> unloadSceneAsync(int buildIndex);

    Scene* getSceneByName(std::string_view name) const;
    Scene* getSceneByBuildIndex(int buildIndex) const;
    Scene& activeScene() { return world_.activeScene(); }
    void setActiveScene(Scene& scene) { world_.setActiveScene(scene); }
    /// Loaded scenes, the persistent one not counted.
    int sceneCount() const;

    /// Called after a scene's objects are awake and enabled, before their Start.
    int addSceneLoaded(LoadedCallback fn);
    void removeSceneLoaded(int id);
    int addSceneUnloaded(UnloadedCallback fn);
    void removeSceneUnloaded(int id);

    /// Operations still waiting for their frame.
    size_t pendingOperations() const { return pending_.size(); }

  private:
    struct Pending {
        std::shared_ptr<SceneOperation> op;
        std::string name;
        int buildIndex;
        LoadMode mode;
        bool unload;
        int64_t requestedFrame;
    };
    void runPending();
    void complete(SceneOperation& op);
    Result<Scene*> load(const std::string& name, int buildIndex, LoadMode mode,
                        bool destroyNow = false);

    World& world_;
    std::vector<std::string> buildList_;
    std::vector<Pending> pending_;
    std::vector<std::pair<int, LoadedCallback>> loaded_;
    std::vector<std::pair<int, UnloadedCallback>> unloaded_;
    int nextCallbackId_ = 1;
};

}  // namespace bh
