#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bh {

World::World(uint64_t seed)
    : ownContext_(std::make_unique<Context>()), context_(ownContext_.get()), random_(seed) {
    Context::enter(*context_, this);
    auto persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    activeScene_ = persistent.get();
    scenes_.push_back(std::move(persistent));
}

World::World(Context& context, uint64_t seed) : context_(&context), random_(seed) {
    Context::enter(*context_, this);
    auto persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    activeScene_ = persistent.get();
    scenes_.push_back(std::move(persistent));
}

World::~World() {
    {
        ContextScope scope(*this);
        for (auto& s : scenes_) {
            s->loaded_ = false;
            std::vector<Object*> roots = s->roots_;
            for (Object* r : roots) destroy(*r);
        }
        flushDestroyed();
        systemOrder_.clear();
        systems_.clear();
    }
    Context::leave(*context_, this);
}

World& World::current() {
    World* w = Context::currentWorld();
    if (!w) {
        std::fprintf(stderr, "bunhouse: no world is current\n");
        std::abort();
    }
    return *w;
}

bool World::hasCurrent() {
    return Context::currentWorld() != nullptr;
}

Scene& World::createScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    if (activeScene_ == scenes_.front().get()) activeScene_ = scenes_.back().get();
    return *scenes_.back();
}

Scene* World::findScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

void World::unloadScene(Scene& scene, bool immediate) {
    ContextScope scope(*this);
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return;
    scene.loaded_ = false;
    std::vector<Object*> roots = scene.roots_;
    for (Object* r : roots) destroy(*r);
    // The persistent scene stays in the list until the world goes.
    if (it != scenes_.begin()) {
        unloading_.push_back(std::move(*it));
        scenes_.erase(it);
        if (activeScene_ == &scene)
            activeScene_ = scenes_.size() > 1 ? scenes_.back().get() : scenes_.front().get();
    }
    if (immediate) flushDestroyed();
}

void World::dontDestroyOnLoad(Object& obj) {
    Object* root = &obj;
    while (root->parent()) root = root->parent();
    if (root->scene_ == &persistentScene()) return;
    detachFromParent(*root);
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->scene_ = &persistentScene();
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
    persistentScene().roots_.push_back(root);
}

Object& World::createObject(std::string name, Object* parent, Scene* scene) {
    Object* o;
    {
        ContextScope scope(*this);  // the object's handle is of this world's context
        o = new Object();
    }
    o->name = std::move(name);
    o->world_ = this;
    ++objectCount_;
    if (parent) {
        o->parent_ = parent;
        o->scene_ = parent->scene_;
        parent->children_.push_back(o);
    } else {
        o->scene_ = scene ? scene : activeScene_;
        o->scene_->roots_.push_back(o);
    }
    return *o;
}

void World::destroy(Object& obj) {
    if (obj.destroyPending_) return;
    obj.destroyPending_ = true;
    ++destroyRequests_;
    pendingObjects_.push_back(&obj);
}

void World::destroy(Component& c) {
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    pendingComponents_.push_back(&c);
}

void World::endConstruction(Object* root) {
    assert(constructing_ > 0);
    if (--constructing_ > 0) return;
    ContextScope scope(*this);
    if (root && root->activeInHierarchy() && !root->isDestroyPendingInHierarchy())
        onActivated(*root);
    // Trees built in the scope outside `root` (a nested scope's own root, or no root given)
    // must not be left with components that never wake. Hooks may open a new scope or add
    // components, so walk by index and stop at a new scope.
    for (size_t i = 0; i < constructed_.size() && constructing_ == 0; ++i) {
        Object* o = constructed_[i].get();
        if (o && o->activeInHierarchy() && !o->isDestroyPendingInHierarchy()) onActivated(*o);
    }
    if (constructing_ == 0) constructed_.clear();
}

