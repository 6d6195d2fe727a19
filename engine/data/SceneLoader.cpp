/*
 * Builds live objects from scene and template JSON in two passes. The first pass walks the tree,
 * creates objects and components, records their ids and queues the component fields. The second
 * pass applies the queued fields once the ids are known. A Builder holds the state of one load,
 * and its methods return false up the call chain after leaving the error text. The entry points
 * open a construction scope on the world around both passes, and on failure they remove what was
 * made before closing it. load, loadText and loadDocument hand over from name to text to parsed
 * document.
 */
#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/Codec.h"
#include "engine/data/FilePlace.h"
#include "engine/data/IdTable.h"
#include "engine/data/LoadLimits.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Registry.h"

namespace bh {

namespace {

/// Where a piece of JSON comes from: the file it is written in, the id prefix of the template
/// instance it belongs to ("" for the file being loaded), and the template's name.
struct Scope {
    // These pointers lead into the Builder's deques, so a Scope is valid only while its Builder
    // lives.
    const std::string* file;
    const std::string* prefix;
    const std::string* templateName;  // null outside templates
};

/// Field values waiting for every object of the build to exist (references can point forward).
struct Pending {
    Component* component;
    // Points into the parsed document, which must therefore stay alive and unchanged until
    // applyFields has run.
    const Json* fields;
    Scope scope;
};

// The keys that plain objects, template instances and overrides accept alike. A key added here
// passes the unknown-key checks, so applyProperties must read it too or it is silently ignored.
bool isObjectProperty(std::string_view k) {
    return k == "name" || k == "tag" || k == "layer" || k == "active" || k == "position" ||
           k == "rotation" || k == "scale";
}

// Call buildObject or buildTemplate for the roots first, then applyFields once. After a false
// return, read error() and drop the Builder, since counters such as depth_ are not wound back.
class Builder {
  public:
    Builder(World& world, Scene& scene, std::string mainFile)
        : world_(world), scene_(scene), mainFile_(std::move(mainFile)) {
        // The first entry of each deque belongs to the root scope, so both must exist before
        // rootScope() takes their addresses. The empty prefix leaves the ids of the main file as
        // written.
        files_.push_back(mainFile_);
        prefixes_.emplace_back();
        // failRaised reads the scope's pointers, so they must be set even if an exception comes
        // before the first object.
        here_.scope = rootScope();
    }

    Scope rootScope() { return {&files_.front(), &prefixes_.front(), nullptr}; }
    const std::string& error() const { return error_; }

    // `out` is set as soon as the object exists, so it can be non-null after a false return;
    // instantiateTemplate uses that to remove a half-built root.
    bool buildObject(const Json& node, Object* parent, const Scope& scope, Object*& out) {
        if (!node.is_object())
            return failAt(scope, parent, "", "",
                          "an object must be a JSON object, got " + json::describe(node));
        // The build recurses along the hierarchy: its depth is what bounds the stack.
        if (depth_ > LoadLimits::kObjectDepth)
            return failAt(scope, parent, "", "children",
                          "objects nested more than " + std::to_string(LoadLimits::kObjectDepth) +
                              " deep (templates included)");
        // An instance node makes no object of its own: the template's root takes its place and is
        // counted when buildTemplate calls back into this method.
        if (node.contains("template")) return buildInstance(node, parent, scope, out);

        if (made_ >= LoadLimits::kObjectsPerLoad)
            return failAt(scope, parent, "", "",
                          "the load makes more than " +
                              std::to_string(LoadLimits::kObjectsPerLoad) + " objects");
        // Counts the objects made since the outermost template began, and names that template.
        // Children that an outermost instance adds itself come after the stack has emptied, so
        // they count only towards the whole load.
        if (!stack_.empty() && made_ - expansionStart_ >= LoadLimits::kObjectsPerTemplate)
            return failAt(scope, parent, "", "",
                          "template \"" + stack_.front() + "\" makes more than " +
                              std::to_string(LoadLimits::kObjectsPerTemplate) +
                              " objects (the templates inside it included)");
        std::string name = "GameObject";
        // A name that is not a string falls back to the default here and is then refused by
        // applyProperties, which can report it with the object's path.
        if (auto n = node.find("name"); n != node.end() && n->is_string())
            name = n->get<std::string>();
        Object& o = world_.createObject(std::move(name), parent, &scene_);
        ++made_;
        out = &o;
        here_ = {scope, &o, {}, {}};
        // Checked after the object is made, so that the error can name it.
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& k = it.key();
            if (k == "id" || k == "components" || k == "children" || isObjectProperty(k)) continue;
            return failAt(scope, &o, "", "", "unknown key \"" + k + "\"");
        }
        if (!registerId(node, scope, &o, nullptr)) return false;
        if (!applyProperties(node, o, scope)) return false;
        if (auto c = node.find("components"); c != node.end())
            if (!buildComponents(*c, o, scope)) return false;
        if (auto c = node.find("children"); c != node.end())
            if (!buildChildren(*c, o, scope)) return false;
        return true;
    }

