/*
 * Carries out scene loads and unloads asked for by name or build index, at once or queued. Both
 * kinds of load end in load(), which has SceneLoader build the new scene and replaces the old ones
 * in the hook that runs just before it wakes. Queued requests wait in pending_ until runPending
 * takes them in the Input phase of a later frame. The stack building_ and each scene's loadOrigin
 * record which scenes led to a load, and chainFor reads them to refuse cycles. Searches of the
 * world's scenes start at index 1, because index 0 is the persistent scene.
 */
#include "engine/data/SceneManager.h"

#include <algorithm>
#include <set>

#include "engine/core/Component.h"
#include "engine/data/Assets.h"
#include "engine/data/LoadLimits.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"

namespace bh {

namespace {
// Scene operations run first in the frame, before input handlers read the new scene.
constexpr int kHookOrder = -1000;

// Each earlier name brings its own arrow, so {"Boot", "Game"} with last "Boot" gives "Boot -> Game
// -> Boot", and an empty list gives just `last`.
std::string joined(const std::vector<std::string>& names, const std::string& last) {
    std::string out;
    for (const std::string& n : names) out += n + " -> ";
    return out + last;
}
}  // namespace

std::string SceneManager::buildListPath(Assets& assets) {
    return assets.root() + "/scenes/build-list.json";
}

// A bad build list does not stop construction: the reason is kept for buildListError(), and loads
// by name still work, with build index -1.
SceneManager::SceneManager(World& world) : world_(world) {
    if (auto r = loadBuildList(buildListPath(world_.context().assets())); !r)
        buildListError_ = r.error();
    world_.addHook(Phase::Input, kHookOrder, [this] { runPending(); });
}

Result<void> SceneManager::loadBuildList(const std::string& path) {
    std::string shown = world_.context().assets().displayPath(path);
    auto text = json::readFile(path, LoadLimits::kBuildListBytes);
    if (!text) return Error{shown + ": " + text.error()};
    json::ParseFailure failure;
    auto doc = json::parse(*text, &failure);
    if (!doc) {
        // An empty path means the text itself is not JSON; otherwise the path starts with the list
        // entry whose value was refused.
        if (failure.path.empty()) return Error{shown + ": bad JSON at " + doc.error()};
        // A value refused while parsing: the entry, then where it is.
        size_t colon = failure.message.find(": ");
        return Error{shown + ": entry " + failure.path.front() + ": " +
                     failure.message.substr(colon + 2) + " (" + failure.message.substr(0, colon) +
                     ")"};
    }
    if (!doc->is_array())
        return Error{shown + ": expected a list of scene names, got " + json::describe(*doc)};
    if (doc->empty()) return Error{shown + ": the build list is empty"};
    // Filled aside and moved into buildList_ only after the last entry has passed, so an error
    // return halfway cannot leave a partial list.
    std::vector<std::string> list;
    std::set<std::string> seen;
    for (size_t i = 0; i < doc->size(); ++i) {
        const Json& e = (*doc)[i];
        std::string entry = shown + ": entry " + std::to_string(i) + ": ";
        if (!e.is_string()) return Error{entry + "expected a scene name, got " + json::describe(e)};
        const std::string& name = e.get_ref<const std::string&>();
        if (!Assets::isAssetName(name))
            return Error{entry + json::describe(e) + " is not a scene name"};
        // A repeated name would make its later index unreachable by name, since buildIndexOf stops
        // at the first match.
        if (!seen.insert(name).second) return Error{entry + json::describe(e) + " is listed twice"};
        list.push_back(name);
    }
    buildList_ = std::move(list);
    return {};
}

int SceneManager::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

Result<std::vector<std::string>> SceneManager::chainFor(const std::string& name) const {
    // The scene whose code asks: the one being built (its Awake or OnEnable is running), else
    // the one whose Start is running. Its chain counts while its first Starts can still run
    // within the frame: loaded in this frame, or in the last one (its Starts come in this one).
    std::vector<std::string> chain;
    // An entry of building_ already ends with the scene itself, while loadOrigin.chain holds only
    // the scenes before it, so the name is appended in the second case alone. If Boot's Start
    // loads Game, Game's chain is {Boot}; while Game wakes, its entry is {Boot, Game}, and a
    // request for Boot is refused.
    if (!building_.empty()) {
        chain = building_.back().chain;
    } else if (Component* c = world_.runningStart()) {
        const Scene* from = c->object().scene();
        // A scene loaded in frame 10 passes this test in frames 10 and 11. From frame 12 on its
        // chain no longer counts, so a Start that runs later may go back to an earlier scene.
        if (from && from->loadOrigin.frame >= 0 &&
            from->loadOrigin.frame >= world_.time().frameCount - 1) {
            chain = from->loadOrigin.chain;
            chain.push_back(from->name());
        }
    }
    if (std::find(chain.begin(), chain.end(), name) != chain.end())
        return Error{"load cycle refused: " + joined(chain, name) +
                     " (each scene loads the next as it wakes or starts)"};
    return chain;
}

// The order is build, check, replace, wake, unloaded callbacks, choice of the active scene for
// Additive, loaded callbacks. An error from the loader returns before any callback runs.
Result<Scene*> SceneManager::load(const std::string& name, int buildIndex, LoadMode mode,
                                  bool destroyNow, std::vector<std::string> chain,
                                  const SceneCheck& check) {
    Scene* previousActive = &world_.activeScene();
    // The new scene is built before anything is unloaded, so a scene that fails to load leaves
    // the world as it was. The replaced scenes go before the new scene's Awake: their objects
    // are destroyed then and there at the start of a frame (asynchronous loads), or marked for
    // destruction at the end of the frame (synchronous loads, whose caller may be one of them).
    std::vector<std::string> replaced;
    // Popped however the load ends, a hook that throws included.
    struct Building {
        std::vector<Scene::LoadOrigin>& stack;
        // Stays false when the load fails before its entry is pushed; popping then would remove
        // the entry of an outer load that is still waking its scene.
        bool pushed = false;
        ~Building() {
            if (pushed) stack.pop_back();
        }
    } building{building_};
    auto replace = [&](Scene& fresh) -> Result<void> {
        // The check comes before anything is recorded or unloaded, so its error leaves the old
        // scenes in place.
        if (check)
            if (Result<void> r = check(fresh); !r) return r;
        fresh.loadOrigin = {world_.time().frameCount, std::move(chain)};
        // Kept by value: a load inside the scene's Awake may replace and free the scene.
        building_.push_back(fresh.loadOrigin);
        building_.back().chain.push_back(fresh.name());
        building.pushed = true;
        if (mode != LoadMode::Single) return {};
        // Gathered first, because unloading while walking the world's list by index could skip
        // scenes. The new scene is excluded by address, not by name, so a scene can be reloaded
        // over itself.
        std::vector<Scene*> old;
        for (size_t i = 1; i < world_.sceneCount(); ++i)
            if (world_.sceneAt(i) != &fresh) old.push_back(world_.sceneAt(i));
        for (Scene* s : old) {
            // The name is copied now because the unloaded callbacks run later, when the scene may
            // be gone.
            replaced.push_back(s->name());
            world_.unloadScene(*s);
        }
        if (destroyNow) world_.flushDestroyed();
        // Set before Awake, so that templates the new scene instantiates there without naming a
        // parent or scene land in it and not in a replaced one.
        world_.setActiveScene(fresh);
        return {};
    };
    auto made = SceneLoader::load(world_, name, buildIndex, replace);
    if (!made) return made;
    Scene* scene = *made;
    // Loops over a copy, since a callback may add or remove callbacks or load another scene. One
    // removed during the pass is still called this time, and one added waits for the next event.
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
    return loadScene(name, mode, SceneCheck{});
}

Result<Scene*> SceneManager::loadScene(std::string_view name, LoadMode mode,
                                       const SceneCheck& check) {
    std::string n(name);
    auto chain = chainFor(n);
    if (!chain) return Error{chain.error()};
    return load(n, buildIndexOf(name), mode, false, std::move(*chain), check);
}

Result<Scene*> SceneManager::loadScene(int buildIndex, LoadMode mode) {
    // Checked before buildList_ is indexed: a list of 7 takes 0 to 6, and an empty list refuses
    // every index.
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings())
        return Error{"no scene at build index " + std::to_string(buildIndex) + " (the build has " +
                     std::to_string(buildList_.size()) + ")"};
    auto chain = chainFor(buildList_[buildIndex]);
    if (!chain) return Error{chain.error()};
    return load(buildList_[buildIndex], buildIndex, mode, false, std::move(*chain));
}