void World::componentAttached(Object& o, Component& c) {
    ++componentsAttached_;
    c.liveIndex_ = live_.size();
    live_.push_back(&c);
    for (int k = 0; k < HookLists; ++k) {
        c.hookIndex_[k] = hookLists_[k].size();
        hookLists_[k].push_back(&c);
        hookRuns_[k].push_back(0);
    }
    if (constructing_ > 0) {
        if (constructed_.empty() || constructed_.back().get() != &o) constructed_.push_back(&o);
        return;
    }
    if (!o.activeInHierarchy() || o.destroyPending_) return;
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && !c.enableCalled_ && !c.destroyPending_ && o.activeInHierarchy()) {
        c.enableCalled_ = true;
        hookStateChanged(c);
        awaitStart(c);
        c.OnEnable();
    }
}

void World::awaitStart(Component& c) {
    if (c.started_ || c.startIndex_ != SIZE_MAX) return;
    c.startIndex_ = starting_.size();
    starting_.push_back(&c);
}

void World::onActivated(Object& o) {
    Ref<Object> self(&o);
    // Components added by a hook run their own hooks; iterate by index and re-check.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!o.activeInHierarchy()) return;
        if (c.destroyPending_) continue;
        if (!c.awoken_ && constructing_ > 0) {
            // Activated inside a construction scope: it wakes when the scope ends.
            if (constructed_.empty() || constructed_.back().get() != &o) constructed_.push_back(&o);
            continue;
        }
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
            if (!self) return;
        }
        if (c.enabled_ && !c.enableCalled_ && !c.destroyPending_ && o.activeInHierarchy()) {
            c.enableCalled_ = true;
            hookStateChanged(c);
            awaitStart(c);
            c.OnEnable();
        }
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        Object* child = o.children_[i];
        if (child->activeSelf_ && o.activeInHierarchy()) onActivated(*child);
    }
}

void World::onDeactivated(Object& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enableCalled_) {
            c.enableCalled_ = false;
            hookStateChanged(c);
            c.OnDisable();
        }
    }
    // Systems may be made by the callbacks they cause: walk by index.
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->onObjectDeactivated(o);
    for (size_t i = 0; i < o.children_.size(); ++i) {
        Object* child = o.children_[i];
        if (child->activeSelf_) onDeactivated(*child);
    }
}

void World::detachFromParent(Object& o) {
    auto& list = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
    auto it = std::find(list.begin(), list.end(), &o);
    if (it != list.end()) list.erase(it);
    o.parent_ = nullptr;
}

void World::hookStateChanged(Component& c) {
    const uint8_t runs = c.started_ && c.enableCalled_;
    for (int k = 0; k < HookLists; ++k)
        if (const size_t i = c.hookIndex_[k]; i < hookLists_[k].size() && hookLists_[k][i] == &c)
            hookRuns_[k][i] = runs;
}

void World::forgetLive(Component& c) {
    if (c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) {
        live_[c.liveIndex_] = nullptr;
        ++liveNulls_;
    }
    for (int k = 0; k < HookLists; ++k) {
        std::vector<Component*>& list = hookLists_[k];
        if (c.hookIndex_[k] < list.size() && list[c.hookIndex_[k]] == &c) {
            list[c.hookIndex_[k]] = nullptr;
            hookRuns_[k][c.hookIndex_[k]] = 0;
            ++hookNulls_[k];
        }
        c.hookIndex_[k] = SIZE_MAX;
    }
    if (c.startIndex_ < starting_.size() && starting_[c.startIndex_] == &c)
        starting_[c.startIndex_] = nullptr;
    c.startIndex_ = SIZE_MAX;
}

void World::destroyTree(Object& o) {
    // Children first, as the tree comes apart from the leaves.
    while (!o.children_.empty()) destroyTree(*o.children_.back());
    // The hooks may add components to this object (or children under it): walk by index, and
    // let whatever they add go too.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enableCalled_) {
            c.enableCalled_ = false;
            hookStateChanged(c);
            c.OnDisable();
        }
    }
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.awoken_) c.OnDestroy();
        for (size_t k = 0; k < systemOrder_.size(); ++k) systemOrder_[k]->onComponentDestroyed(c);
    }
    for (size_t k = 0; k < systemOrder_.size(); ++k) systemOrder_[k]->onObjectDestroyed(o);
    while (!o.children_.empty()) destroyTree(*o.children_.back());
    for (auto& c : o.components_) forgetLive(*c);
    detachFromParent(o);
    o.components_.clear();
    --objectCount_;
    delete &o;
}

