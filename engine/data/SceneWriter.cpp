/*
 * Writes live objects as scene JSON in two passes over the same tree. TreeWriter::collect first
 * writes the fields of the components, and IdWriter makes an id for each target that a reference
 * in them reaches. TreeWriter::build then nests objects, components and children, adding an id
 * only where a reference uses it. The passes share fields_, matched by position alone, so both
 * must visit the same components in the same order. Objects pending destruction are left out with
 * their subtrees, and references to objects outside the written tree become null.
 */
#include "engine/data/SceneWriter.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Codec.h"
#include "engine/data/Registry.h"
#include "engine/platform/Log.h"

namespace bh {

namespace {

class IdWriter : public WriteContext {
  public:
    explicit IdWriter(std::vector<const Object*> roots) : roots_(std::move(roots)) {
        std::vector<const Object*> stack(roots_.rbegin(), roots_.rend());
        while (!stack.empty()) {
            const Object* o = stack.back();
            stack.pop_back();
            // Its children are never pushed, so the whole subtree counts as outside and references
            // into it are written as null.
            if (o->isDestroyPending()) continue;
            inside_.insert(o);
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
                stack.push_back(*it);
        }
    }

    bool contains(const Object* o) const { return inside_.count(o) != 0; }

    Json reference(const Object* o, const Component* c) override {
        if (!o) return nullptr;
        if (!contains(o)) {
            // Warns once for each target object, however many references point to it.
            if (warned_.insert(o).second)
                Log::warning("writing a scene: a reference to \"" + o->name +
                             "\" outside it is written as null");
            return nullptr;
        }
        // Making an id does not yet mean it is written: a component's id is built on its object's,
        // but the object shows its own only once it is in referencedObjects_.
        const std::string& id = objectId(o);
        if (!c) {
            referencedObjects_.insert(o);
            return Json{{"ref", id}};
        }
        const TypeInfo* type = o->world().context().registry().typeOf(*c);
        if (type) {
            // The reader takes the first component that is a `type`; name it that way when that
            // finds this very component.
            for (auto& other : o->components())
                if (type->isInstance(*other)) {
                    if (other.get() == c) {
                        referencedObjects_.insert(o);
                        return Json{{"ref", id}, {"component", type->name()}};
                    }
                    // The first match is another component, so the object's id with the type name
                    // would lead the reader to the wrong one. This component needs an id of its
                    // own.
                    break;
                }
        }
        return Json{{"ref", componentId(c)}};
    }

    const std::string* idOf(const Object* o) const {
        // at() below cannot fail, since reference() makes the id before it adds an object to this
        // set.
        if (!referencedObjects_.count(o)) return nullptr;
        return &objectIds_.at(o);
    }
    const std::string* idOf(const Component* c) const {
        auto it = componentIds_.find(c);
        return it == componentIds_.end() ? nullptr : &it->second;
    }

  private:
    // The id is made once and kept, so all references to an object agree. The returned reference
    // stays valid as the map grows, because unordered_map does not move its elements.
    const std::string& objectId(const Object* o) {
        if (auto it = objectIds_.find(o); it != objectIds_.end()) return it->second;
        std::string id = pathInside(o);
        std::string unique = id;
        // Paths can clash when names contain '/' or '#': a root named "A/B" and a child B of root
        // A both give "A/B", and the second to be referenced becomes "A/B~2".
        for (int n = 2; used_.count(unique); ++n) unique = id + "~" + std::to_string(n);
        used_.insert(unique);
        return objectIds_.emplace(o, std::move(unique)).first->second;
    }

    const std::string& componentId(const Component* c) {
        if (auto it = componentIds_.find(c); it != componentIds_.end()) return it->second;
        const Object* o = &c->object();
        int index = 0;
        for (auto& other : o->components()) {
            // Counts from 1 over all components of the object, not just those of this type: a Door
            // in third place on "Hall/Gate" gets "Hall/Gate:Door:3".
            ++index;
            if (other.get() == c) break;
        }
        std::string id =
            objectId(o) + ":" + std::string(c->typeName()) + ":" + std::to_string(index);
        std::string unique = id;
        for (int n = 2; used_.count(unique); ++n) unique = id + "~" + std::to_string(n);
        used_.insert(unique);
        return componentIds_.emplace(c, std::move(unique)).first->second;
    }

    // Climbs from the object to the written root above it. Among siblings of one name the first
    // keeps the bare name and later ones are numbered, so the second Lamp in Room is
    // "Room/Lamp#2".
    std::string pathInside(const Object* o) const {
        std::vector<std::string> parts;
        for (const Object* cur = o; cur; cur = cur->parent()) {
            const std::vector<Object*>* siblings = nullptr;
            // A parent that is not being written ends the climb, as when writeObject is given an
            // object from deep in a scene; the path then starts at that object.
            if (cur->parent() && contains(cur->parent())) siblings = &cur->parent()->children();
            if (!siblings) {
                int n = 0;
                for (const Object* s : roots_) {
                    if (s->name == cur->name) ++n;
                    if (s == cur) break;
                }
                parts.push_back(n <= 1 ? cur->name : cur->name + "#" + std::to_string(n));
                break;
            }
            int n = 0;
            for (const Object* s : *siblings) {
                // Not counted, because siblings pending destruction will not be in the file.
                if (s->isDestroyPending()) continue;
                if (s->name == cur->name) ++n;
                if (s == cur) break;
            }
            parts.push_back(n <= 1 ? cur->name : cur->name + "#" + std::to_string(n));
        }
        std::string s;
        // The parts were gathered from the object upwards, so they are joined in reverse.
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (!s.empty()) s += '/';
            s += *it;
        }
        return s;
    }

