#pragma once
// The world: loaded scenes, their objects and components, the clock, the random source and the
// frame loop. A world runs on an engine context (engine/core/Context.h): the application's, or
// one of its own when made without (tests). One world is current at a time (World::current()),
// always a world of the current context.
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace bh {

/// Frame phases that engine facilities hook into, in the order a frame runs them. Component
/// hooks run between them: Start before physics and before Update, FixedUpdate at the start of
/// each physics step, Update before Frame, LateUpdate before Render.
enum class Phase {
    Input,        ///< input devices and the driver
    Physics,      ///< inside each physics step, after FixedUpdate: bodies and triggers
    PhysicsLate,  ///< inside each physics step, after triggers: sequences waiting for a step
    Frame,        ///< after Update: sequences waiting for a frame or for time
    Tween,        ///< after those sequences: tweens
    Render,       ///< after LateUpdate: camera rig and canvas layout, headless too (a front end
                  ///< draws the scene after the frame, from what this phase left)
    EndOfFrame,   ///< sequences waiting for the end of the frame; then deferred destruction
    Count
};

/// A facility that lives with the world (sequences, tweens, physics, ...). It is made on first
/// use through World::system<T>() and told about deactivation and destruction.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void onObjectDeactivated(Object&) {}
    virtual void onComponentDestroyed(Component&) {}
    virtual void onObjectDestroyed(Object&) {}
};

class World {
  public:
    /// A world on a fresh context of its own, made current.
    explicit World(uint64_t seed = 0);
    /// A world on `context`, which must outlive it; both made current.
    explicit World(Context& context, uint64_t seed = 0);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world: the one being run, built or loaded, else the most recently made one
    /// still living (while its context is current).
    static World& current();
    static bool hasCurrent();
    Context& context() const { return *context_; }

    // Scenes.
    Scene& createScene(std::string name, int buildIndex = -1);
    Scene* findScene(std::string_view name) const;
    Scene* sceneAt(size_t i) const { return i < scenes_.size() ? scenes_[i].get() : nullptr; }
    size_t sceneCount() const { return scenes_.size(); }
    /// The scene of objects that survive scene loads.
    Scene& persistentScene() { return *scenes_.front(); }
    /// Removes a scene at once from the loaded list; its objects are destroyed at the end of the
    /// frame (or at once with `immediate`).
    void unloadScene(Scene& scene, bool immediate = false);
    void dontDestroyOnLoad(Object& obj);
    void setActiveScene(Scene& s) { activeScene_ = &s; }
    Scene& activeScene() { return *activeScene_; }

    // Objects.
    /// A new, active, empty object under `parent`, or a root of `scene` (the active scene when
    /// both are null).
    Object& createObject(std::string name, Object* parent = nullptr, Scene* scene = nullptr);
    /// Destroys at the end of the frame.
    void destroy(Object& obj);
    void destroy(Component& c);
    /// While construction is open, new components do not run their hooks. The outermost
    /// endConstruction runs Awake and OnEnable for `root`'s tree in hierarchy order, then for any
    /// other active object that got components inside the scope (creation order). Nests.
    void beginConstruction() { ++constructing_; }
    void endConstruction(Object* root);
    bool isConstructing() const { return constructing_ > 0; }