void World::flushDestroyed() {
    ContextScope scope(*this);
    // Destruction hooks may ask for more destruction; keep going until nothing is left.
    while (!pendingObjects_.empty() || !pendingComponents_.empty() || leftInUnloadedScenes()) {
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            Object& o = c->object();
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                hookStateChanged(*c);
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            for (size_t k = 0; k < systemOrder_.size(); ++k)
                systemOrder_[k]->onComponentDestroyed(*c);
            forgetLive(*c);
            auto owned = std::find_if(o.components_.begin(), o.components_.end(),
                                      [&](auto& p) { return p.get() == c; });
            if (owned != o.components_.end()) o.components_.erase(owned);
        }
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& ref : objs) {
            Object* o = ref.get();
            if (!o) continue;  // already gone with an ancestor
            if (o->activeInHierarchy()) {
                // Hooks and systems see the deactivation before the destruction.
                o->activeSelf_ = false;
                onDeactivated(*o);
            }
            destroyTree(*o);
        }
    }
    unloading_.erase(std::remove_if(unloading_.begin(), unloading_.end(),
                                    [](auto& s) { return s->roots_.empty(); }),
                     unloading_.end());
}

bool World::leftInUnloadedScenes() {
    // An unloaded scene keeps nothing. Its roots were marked when it was unloaded, but a child
    // moved to its root level afterwards, or an object made there by a hook of a dying one, was
    // not; no later load or unload could reach it again, and it would outlive the world.
    bool marked = false;
    for (auto& s : unloading_) {
        std::vector<Object*> roots = s->roots_;
        for (Object* r : roots)
            if (!r->destroyPending_) {
                destroy(*r);
                marked = true;
            }
    }
    return marked;
}

void World::forEachObject(const std::function<bool(Object&)>& fn) const {
    // The outermost walk reuses one stack; a walk started from inside a visit gets its own.
    std::vector<Object*> local;
    std::vector<Object*>& stack = walking_ ? local : walkStack_;
    struct Guard {
        bool& flag;
        bool outer;
        ~Guard() {
            if (outer) flag = false;
        }
    } guard{walking_, !walking_};
    walking_ = true;
    stack.clear();
    for (auto& s : scenes_) {
        if (!s->loaded_) continue;
        for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            if (!fn(*o)) return;
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                stack.push_back(*it);
        }
    }
}

static std::string pathSegment(const Object& o, const std::vector<Object*>& siblings) {
    int n = 0;
    for (Object* s : siblings) {
        if (s->name == o.name) ++n;
        if (s == &o) break;
    }
    return n <= 1 ? o.name : o.name + "#" + std::to_string(n);
}

std::string World::pathOf(const Object& obj) const {
    // A scene loaded again on top of itself is "Name#2", as a second sibling is.
    const Scene* own = obj.scene();
    int n = 0;
    for (auto& s : scenes_) {
        if (s->name() == own->name()) ++n;
        if (s.get() == own) break;
    }
    return own->name() + (n > 1 ? "#" + std::to_string(n) : std::string()) + "/" + pathInScene(obj);
}

std::string World::pathInScene(const Object& obj) {
    std::vector<std::string> parts;
    for (const Object* o = &obj; o; o = o->parent())
        parts.push_back(
            pathSegment(*o, o->parent() ? o->parent()->children() : o->scene()->roots()));
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += *it;
    }
    return out;
}