std::shared_ptr<SceneOperation> SceneManager::loadSceneAsync(std::string_view name, LoadMode mode) {
    auto op = std::make_shared<SceneOperation>();
    op->sceneName = std::string(name);
    // The chain is worked out now, while the asking Awake or Start is still running; when
    // runPending gets to it, chainFor could no longer tell who asked. A cycle error is stored with
    // the request and ends up in op->error.
    pending_.push_back({op, std::string(name), buildIndexOf(name), mode, false,
                        world_.time().frameCount, chainFor(std::string(name))});
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::loadSceneAsync(int buildIndex, LoadMode mode) {
    auto op = std::make_shared<SceneOperation>();
    bool known = buildIndex >= 0 && buildIndex < sceneCountInBuildSettings();
    op->sceneName = known ? buildList_[buildIndex] : std::string();
    // Index -2 marks a request that cannot succeed. It differs from -1, which a scene loaded by
    // name has when it is not in the build list. The request is queued all the same, so the caller
    // gets its failure through the operation like any other.
    pending_.push_back({op, op->sceneName, known ? buildIndex : -2, mode, false,
                        world_.time().frameCount,
                        known ? chainFor(op->sceneName) : std::vector<std::string>{}});
    return op;
}

bool SceneManager::unloadScene(Scene& scene) {
    if (&scene == &world_.persistentScene()) return false;
    // Matched by address, because Additive loads can bring in several scenes of the same name.
    for (size_t i = 1; i < world_.sceneCount(); ++i)
        if (world_.sceneAt(i) == &scene) {
            // Copied before the unload, since the callbacks need the name afterwards.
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
    // The name is looked up when the operation runs, so a scene loaded in the meantime is found
    // too. The mode and the empty chain are not used for unloads.
    pending_.push_back({op, std::string(name), -1, LoadMode::Single, true, world_.time().frameCount,
                        std::vector<std::string>{}});
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::unloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneOperation>();
    Scene* s = getSceneByBuildIndex(buildIndex);
    op->sceneName = s ? s->name() : std::string();
    // The index is turned into a name at once, and the later unload goes by that name. If no scene
    // has the index now, the operation fails even if one is loaded before it runs.
    pending_.push_back({op, op->sceneName, s ? buildIndex : -2, LoadMode::Single, true,
                        world_.time().frameCount, std::vector<std::string>{}});
    return op;
}

Scene* SceneManager::getSceneByName(std::string_view name) const {
    for (size_t i = 1; i < world_.sceneCount(); ++i)
        if (world_.sceneAt(i)->name() == name) return world_.sceneAt(i);
    return nullptr;
}

Scene* SceneManager::getSceneByBuildIndex(int buildIndex) const {
    // Scenes outside the build list carry index -1, so without this test a search for -1 would
    // return one of them.
    if (buildIndex < 0) return nullptr;
    for (size_t i = 1; i < world_.sceneCount(); ++i)
        if (world_.sceneAt(i)->buildIndex() == buildIndex) return world_.sceneAt(i);
    return nullptr;
}

int SceneManager::sceneCount() const {
    return static_cast<int>(world_.sceneCount()) - 1;
}

// Both callback lists draw ids from one counter that starts at 1, so an id belongs to one list
// only, and passing it to the other remove method does nothing.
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

// The state is final before onComplete runs, so the callback can read the result. Failed
// operations also reach progress 1; only `error` tells them apart.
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
    // A request made in frame 10 is due from frame 11. Both lists keep the order of asking, so an
    // unload queued before a load also runs before it.
    std::vector<Pending> later;
    for (auto& p : pending_) (p.requestedFrame < frame ? due : later).push_back(std::move(p));
    // Put back before any operation runs: callbacks then append to pending_ without disturbing the
    // loop over `due`, and their requests are not lost.
    pending_ = std::move(later);
    for (auto& p : due) {
        SceneOperation& op = *p.op;
        if (p.unload) {
            bool done = p.buildIndex == -2 ? false : unloadScene(p.name);
            if (!done) op.error = "cannot unload scene \"" + p.name + "\": it is not loaded";
        } else if (p.buildIndex == -2) {
            op.error = "no scene at that build index";
        } else if (!p.chain) {
            op.error = p.chain.error();
        } else {
            // Old objects can be destroyed at once here, since this runs from the frame's first
            // hooks and not from a component's own code.
            auto r = load(p.name, p.buildIndex, p.mode, true, std::move(*p.chain));
            if (r)
                op.scene = *r;
            else
                op.error = r.error();
        }
        complete(op);
    }
}

}  // namespace bh
