#include "engine/data/SceneManager.h"

#include <algorithm>

#include "engine/data/Assets.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"

namespace bh {

namespace {
// Scene operations run first in the frame, before input handlers read the new scene.
constexpr int kHookOrder = -1000;

const std::vector<std::string>& defaultBuildList() {
    static const std::vector<std::string> list = {"Boot",     "Game",     "Level_01", "Level_02",
                                                  "Level_03", "Level_04", "Level_05"};
    return list;
}
}  // namespace

SceneManager::SceneManager(World& world) : world_(world), buildList_(defaultBuildList()) {
    std::string path = world_.context().assets().root() + "/scenes/build-list.json";
    if (auto r = loadBuildList(path); !r)
        Log::warning(r.error() + "; using the default build list");
    world_.addHook(Phase::Input, kHookOrder, [this] { runPending(); });
}

Result<void> SceneManager::loadBuildList(const std::string& path) {
    std::string shown = world_.context().assets().displayPath(path);
    auto text = json::readFile(path);
    if (!text) return Error{text.error()};
    auto doc = json::parse(*text);
    if (!doc) return Error{shown + ": bad JSON at " + doc.error()};
    if (!doc->is_array()) return Error{shown + ": expected a list of scene names"};
    std::vector<std::string> list;
    for (const Json& e : *doc) {
        if (!e.is_string() || e.get_ref<const std::string&>().empty())
            return Error{shown + ": expected scene names, got " + json::describe(e)};
        list.push_back(e.get<std::string>());
    }
    buildList_ = std::move(list);
    return {};
}

int SceneManager::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

Result<Scene*> SceneManager::load(const std::string& name, int buildIndex, LoadMode mode,
                                  bool destroyNow) {
    Scene* previousActive = &world_.activeScene();
    // The new scene is built before anything is unloaded, so a scene that fails to load leaves
    // the world as it was. The replaced scenes go before the new scene's Awake: their objects
    // are destroyed then and there at the start of a frame (asynchronous loads), or marked for
    // destruction at the end of the frame (synchronous loads, whose caller may be one of them).
    std::vector<std::string> replaced;
    auto replace = [&](Scene& fresh) {
        if (mode != LoadMode::Single) return;
        std::vector<Scene*> old;
        for (size_t i = 1; i < world_.sceneCount(); ++i)
            if (world_.sceneAt(i) != &fresh) old.push_back(world_.sceneAt(i));
        for (Scene* s : old) {
            replaced.push_back(s->name());
            world_.unloadScene(*s);
        }
        if (destroyNow) world_.flushDestroyed();
        world_.setActiveScene(fresh);
    };
    auto made = SceneLoader::load(world_, name, buildIndex, replace);
    if (!made) return made;
    Scene* scene = *made;
    for (const std::string& oldName : replaced)
        for (auto& [id, fn] : std::vector(unloaded_)) fn(oldName);
    if (mode == LoadMode::Additive) {
        // An additive load leaves the active scene alone (unless only the persistent one was).
        if (previousActive != &world_.persistentScene() &&
            world_.findScene(previousActive->name()) == previousActive)
            world_.setActiveScene(*previousActive);
        else
            world_.setActiveScene(*scene);
    }
    for (auto& [id, fn] : std::vector(loaded_)) fn(*scene, mode);
    return scene;
}

Result<Scene*> SceneManager::loadScene(std::string_view name, LoadMode mode) {
    return load(std::string(name), buildIndexOf(name), mode);
}

Result<Scene*> SceneManager::loadScene(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings())
        return Error{"no scene at build index " + std::to_string(buildIndex) + " (the build has " +
                     std::to_string(buildList_.size()) + ")"};
    return load(buildList_[buildIndex], buildIndex, mode);
}