Object* World::findAmong(const std::vector<Object*>& siblings, std::string_view segment) {
    int want = 1;
    if (size_t h = segment.rfind('#'); h != std::string_view::npos) {
        int v = 0;
        auto r = std::from_chars(segment.data() + h + 1, segment.data() + segment.size(), v);
        if (r.ec == std::errc() && r.ptr == segment.data() + segment.size() && v >= 1) {
            want = v;
            segment = segment.substr(0, h);
        }
    }
    int n = 0;
    for (Object* o : siblings)
        if (o->name == segment && ++n == want) return o;
    return nullptr;
}

Object* World::findByPath(std::string_view path) const {
    auto next = [&](std::string_view& rest) {
        size_t p = rest.find('/');
        std::string_view seg = rest.substr(0, p);
        rest = p == std::string_view::npos ? std::string_view{} : rest.substr(p + 1);
        return seg;
    };
    std::string_view rest = path;
    std::string_view sceneName = next(rest);
    // "Name#K": the K-th loaded scene of that name, as among siblings.
    int want = 1;
    if (size_t h = sceneName.rfind('#'); h != std::string_view::npos) {
        int v = 0;
        auto r = std::from_chars(sceneName.data() + h + 1, sceneName.data() + sceneName.size(), v);
        if (r.ec == std::errc() && r.ptr == sceneName.data() + sceneName.size() && v >= 1) {
            want = v;
            sceneName = sceneName.substr(0, h);
        }
    }
    Scene* scene = nullptr;
    int n = 0;
    for (auto& s : scenes_)
        if (s->name() == sceneName && ++n == want) {
            scene = s.get();
            break;
        }
    if (!scene || rest.empty()) return nullptr;
    const std::vector<Object*>* siblings = &scene->roots();
    Object* cur = nullptr;
    while (!rest.empty()) {
        Object* hit = findAmong(*siblings, next(rest));
        if (!hit) return nullptr;
        cur = hit;
        siblings = &cur->children();
    }
    return cur;
}

void World::addHook(Phase phase, int order, std::function<void()> fn) {
    auto& list = hooks_[static_cast<int>(phase)];
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Hook& x) { return order < x.order; });
    list.insert(it, Hook{order, std::move(fn)});
}

void World::runHooks(Phase p) {
    auto& list = hooks_[static_cast<int>(p)];
    for (auto it = list.begin(); it != list.end(); ++it) it->fn();
}

void World::runStarts() {
    if (starting_.empty()) return;
    // The waiting components start in creation order (their places in live_), as a walk over
    // every component would start them: one that becomes ready during the pass (enabled or made
    // by a Start) starts in it when it comes after the one whose Start made it ready, else at
    // the next pass.
    auto byCreation = [](const Component* a, const Component* b) {
        if (!a || !b) return a && !b;  // nulls last
        return a->liveIndex_ < b->liveIndex_;
    };
    auto sortFrom = [&](size_t from) {
        std::sort(starting_.begin() + static_cast<std::ptrdiff_t>(from), starting_.end(),
                  byCreation);
        for (size_t k = from; k < starting_.size(); ++k)
            if (starting_[k]) starting_[k]->startIndex_ = k;
    };
    sortFrom(0);
    size_t sorted = starting_.size();
    size_t passed = 0;  // live_ places below this one have been passed by the walk
    for (size_t i = 0; i < starting_.size(); ++i) {
        if (starting_.size() != sorted) {
            sortFrom(i);
            sorted = starting_.size();
        }
        Component* c = starting_[i];
        if (!c || c->liveIndex_ < passed) continue;  // behind the walk: the next pass
        passed = c->liveIndex_ + 1;
        starting_[i] = nullptr;
        c->startIndex_ = SIZE_MAX;
        // One that goes at the end of this frame never starts: a second manager that removed
        // its own object as it woke, or a scene replaced by a synchronous load, would do its
        // first-frame work on the scenes that stay. A disabled one comes back when enabled.
        if (c->started_ || !c->enableCalled_ || c->destroyPending_ ||
            c->object().isDestroyPendingInHierarchy())
            continue;
        c->started_ = true;
        hookStateChanged(*c);
        runningStart_ = c;
        c->Start();
        runningStart_.reset();
    }
    starting_.erase(std::remove(starting_.begin(), starting_.end(), nullptr), starting_.end());
    for (size_t k = 0; k < starting_.size(); ++k) starting_[k]->startIndex_ = k;
}