    bool buildChildren(const Json& list, Object& o, const Scope& scope) {
        if (!list.is_array())
            return failAt(scope, &o, "", "children",
                          "expected a list, got " + json::describe(list));
        // Raised for the whole list, not per child. A failure leaves it raised, which does no harm
        // because the build stops there.
        ++depth_;
        for (const Json& child : list) {
            Object* made = nullptr;
            if (!buildObject(child, &o, scope, made)) return false;
        }
        --depth_;
        return true;
    }

    /// Builds the template `name` under `parent` with ids prefixed by `prefix`.
    bool buildTemplate(std::string_view name, Object* parent, const std::string& prefix,
                       const Scope& outer, Object*& out) {
        std::string key(name);
        // stack_ holds only the templates being expanded at this moment. With "a" and "b" open,
        // asking for "a" again fails, while two sibling instances of "a" are fine because the
        // first has been popped.
        if (std::find(stack_.begin(), stack_.end(), key) != stack_.end())
            return failAt(outer, parent, "", "", "template \"" + key + "\" instances itself");
        if (stack_.size() >= static_cast<size_t>(LoadLimits::kTemplateDepth))
            return failAt(outer, parent, "", "",
                          "templates nested more than " +
                              std::to_string(LoadLimits::kTemplateDepth) + " deep (at \"" + key +
                              "\")");
        Assets& assets = world_.context().assets();
        auto doc = assets.templateDocument(name);
        if (!doc) return failAt(outer, parent, "", "", doc.error());
        // These three entries are kept after the template is built, because queued fields still
        // point at them until applyFields.
        files_.push_back(assets.displayPath(assets.templatePath(name)));
        templateNames_.push_back(key);
        prefixes_.push_back(prefix);
        Scope inner{&files_.back(), &prefixes_.back(), &templateNames_.back()};
        // Only the outermost template sets the start. If 40 objects exist when it begins, the
        // start is 40, and at 45 the count is 5 even when a nested template made some of them.
        if (stack_.empty()) expansionStart_ = made_;
        stack_.push_back(key);
        bool ok = buildObject(**doc, parent, inner, out);
        stack_.pop_back();
        // A root that is itself an instance was already named while that inner template was built.
        // For the key "kitchen/cooker" the name becomes "cooker"; a "name" on the instance node is
        // applied later and replaces it.
        if (ok && !(*doc)->contains("name") && !(*doc)->contains("template")) {
            // An unnamed template root takes the template's name (its last path segment).
            size_t slash = key.rfind('/');
            out->name = slash == std::string::npos ? key : key.substr(slash + 1);
        }
        return ok;
    }

    // Expands the template first and then lays the instance's own keys over the result: id,
    // properties, overrides, extra components and extra children. These belong to the file holding
    // the instance, so they use `scope` and not the template's inner scope.
    bool buildInstance(const Json& node, Object* parent, const Scope& scope, Object*& out) {
        const Json& t = node["template"];
        if (!t.is_string())
            return failAt(scope, parent, "", "template",
                          "expected a template name, got " + json::describe(t));
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& k = it.key();
            if (k == "template" || k == "id" || k == "overrides" || k == "components" ||
                k == "children" || isObjectProperty(k))
                continue;
            return failAt(scope, parent, "", "",
                          "unknown key \"" + k + "\" in a template instance");
        }
        // Inside the prefix "cooker1/", an instance with id "lamp" gets "cooker1/lamp/". Without
        // an id it gets "cooker1/#3/" if two nameless ones came before, which keeps their inner
        // ids apart. An id that is not a string also takes this path and is refused by registerId
        // below.
        std::string prefix = *scope.prefix;
        if (auto id = node.find("id"); id != node.end() && id->is_string()) {
            prefix += id->get_ref<const std::string&>();
        } else {
            prefix += '#';
            prefix += std::to_string(++anonymous_);
        }
        prefix += '/';
        if (!buildTemplate(t.get_ref<const std::string&>(), parent, prefix, scope, out))
            return false;
        Object& root = *out;
        // The root is registered under the instance's id in the outer scope, besides any id it has
        // in the template. With "cooker1" outside and "body" inside, the main file can reach it as
        // "cooker1" or "cooker1/body".
        if (!registerId(node, scope, &root, nullptr)) return false;
        if (!applyProperties(node, root, scope)) return false;
        if (auto ov = node.find("overrides"); ov != node.end())
            if (!applyOverrides(*ov, root, scope)) return false;
        if (auto c = node.find("components"); c != node.end())
            if (!buildComponents(*c, root, scope)) return false;
        if (auto c = node.find("children"); c != node.end())
            if (!buildChildren(*c, root, scope)) return false;
        return true;
    }

