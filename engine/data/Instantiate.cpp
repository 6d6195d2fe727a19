/*
 * Makes copies of templates and of live objects. A named template goes to SceneLoader, while a
 * live object is copied here in two passes between beginConstruction and endConstruction. The
 * first pass creates the objects and components and records which copy belongs to which original;
 * the second copies the registered fields through that record, so references within the subtree
 * can be redirected whatever order the objects come in. The instantiate functions wrap the
 * tryInstantiate ones, logging an error and returning null.
 */
#include "engine/data/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/CopyContext.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"

namespace bh {

namespace {

// The record of originals and their copies, handed to each field's copy function. Anything not in
// it maps to itself, which keeps references that point outside the subtree.
class SubtreeCopy : public CopyContext {
  public:
    Object* map(Object* o) override {
        auto it = objects_.find(o);
        return it == objects_.end() ? o : it->second;
    }
    Component* map(Component* c) override {
        auto it = components_.find(c);
        return it == components_.end() ? c : it->second;
    }
    std::unordered_map<const Object*, Object*> objects_;
    std::unordered_map<const Component*, Component*> components_;
    std::vector<std::pair<const Component*, Component*>> pairs_;
};

// Leaves registered fields alone, since one may refer to an object further on in the walk that has
// no copy yet.
Object& copyTree(World& world, const Object& src, Object* parent, Scene* scene, SubtreeCopy& map) {
    Object& dst = world.createObject(src.name, parent, scene);
    dst.tag = src.tag;
    dst.layer = src.layer;
    dst.localPosition = src.localPosition;
    dst.localRotation = src.localRotation;
    dst.localScale = src.localScale;
    dst.setActive(src.activeSelf());
    map.objects_.emplace(&src, &dst);
    for (auto& c : src.components()) {
        // A component skipped here is never recorded, so a copied reference to it maps to the
        // original.
        if (c->isDestroyPending()) continue;
        const TypeInfo* type = world.context().registry().typeOf(*c);
        if (!type || type->isAbstract()) {
            Log::warning("instantiate: component " + std::string(c->typeName()) + " on \"" +
                         src.name + "\" is not registered and is left out of the copy");
            continue;
        }
        Component* copy = dst.addComponent(type->create());
        copy->setEnabled(c->enabled());
        // The map answers lookups by original; the list drives the field pass in order of
        // creation.
        map.components_.emplace(c.get(), copy);
        map.pairs_.emplace_back(c.get(), copy);
    }
    for (Object* child : src.children())
        if (!child->isDestroyPending()) copyTree(world, *child, &dst, scene, map);
    return dst;
}

}  // namespace

Result<Object*> tryInstantiate(World& world, const Prefab& prefab, Object* parent, Scene* scene,
                               const Vec3* position, const Quat* rotation) {
    // The name wins when a prefab has both a name and an object.
    if (!prefab.templateName.empty()) {
        std::optional<Vec3> p;
        std::optional<Quat> r;
        if (position) p = *position;
        if (rotation) r = *rotation;
        return SceneLoader::instantiateTemplate(world, prefab.templateName, parent, scene, p, r);
    }
    // This route copies within the original's own world; the world argument serves only the
    // template route.
    if (Object* o = prefab.object.get())
        return tryInstantiate(*o, parent, scene, position, rotation);
    return Error{"instantiate: the template is empty (or its object was destroyed)"};
}

Result<Object*> tryInstantiate(const Object& original, Object* parent, Scene* scene,
                               const Vec3* position, const Quat* rotation) {
    World& world = original.world();
    // A parent's scene overrides the scene argument, and the active scene is used only when both
    // are null.
    Scene* target = parent ? parent->scene() : scene ? scene : &world.activeScene();
    SubtreeCopy map;
    // Copying an object under itself: build the copy apart first, or the walk would meet it.
    bool intoItself = parent && (parent == &original || parent->isChildOf(original));
    world.beginConstruction();
    Object& root = copyTree(world, original, intoItself ? nullptr : parent, target, map);
    if (intoItself) root.setParent(parent, false);
    for (auto& [src, dst] : map.pairs_) {
        // Never null here, because copyTree records a pair only after finding a registered type.
        const TypeInfo* type = world.context().registry().typeOf(*src);
        for (const Field* f : type->fields()) f->copy(dst, src, map);
    }
    // Placement comes after the root has its final parent, as these are world values. With null
    // pointers the local placement copied from the original stays.
    if (position) root.setPosition(*position);
    if (rotation) root.setRotation(*rotation);
    world.endConstruction(&root);
    return &root;
}

static Object* orLog(Result<Object*> r) {
    if (r) return *r;
    Log::error(r.error());
    return nullptr;
}

Object* instantiate(const Prefab& prefab, Object* parent) {
    // The parent decides the world; the current one is used only for a copy without a parent.
    World& w = parent ? parent->world() : World::current();
    return orLog(tryInstantiate(w, prefab, parent, nullptr, nullptr, nullptr));
}

Object* instantiate(const Prefab& prefab, Object* parent, Vec3 position, Quat rotation) {
    World& w = parent ? parent->world() : World::current();
    // Non-null pointers ask for the placement, and the parameters they point at outlive the call.
    return orLog(tryInstantiate(w, prefab, parent, nullptr, &position, &rotation));
}

Object* instantiate(const Object& original, Object* parent) {
    return orLog(tryInstantiate(original, parent, nullptr, nullptr, nullptr));
}

Object* instantiate(const Object& original, Object* parent, Vec3 position, Quat rotation) {
    return orLog(tryInstantiate(original, parent, nullptr, &position, &rotation));
}

}  // namespace bh