void World::runComponentHook(HookList which) {
    // Walked by index: a hook may add components (appended, not started yet) or, through an
    // immediate unload, destroy some (their places become null).
    std::vector<Component*>& list = hookLists_[which];
    const std::vector<uint8_t>& runs = hookRuns_[which];  // grows with the list
    const uint8_t idle = which == FixedUpdateList ? Component::kIdleFixedUpdate
                         : which == UpdateList    ? Component::kIdleUpdate
                                                  : Component::kIdleLateUpdate;
    for (size_t i = 0; i < list.size(); ++i) {
        // Idle places come in long runs: eight at a time.
        while (i + 8 <= runs.size()) {
            uint64_t eight;
            std::memcpy(&eight, runs.data() + i, sizeof eight);
            if (eight) break;
            i += 8;
        }
        if (i >= list.size() || !runs[i]) continue;
        Component* c = list[i];
        switch (which) {
            case FixedUpdateList:
                c->FixedUpdate();
                break;
            case UpdateList:
                c->Update();
                break;
            default:
                c->LateUpdate();
                break;
        }
        if (list[i] == c && (c->idleHooks_ & idle)) {
            list[i] = nullptr;
            hookRuns_[which][i] = 0;
            c->hookIndex_[which] = SIZE_MAX;
            ++hookNulls_[which];
        }
    }
}

void World::tick(double dt) {
    ContextScope scope(*this);
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.deltaTime = static_cast<float>(dt * time_.timeScale);
    ++time_.frameCount;
    time_.time += dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup += dt;

    runHooks(Phase::Input);
    runStarts();

    fixedAccumulator_ += dt * time_.timeScale;
    int steps = 0;
    const double step = time_.fixedDeltaTime;
    while (fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        if (++steps > time_.maxStepsPerFrame) {
            fixedAccumulator_ = 0;  // a very long frame drops the rest rather than spiralling
            break;
        }
        time_.inFixedStep = true;
        float frameDelta = time_.deltaTime;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += step;
        runComponentHook(FixedUpdateList);
        runHooks(Phase::Physics);
        runHooks(Phase::PhysicsLate);
        time_.deltaTime = frameDelta;
        time_.inFixedStep = false;
    }

    runStarts();
    runComponentHook(UpdateList);
    runHooks(Phase::Frame);
    runHooks(Phase::Tween);
    runComponentHook(LateUpdateList);
    runHooks(Phase::Render);
    runHooks(Phase::EndOfFrame);
    flushDestroyed();
    // Only here, outside every walk over the list: a flush inside the frame (an immediate scene
    // unload) must not move the components an update loop is walking.
    if (liveNulls_ > 64 && liveNulls_ * 4 > live_.size()) {
        live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
        for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = i;
        liveNulls_ = 0;
    }
    for (int k = 0; k < HookLists; ++k) {
        std::vector<Component*>& list = hookLists_[k];
        if (hookNulls_[k] <= 64 || hookNulls_[k] * 4 <= list.size()) continue;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        std::vector<uint8_t>& runs = hookRuns_[k];
        runs.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            list[i]->hookIndex_[k] = i;
            runs[i] = list[i]->started_ && list[i]->enableCalled_;
        }
        hookNulls_[k] = 0;
    }
}

void World::run(double seconds, double dt) {
    if (dt <= 0) return;
    double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end) tick(dt);
}

void World::setApplicationPause(bool paused) {
    ContextScope scope(*this);
    for (size_t i = 0; i < live_.size(); ++i)
        if (Component* c = live_[i]; c && c->enableCalled_) c->OnApplicationPause(paused);
}

void World::setApplicationFocus(bool focused) {
    ContextScope scope(*this);
    for (size_t i = 0; i < live_.size(); ++i)
        if (Component* c = live_[i]; c && c->enableCalled_) c->OnApplicationFocus(focused);
}

}  // namespace bh