    // Each key is a path of child names below the instance's root, and an empty key means the root
    // itself. Object properties take effect at once, while component fields join the queue.
    bool applyOverrides(const Json& ov, Object& root, const Scope& scope) {
        if (!ov.is_object())
            return failAt(scope, &root, "", "overrides",
                          "expected an object of child paths, got " + json::describe(ov));
        // Find every target first: a renaming override must not change where the others go.
        std::vector<std::pair<Object*, const Json*>> targets;
        targets.reserve(ov.size());
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            Object* target = findByNames(root, it.key());
            if (!target)
                return failAt(scope, &root, "", "",
                              "override \"" + it.key() + "\": the template has no such child");
            if (!it.value().is_object())
                return failAt(scope, target, "", "",
                              "override \"" + it.key() + "\": expected an object, got " +
                                  json::describe(it.value()));
            targets.emplace_back(target, &it.value());
        }
        for (auto& [target, props] : targets) {
            if (!applyProperties(*props, *target, scope)) return false;
            for (auto it = props->begin(); it != props->end(); ++it) {
                const std::string& k = it.key();
                if (isObjectProperty(k)) continue;
                // A key that is not an object property is taken as a component type name.
                const TypeInfo* type = world_.context().registry().find(k);
                if (!type) return failAt(scope, target, k, "", "unknown component type");
                Component* found = nullptr;
                for (auto& c : target->components())
                    if (type->isInstance(*c)) {
                        found = c.get();
                        break;
                    }
                if (!found) return failAt(scope, target, k, "", "the object has no such component");
                if (!it.value().is_object())
                    return failAt(
                        scope, target, k, "",
                        "expected an object of fields, got " + json::describe(it.value()));
                // Queued after the template's own fields for the same component, and applyFields
                // keeps that order, so the override wins: a template value of 2 is set first, then
                // the override's 5. Ids in the override resolve in the scope of the instance, not
                // of the template.
                pending_.push_back({found, &it.value(), scope});
            }
        }
        return true;
    }

    // Makes the listed components in order, with their ids and enabled state, but only queues
    // their fields, since a reference in them may name something not built yet.
    bool buildComponents(const Json& list, Object& o, const Scope& scope) {
        if (!list.is_array())
            return failAt(scope, &o, "", "components",
                          "expected a list, got " + json::describe(list));
        for (const Json& c : list) {
            if (!c.is_object())
                return failAt(scope, &o, "", "",
                              "a component must be an object, got " + json::describe(c));
            auto t = c.find("type");
            if (t == c.end() || !t->is_string())
                return failAt(scope, &o, "", "", "a component needs a \"type\"");
            const std::string& typeName = t->get_ref<const std::string&>();
            const TypeInfo* type = world_.context().registry().find(typeName);
            if (!type) return failAt(scope, &o, typeName, "", "unknown component type");
            if (type->isAbstract())
                return failAt(scope, &o, typeName, "", "the type is abstract and cannot be made");
            for (auto it = c.begin(); it != c.end(); ++it) {
                const std::string& k = it.key();
                if (k != "type" && k != "id" && k != "enabled" && k != "fields")
                    return failAt(scope, &o, typeName, "", "unknown key \"" + k + "\"");
            }
            // Noted before the component is made, so an exception from here on is reported against
            // this type.
            here_ = {scope, &o, typeName, {}};
            Component* comp = o.addComponent(type->create());
            if (auto e = c.find("enabled"); e != c.end()) {
                if (!e->is_boolean())
                    return failAt(scope, &o, typeName, "enabled",
                                  "expected true or false, got " + json::describe(*e));
                comp->setEnabled(e->get<bool>());
            }
            // The entry carries the component as well as the object, so a reference by this id
            // gets exactly this component, even if the object has several of the type.
            if (!registerId(c, scope, &o, comp, typeName)) return false;
            if (auto f = c.find("fields"); f != c.end()) {
                if (!f->is_object())
                    return failAt(scope, &o, typeName, "fields",
                                  "expected an object of fields, got " + json::describe(*f));
                pending_.push_back({comp, &*f, scope});
            }
        }
        return true;
    }

    // The second pass: sets the queued fields in the order they were queued and stops at the first
    // refusal. It must run after the last object is built, or forward references would be reported
    // as dangling.
    bool applyFields() {
        ReadContext ctx;
        for (const Pending& p : pending_) {
            const TypeInfo* type = world_.context().registry().typeOf(*p.component);
            const std::string typeName(p.component->typeName());
            if (!type)
                return failAt(p.scope, &p.component->object(), typeName, "",
                              "unknown component type");
            // A new context for each entry brings that entry's prefix: "door" written inside
            // instance "cooker1" is looked up as "cooker1/door".
            ctx = ReadContext(&ids_, *p.scope.prefix);
            for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
                here_ = {p.scope, &p.component->object(), typeName, it.key()};
                const Field* f = type->findField(it.key());
                if (!f)
                    return failAt(p.scope, &p.component->object(), typeName, it.key(),
                                  "unknown field");
                // The element path is joined to the field name, so a failure at "[2].count" in the
                // field "items" is reported as "items[2].count".
                if (!f->set(p.component, it.value(), ctx))
                    return failAt(p.scope, &p.component->object(), typeName,
                                  it.key() + ctx.errorPath(), ctx.error());
            }
        }
        return true;
    }

  private:
    // A missing id is fine, but an empty or repeated one is refused. `c` is null when the id
    // belongs to an object.
    bool registerId(const Json& node, const Scope& scope, Object* o, Component* c,
                    std::string_view typeName = {}) {
        auto id = node.find("id");
        if (id == node.end()) return true;
        if (!id->is_string() || id->get_ref<const std::string&>().empty())
            return failAt(scope, o, typeName, "id",
                          "expected a non-empty string, got " + json::describe(*id));
        const std::string& s = id->get_ref<const std::string&>();
        // Uniqueness is judged on the prefixed id, so two instances of one template can both
        // contain "door". The message shows the id as the file writes it.
        if (!ids_.add(*scope.prefix + s, {o, c}))
            return failAt(scope, o, typeName, "id", "duplicate id \"" + s + "\"");
        return true;
    }

    // Changes only the properties present in `node`, which lets new objects, instances and
    // overrides share it. A later call therefore keeps whatever it does not mention.
    bool applyProperties(const Json& node, Object& o, const Scope& scope) {
        // This context has no ids, as none of these properties is a reference.
        ReadContext ctx;
        auto prop = [&](const char* key, auto& value) {
            auto it = node.find(key);
            if (it == node.end()) return true;
            using V = std::remove_reference_t<decltype(value)>;
            if (Codec<V>::read(value, *it, ctx)) return true;
            return failAt(scope, &o, "", key, ctx.error());
        };
        if (auto n = node.find("name"); n != node.end()) {
            if (!n->is_string())
                return failAt(scope, &o, "", "name",
                              "expected a string, got " + json::describe(*n));
            o.name = n->get<std::string>();
        }
        if (!prop("tag", o.tag) || !prop("layer", o.layer)) return false;
        // Checked after the assignment; a refused layer ends the load, and the object is removed
        // with it.
        if (o.layer < 0 || o.layer > 31)
            return failAt(scope, &o, "", "layer", "a layer is 0 to 31");
        // Read as plain values, then assigned, so the object hears of the change.
        auto transformProp = [&](const char* key, auto& field) {
            auto value = field.value();
            if (!prop(key, value)) return false;
            field = value;
            return true;
        };
        if (!transformProp("position", o.localPosition) ||
            !transformProp("rotation", o.localRotation) || !transformProp("scale", o.localScale))
            return false;
        if (auto a = node.find("active"); a != node.end()) {
            bool active = true;
            if (!Codec<bool>::read(active, *a, ctx))
                return failAt(scope, &o, "", "active", ctx.error());
            o.setActive(active);
        }
        return true;
    }

    // Follows child names downwards from `root`, whose own name is not part of the path. For "a/b"
    // the first turn looks for "a" and leaves "b", and the second finds "b" and leaves nothing. A
    // missing child gives null, which ends the loop.
    static Object* findByNames(Object& root, std::string_view path) {
        Object* cur = &root;
        while (cur && !path.empty()) {
            size_t p = path.find('/');
            std::string_view seg = path.substr(0, p);
            path = p == std::string_view::npos ? std::string_view{} : path.substr(p + 1);
            cur = World::findAmong(cur->children(), seg);
        }
        return cur;
    }

    // Composes the message from the file, object, template, component and field, leaving out empty
    // parts, and returns false so that callers can return the call itself. With no object, the
    // text reads like: main.json: top level: message.
    bool failAt(const Scope& scope, const Object* o, std::string_view component,
                std::string_view field, std::string_view message) {
        std::string e = *scope.file + ":";
        if (o)
            e += " object \"" + World::pathInScene(*o) + "\"";
        else
            e += " top level";
        if (scope.templateName) e += " (template \"" + *scope.templateName + "\")";
        if (!component.empty()) e += ", component \"" + std::string(component) + "\"";
        if (!field.empty()) e += ", field \"" + std::string(field) + "\"";
        e += ": ";
        e += message;
        // An error inside a template file also names the load that pulled it in.
        if (*scope.file != mainFile_) e += " (while loading " + mainFile_ + ")";
        error_ = std::move(e);
        return false;
    }

    World& world_;
    Scene& scene_;
    std::string mainFile_;
    IdTable ids_;
    std::vector<Pending> pending_;
    // Deques: scopes point at their strings while more are added.
    std::deque<std::string> files_;
    std::deque<std::string> prefixes_;
    std::deque<std::string> templateNames_;
    // Names of the templates being expanded, outermost first.
    std::vector<std::string> stack_;
    // Runs on through the whole build and is not reset per template, so no two nameless instances
    // share a number.
    size_t anonymous_ = 0;
    std::string error_;

    /// The last place the build reached, for errors raised rather than returned.
    struct Place {
        Scope scope{nullptr, nullptr, nullptr};
        const Object* object = nullptr;
        std::string component;
        std::string field;
    };
    // Kept up to date by buildObject, buildComponents and applyFields, and read only by
    // failRaised.
    Place here_;
    int depth_ = 1;
    size_t made_ = 0;
    size_t expansionStart_ = 0;  // made_ when the outermost template instance began

  public:
    // For a failure that belongs to no single object, such as one reported by the beforeAwake
    // callback.
    bool failTop(std::string message) {
        error_ = mainFile_ + ": " + message;
        return false;
    }
    /// An error the JSON library raised while building, at the last place reached. Field
    /// codecs check types before reading, so this is a guard, not a way of reporting.
    bool failRaised(const std::exception& e) {
        std::string what = e.what();
        // Cuts the library's own tag: "[json.exception.type_error.302] type must be string"
        // becomes "type must be string".
        if (size_t p = what.find("] "); what.rfind("[json.exception.", 0) == 0 && p != what.npos)
            what = what.substr(p + 2);
        return failAt(here_.scope, here_.object, here_.component, here_.field,
                      "the JSON library refused the value: " + what);
    }
};

}  // namespace

