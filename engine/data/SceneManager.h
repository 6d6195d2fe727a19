#pragma once
// Scene loading by name or build index, replacing (Single) or on top (Additive), synchronous or
// asynchronous, and unloading. A world system: world.system<bh::SceneManager>().
//
// The build list (assets/scenes/build-list.json) gives the build indices: the boot scene 0, the
// game scene 1, then Level_01 to Level_05. A build list that cannot be read, or that is not a
// non-empty list of distinct scene names, leaves the list empty and says why in
// buildListError(). A Single load unloads every loaded scene except the
// persistent one (objects marked with World::dontDestroyOnLoad survive) before the new scene's
// Awake. An asynchronous Single load destroys the replaced scenes' objects then (at the start of
// a frame); a synchronous one marks them for destruction at the end of the frame (so a
// component may load a scene that replaces its own): during the new scene's Awake they are
// destroy-pending and no longer in any loaded scene.
//
// A load cycle is refused with an error: a scene that, as it wakes or starts, loads a scene
// that led to it in the same way (a boot scene loading itself, a game scene whose level loads
// the game scene) would otherwise never end its frame. The error reads
// "load cycle refused: Boot -> Game -> Boot (each scene loads the next as it wakes or starts)".
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Assets.h"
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
    /// Reads a JSON list of scene names (a regular file of at most LoadLimits::kBuildListBytes);
    /// on failure the list is left as it was. The list must not be empty, and each entry is a
    /// scene name (Assets::isAssetName) listed once.
    Result<void> loadBuildList(const std::string& path);
    /// "<assets>/scenes/build-list.json", the list a new manager reads.
    static std::string buildListPath(Assets& assets);
    /// Why the assets folder's build list could not be read when the manager was made, or "".
    const std::string& buildListError() const { return buildListError_; }
    /// The index of `name` in the build list, or -1.
    int buildIndexOf(std::string_view name) const;
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }

    /// Loads at once. Runs the scene's Awake/OnEnable, then the sceneLoaded callbacks.
    Result<Scene*> loadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    Result<Scene*> loadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    /// Runs on the built scene before it wakes (before a Single load replaces anything); an
    /// error refuses the load as a broken file would.
    using SceneCheck = std::function<Result<void>(Scene&)>;
    Result<Scene*> loadScene(std::string_view name, LoadMode mode, const SceneCheck& check);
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
        Result<std::vector<std::string>> chain;
    };
    void runPending();
    void complete(SceneOperation& op);
    /// The scenes that lead to a load of `name` asked for now, or the load cycle error.
    Result<std::vector<std::string>> chainFor(const std::string& name) const;
    Result<Scene*> load(const std::string& name, int buildIndex, LoadMode mode, bool destroyNow,
                        std::vector<std::string> chain, const SceneCheck& check = {});

    World& world_;
    std::vector<std::string> buildList_;
    std::string buildListError_;
    // Scenes whose Awake/OnEnable is running, innermost last: each one's chain, itself included.
    std::vector<Scene::LoadOrigin> building_;
    std::vector<Pending> pending_;
    std::vector<std::pair<int, LoadedCallback>> loaded_;
    std::vector<std::pair<int, UnloadedCallback>> unloaded_;
    int nextCallbackId_ = 1;
};

}  // namespace bh