    std::vector<const Object*> roots_;
    std::unordered_set<const Object*> inside_;
    std::unordered_map<const Object*, std::string> objectIds_;
    std::unordered_set<const Object*> referencedObjects_;
    std::unordered_map<const Component*, std::string> componentIds_;
    // Shared by objects and components, so no two ids in a document are equal.
    std::unordered_set<std::string> used_;
    std::unordered_set<const Object*> warned_;
};

class TreeWriter {
  public:
    explicit TreeWriter(std::vector<const Object*> roots) : ids_(roots), roots_(std::move(roots)) {}

    std::vector<Json> writeAll() {
        // Fields first: ids are only known once every reference has been written.
        for (const Object* r : roots_) collect(*r);
        std::vector<Json> out;
        // One position runs on through all the roots, as collect filled a single list for all of
        // them.
        size_t next = 0;
        for (const Object* r : roots_)
            if (!r->isDestroyPending()) out.push_back(build(*r, next));
        return out;
    }

  private:
    void collect(const Object& o) {
        if (o.isDestroyPending()) return;
        for (auto& c : o.components()) {
            if (c->isDestroyPending()) continue;
            const TypeInfo* type = o.world().context().registry().typeOf(*c);
            if (!type) {
                Log::warning("writing a scene: component " + std::string(c->typeName()) + " on \"" +
                             o.name + "\" is not registered and is left out");
                // Nothing is added to fields_ here, so build must skip unregistered components
                // too.
                continue;
            }
            Json fields = Json::object();
            // With ids_ as the context, references inside a field go to IdWriter::reference, which
            // makes the ids that build looks up.
            for (const Field* f : type->fields()) fields[f->name] = f->get(c.get(), ids_);
            // Added even when the object is empty, to keep the positions in step with build.
            fields_.push_back(std::move(fields));
        }
        for (const Object* child : o.children()) collect(*child);
    }

    Json build(const Object& o, size_t& next) {
        Json j = Json::object();
        WriteContext plain;
        j["name"] = o.name;
        if (const std::string* id = ids_.idOf(&o)) j["id"] = *id;
        // From here on a key is written only when the value differs from its default, so a missing
        // key stands for the default tested here.
        if (o.tag != "Untagged") j["tag"] = o.tag;
        if (o.layer != 0) j["layer"] = o.layer;
        if (!o.activeSelf()) j["active"] = false;
        if (o.localPosition != Vec3::zero())
            j["position"] = Codec<Vec3>::write(o.localPosition, plain);
        if (!(o.localRotation == Quat::identity()))
            j["rotation"] = Codec<Quat>::write(o.localRotation, plain);
        if (o.localScale != Vec3::one()) j["scale"] = Codec<Vec3>::write(o.localScale, plain);
        Json comps = Json::array();
        for (auto& c : o.components()) {
            if (c->isDestroyPending() || !o.world().context().registry().typeOf(*c)) continue;
            Json cj = Json::object();
            cj["type"] = std::string(c->typeName());
            if (const std::string* id = ids_.idOf(c.get())) cj["id"] = *id;
            if (!c->enabled()) cj["enabled"] = false;
            // Takes the next entry from collect: with two components on a parent and one on its
            // child, they get 0, 1 and 2. The entry is moved out below, so a tree can be built
            // only once per writer.
            Json& fields = fields_[next++];
            if (!fields.empty()) cj["fields"] = std::move(fields);
            comps.push_back(std::move(cj));
        }
        if (!comps.empty()) j["components"] = std::move(comps);
        Json children = Json::array();
        // Children come after the object's own components, as in collect, and `next` is passed by
        // reference so that it goes on counting through them.
        for (const Object* child : o.children())
            if (!child->isDestroyPending()) children.push_back(build(*child, next));
        if (!children.empty()) j["children"] = std::move(children);
        return j;
    }

    // Must stay declared before roots_: members are initialized in this order, and the constructor
    // copies its argument into ids_ before moving it into roots_. The other way round, ids_ would
    // get an empty list.
    IdWriter ids_;
    std::vector<const Object*> roots_;
    std::vector<Json> fields_;
};

}  // namespace

Json SceneWriter::write(const Scene& scene) {
    std::vector<const Object*> roots(scene.roots().begin(), scene.roots().end());
    TreeWriter w(std::move(roots));
    Json objects = Json::array();
    for (Json& o : w.writeAll()) objects.push_back(std::move(o));
    return Json{{"scene", scene.name()}, {"objects", std::move(objects)}};
}

// References to the root's parent or to the rest of its scene become null, since only this subtree
// counts as inside. A root pending destruction gives an empty object.
Json SceneWriter::writeObject(const Object& root) {
    TreeWriter w({&root});
    auto all = w.writeAll();
    return all.empty() ? Json::object() : std::move(all.front());
}

// The whole text is made before writeFile is called. Components left out and references written as
// null only log warnings; the error returned here is that of writing the file.
Result<void> SceneWriter::save(const Scene& scene, const std::string& path) {
    return json::writeFile(path, write(scene).dump(2) + "\n");
}

}  // namespace bh