std::string SceneLoader::parseError(std::string_view file, const json::ParseFailure& failure,
                                    std::string_view templateName) {
    std::string f(file);
    // Without a path, the failure has no place in the object tree, and the message is joined
    // straight after "at".
    if (failure.path.empty()) return f + ": bad JSON at " + failure.message;
    // A value refused while parsing: the object and field it belongs to, then where it is.
    std::string message = failure.message;
    std::string at;
    if (size_t colon = message.find(": "); colon != std::string::npos) {
        at = message.substr(0, colon);
        message = message.substr(colon + 2);
    }
    return f + ": " + FilePlace::describe(failure.partial, failure.path, templateName) + ": " +
           message + (at.empty() ? "" : " (" + at + ")");
}

Result<Scene*> SceneLoader::load(World& world, std::string_view sceneName, int buildIndex,
                                 const BeforeAwake& beforeAwake) {
    // Tested before the name is used to form a file path.
    if (!Assets::isAssetName(sceneName))
        return Error{"\"" + std::string(sceneName) + "\" is not a scene name"};
    Assets& assets = world.context().assets();
    std::string path = assets.scenePath(sceneName);
    std::string shown = assets.displayPath(path);
    auto text = json::readFile(path, LoadLimits::kSceneFileBytes);
    if (!text) {
        // Compares with the exact text of json::readFile; if that wording changes, this case falls
        // through to the plainer message below.
        if (text.error() == "no such file")
            return Error{shown + ": no such scene file (scene \"" + std::string(sceneName) + "\")"};
        return Error{shown + ": " + text.error()};
    }
    return loadText(world, *text, sceneName, shown, buildIndex, beforeAwake);
}