    // Queries.
    template <class T>
    T* findFirstObjectOfType() const {
        T* found = nullptr;
        forEachObject([&](Object& o) {
            if (found || o.isDestroyPendingInHierarchy() || !o.activeInHierarchy()) return !found;
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) {
                    found = t;
                    break;
                }
            return !found;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject([&](Object& o) {
            if (!includeInactive && !o.activeInHierarchy()) return true;
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    /// Visits every object of every loaded scene in hierarchy order until `fn` returns false.
    void forEachObject(const std::function<bool(Object&)>& fn) const;
    /// "Scene/Root/Child", with "Name#2" for the second sibling of the same name, and "Scene#2"
    /// for the second loaded scene of the same name (a level loaded twice additively).
    std::string pathOf(const Object& obj) const;
    /// pathOf without the scene: "Root/Child", the form a scene file's own errors use.
    static std::string pathInScene(const Object& obj);
    Object* findByPath(std::string_view path) const;
    /// The sibling named by one path segment ("Name", or "Name#2" for the second of that name).
    static Object* findAmong(const std::vector<Object*>& siblings, std::string_view segment);
    size_t objectCount() const { return objectCount_; }
    /// Components attached since the world was made: a change counter for caches of what
    /// objects carry.
    uint64_t componentsAttached() const { return componentsAttached_; }
    /// Grows whenever an object may have become pending destruction (destroy(), or a move under
    /// an object pending destruction): a system that keeps objects can skip looking for lost
    /// ones while it stays the same.
    uint64_t destroyRequests() const { return destroyRequests_; }

    // Time and randomness.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }

    // The frame loop.
    /// Runs one frame of `dt` unscaled seconds.
    void tick(double dt);
    /// Runs frames of `dt` until `seconds` of frame time have passed (unscaled, so a time scale
    /// of 0 does not stop it).
    void run(double seconds, double dt = 1.0 / 60.0);
    /// The component whose Start is running, or null.
    Component* runningStart() const { return runningStart_.get(); }
    void setApplicationPause(bool paused);
    void setApplicationFocus(bool focused);
    /// Registers `fn` for a phase; lower `order` runs first. May be called from a running hook: a
    /// new hook placed after the running one runs in the same pass.
    void addHook(Phase phase, int order, std::function<void()> fn);

    template <class S>
    S& system() {
        auto it = systems_.find(std::type_index(typeid(S)));
        if (it != systems_.end()) return static_cast<S&>(*it->second);
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        systems_.emplace(std::type_index(typeid(S)), std::move(s));
        systemOrder_.push_back(&ref);
        return ref;
    }
    template <class S>
    S* findSystem() const {
        auto it = systems_.find(std::type_index(typeid(S)));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    /// Destroys everything marked for destruction (the last step of a frame).
    void flushDestroyed();

  private:
    friend class Object;
    friend class Component;
    struct Hook {
        int order;
        std::function<void()> fn;
    };
    void runHooks(Phase p);
    void runStarts();
    /// Puts a component whose hooks now run, and which has not started, on the list runStarts
    /// walks.
    void awaitStart(Component& c);
    /// Every component of a per-frame hook list that overrides it, in creation order.
    enum HookList { FixedUpdateList, UpdateList, LateUpdateList, HookLists };
    void runComponentHook(HookList list);
    void onActivated(Object& o);
    void onDeactivated(Object& o);
    void registerComponent(Component& c);
    void componentAttached(Object& o, Component& c);
    void destroyTree(Object& o);
    void detachFromParent(Object& o);
    void forgetLive(Component& c);
    /// Sets c's run flags in the hook lists after its start or enabled state changed.
    void hookStateChanged(Component& c);
    /// Marks what is still standing in unloaded scenes; true when it marked anything.
    bool leftInUnloadedScenes();

    std::unique_ptr<Context> ownContext_;  // first, so that it goes last
    Context* context_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    std::vector<Component*> live_;  // every component in creation order; null after destroy
    size_t liveNulls_ = 0;
    // The per-frame hook lists: live_ less the components found not to override the hook.
    std::vector<Component*> hookLists_[HookLists];
    // Beside each list, one byte a place: 1 where the component's hook runs (it has started and
    // is active and enabled), so that a walk passes the many idle ones (pooled objects put away,
    // locked areas) without reading them.
    std::vector<uint8_t> hookRuns_[HookLists];
    size_t hookNulls_[HookLists] = {};
    // Components whose hooks run and that have not started, in no particular order (runStarts
    // sorts them by liveIndex_); null once started, dropped or destroyed.
    std::vector<Component*> starting_;
    std::vector<Ref<Object>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    std::vector<std::unique_ptr<Scene>> unloading_;
    // Lists, so that a hook added while its phase runs moves no running hook.
    std::list<Hook> hooks_[static_cast<int>(Phase::Count)];
    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemOrder_;
    Time time_;
    Random random_;
    double fixedAccumulator_ = 0;
    int constructing_ = 0;
    std::vector<Ref<Object>> constructed_;  // objects given components inside the open scope
    size_t objectCount_ = 0;
    uint64_t componentsAttached_ = 0;
    uint64_t destroyRequests_ = 0;
    mutable std::vector<Object*> walkStack_;  // reused by forEachObject
    mutable bool walking_ = false;
    Ref<Component> runningStart_;  // a handle: a Start may destroy its own component
};

}  // namespace bh