std::shared_ptr<SceneOperation> SceneManager::loadSceneAsync(std::string_view name, LoadMode mode) {
    auto op = std::make_shared<SceneOperation>();
    op->sceneName = std::string(name);
    pending_.push_back(
        {op, std::string(name), buildIndexOf(name), mode, false, world_.time().frameCount});
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::loadSceneAsync(int buildIndex, LoadMode mode) {
    auto op = std::make_shared<SceneOperation>();
    bool known = buildIndex >= 0 && buildIndex < sceneCountInBuildSettings();
    op->sceneName = known ? buildList_[buildIndex] : std::string();
    pending_.push_back(
        {op, op->sceneName, known ? buildIndex : -2, mode, false, world_.time().frameCount});
    return op;
}

bool SceneManager::unloadScene(Scene& scene) {
    if (&scene == &world_.persistentScene()) return false;
    for (size_t i = 1; i < world_.sceneCount(); ++i)
        if (world_.sceneAt(i) == &scene) {
            std::string name = scene.name();
            world_.unloadScene(scene);
            for (auto& [id, fn] : std::vector(unloaded_)) fn(name);
            return true;
        }
    return false;
}

bool SceneManager::unloadScene(std::string_view name) {
    Scene* s = getSceneByName(name);
    return s && unloadScene(*s);
}

bool SceneManager::unloadScene(int buildIndex) {
    Scene* s = getSceneByBuildIndex(buildIndex);
    return s && unloadScene(*s);
}

std::shared_ptr<SceneOperation> SceneManager::unloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneOperation>();
    op->sceneName = std::string(name);
    pending_.push_back(
        {op, std::string(name), -1, LoadMode::Single, true, world_.time().frameCount});
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::unloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneOperation>();
    Scene* s = getSceneByBuildIndex(buildIndex);
    op->sceneName = s ? s->name() : std::string();
    pending_.push_back(
        {op, op->sceneName, s ? buildIndex : -2, LoadMode::Single, true, world_.time().frameCount});
    return op;
}

Scene* SceneManager::getSceneByName(std::string_view name) const {
    for (size_t i = 1; i < world_.sceneCount(); ++i)
        if (world_.sceneAt(i)->name() == name) return world_.sceneAt(i);
    return nullptr;
}

Scene* SceneManager::getSceneByBuildIndex(int buildIndex) const {
    if (buildIndex < 0) return nullptr;
    for (size_t i = 1; i < world_.sceneCount(); ++i)
        if (world_.sceneAt(i)->buildIndex() == buildIndex) return world_.sceneAt(i);
    return nullptr;
}

int SceneManager::sceneCount() const {
    return static_cast<int>(world_.sceneCount()) - 1;
}

int SceneManager::addSceneLoaded(LoadedCallback fn) {
    loaded_.emplace_back(nextCallbackId_, std::move(fn));
    return nextCallbackId_++;
}

void SceneManager::removeSceneLoaded(int id) {
    std::erase_if(loaded_, [id](auto& p) { return p.first == id; });
}

int SceneManager::addSceneUnloaded(UnloadedCallback fn) {
    unloaded_.emplace_back(nextCallbackId_, std::move(fn));
    return nextCallbackId_++;
}

void SceneManager::removeSceneUnloaded(int id) {
    std::erase_if(unloaded_, [id](auto& p) { return p.first == id; });
}

void SceneManager::complete(SceneOperation& op) {
    op.isDone = true;
    op.progress = 1;
    if (!op.error.empty()) Log::warning(op.error);
    if (op.onComplete) op.onComplete(op);
}

void SceneManager::runPending() {
    if (pending_.empty()) return;
    const int64_t frame = world_.time().frameCount;
    // Operations asked for during this frame wait for the next; callbacks may ask for more.
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (auto& p : pending_) (p.requestedFrame < frame ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    for (auto& p : due) {
        SceneOperation& op = *p.op;
        if (p.unload) {
            bool done = p.buildIndex == -2 ? false : unloadScene(p.name);
            if (!done) op.error = "cannot unload scene \"" + p.name + "\": it is not loaded";
        } else if (p.buildIndex == -2) {
            op.error = "no scene at that build index";
        } else {
            auto r = load(p.name, p.buildIndex, p.mode, true);
            if (r)
                op.scene = *r;
            else
                op.error = r.error();
        }
        complete(op);
    }
}

}  // namespace bh