Result<Scene*> SceneLoader::loadText(World& world, std::string_view text,
                                     std::string_view sceneName, std::string_view file,
                                     int buildIndex, const BeforeAwake& beforeAwake) {
    json::ParseFailure failure;
    auto doc = json::parse(text, &failure);
    if (!doc) return Error{SceneLoader::parseError(file, failure)};
    // `doc` stays alive in this function until the build is over, as the queued field pointers
    // need.
    return loadDocument(world, *doc, sceneName, file, buildIndex, beforeAwake);
}

Result<Scene*> SceneLoader::loadDocument(World& world, const Json& doc, std::string_view sceneName,
                                         std::string_view file, int buildIndex,
                                         const BeforeAwake& beforeAwake) {
    std::string shown(file);
    // This and the two checks after it come before the scene is created, so their early returns
    // have nothing to undo.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        return Error{shown + ": a scene file is an object with a list \"objects\""};
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scene" && it.key() != "objects")
            return Error{shown + ": unknown key \"" + it.key() + "\""};
    // The "scene" key is optional, but if present it must equal the requested name.
    if (auto s = doc.find("scene"); s != doc.end() && (!s->is_string() || *s != sceneName))
        return Error{shown + ": the file names the scene " + s->dump() + ", not \"" +
                     std::string(sceneName) + "\""};

    ContextScope current(world);  // field codecs read templates through the current context
    // Remembered so that a failed load can make it the active scene again.
    Scene* previousActive = &world.activeScene();
    Scene& scene = world.createScene(std::string(sceneName), buildIndex);
    Builder b(world, scene, shown);
    world.beginConstruction();
    bool ok = true;
    Scope scope = b.rootScope();
    try {
        for (const Json& node : doc["objects"]) {
            Object* made = nullptr;
            if (!(ok = b.buildObject(node, nullptr, scope, made))) break;
        }
        // Waits for all roots, because a field under the first root may refer to an object under
        // the last.
        if (ok) ok = b.applyFields();
        // The callback sees the scene with its fields set but before any Awake, and can still
        // reject the load by returning an error.
        if (ok && beforeAwake)
            if (Result<void> r = beforeAwake(scene); !r) ok = b.failTop(r.error());
    } catch (const Json::exception& e) {
        ok = b.failRaised(e);
    }
    if (!ok) {
        // Destroyed before the construction scope closes, so that nothing of it wakes.
        world.unloadScene(scene, true);
        world.endConstruction(nullptr);
        if (world.findScene(previousActive->name()) == previousActive)
            world.setActiveScene(*previousActive);
        return Error{b.error()};
    }
    // Closing the outermost scope runs Awake and OnEnable for everything built, in the order
    // it was built (hierarchy order).
    world.endConstruction(nullptr);
    return &scene;
}

Result<Object*> SceneLoader::instantiateTemplate(World& world, std::string_view templateName,
                                                 Object* parent, Scene* scene,
                                                 std::optional<Vec3> position,
                                                 std::optional<Quat> rotation) {
    ContextScope current(world);
    // A parent decides the scene even if `scene` is given; without either, the active scene is
    // used.
    Scene& target = parent ? *parent->scene() : scene ? *scene : world.activeScene();
    // The label stands in for a main file name, so errors in the template's file end with "while
    // loading" and this text.
    Builder b(world, target, "template \"" + std::string(templateName) + "\"");
    world.beginConstruction();
    Object* root = nullptr;
    // Ids live in this Builder alone, so an empty prefix cannot clash with earlier instances of
    // the same template.
    std::string prefix;
    bool ok;
    try {
        ok = b.buildTemplate(templateName, parent, prefix, b.rootScope(), root);
        if (ok) ok = b.applyFields();
    } catch (const Json::exception& e) {
        ok = b.failRaised(e);
    }
    if (ok) {
        // Set after the template's own values, which they replace, and before construction closes,
        // so Awake finds the object in its final place.
        if (position) root->setPosition(*position);
        if (rotation) root->setRotation(*rotation);
    }
    if (!ok) {
        // The root is null if the failure came before it was created. Otherwise it is destroyed
        // and flushed while construction is still open, so that nothing of it wakes.
        if (root) {
            world.destroy(*root);
            world.flushDestroyed();
        }
        world.endConstruction(nullptr);
        return Error{b.error()};
    }
    world.endConstruction(root);
    return root;
}

}  // namespace bh
