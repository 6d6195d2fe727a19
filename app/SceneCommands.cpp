/*
 * Lets a script load scenes and then look into them by object path and component type name. The
 * handlers share one chain of lookups: a path gives an object, a type name gives a registered
 * type, and the two together give a component whose registered fields become JSON. Each lookup
 * that finds nothing throws a DriverError, so the handlers work on references without testing them
 * again. No object is remembered between commands, so a path is resolved anew each time.
 */
#include "app/SceneCommands.h"

#include "app/App.h"
#include "app/Driver.h"
#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneManager.h"
#include "engine/data/WriteContext.h"
#include "engine/ui/UIButton.h"

namespace app {

bh::Object& objectAt(bh::World& world, const std::string& path) {
    bh::Object* o = world.findByPath(path);
    if (!o) throw DriverError("no object at \"" + path + "\"");
    return *o;
}

// Turns a misspelt type name into an error of its own, apart from the case of an object that lacks
// a component of a known type.
static const bh::TypeInfo& typeNamed(const bh::World& world, const std::string& typeName) {
    const bh::TypeInfo* t = world.context().registry().find(typeName);
    if (!t) throw DriverError("unknown component type \"" + typeName + "\"");
    return *t;
}

// Goes through the components in the object's own order and takes the first match, so a second
// component of the same type cannot be reached by this route.
bh::Component& componentOf(bh::Object& obj, const std::string& typeName) {
    const bh::TypeInfo& t = typeNamed(obj.world(), typeName);
    for (auto& c : obj.components())
        if (t.isInstance(*c)) return *c;
    throw DriverError("\"" + obj.world().pathOf(obj) + "\" has no " + typeName);
}

// Works from the component's actual type, not the one it was asked for by, so asking by a base
// type still lists the derived type's fields. When two fields share a name, the later one
// overwrites the earlier. An unregistered type gives an empty object.
nlohmann::json fieldsOf(const bh::Component& c) {
    nlohmann::json out = nlohmann::json::object();
    const bh::TypeInfo* t = c.world().context().registry().typeOf(c);
    if (!t) return out;
    bh::WriteContext ctx;
    for (const bh::Field* f : t->fields()) out[f->name] = f->get(&c, ctx);
    return out;
}

void addSceneCommands(App& app, Driver& driver) {
    driver.add("load", "load <scene> [additive]", [&app](const Driver::Args& a) {
        const std::string& name = Driver::arg(a, 0, "scene");
        bool additive = a.size() > 1 && a[1] == "additive";
        if (a.size() > 1 && !additive)
            throw DriverError("the second word may only be \"additive\"");
        auto& scenes = app.world().system<bh::SceneManager>();
        // Tested before anything is loaded, so an unknown name leaves the present scenes as they
        // are.
        if (scenes.buildIndexOf(name) < 0)
            throw DriverError("scene \"" + name + "\" is not on the build list");
        // Empties the failures left by earlier loads. Otherwise an old one would make this load
        // look failed.
        app.takeLoadFailures();
        auto result =
            scenes.loadScene(name, additive ? bh::LoadMode::Additive : bh::LoadMode::Single);
        // Also a scene that this one loads as it wakes (the game scene's level).
        if (!result || app.loadFailed()) throw DriverError(app.takeLoadFailures());
        return nlohmann::json{{"scene", name}, {"objects", app.world().objectCount()}};
    });
    driver.add("find", "find <ComponentType>", [&app](const Driver::Args& a) {
        const bh::TypeInfo& t = typeNamed(app.world(), Driver::arg(a, 0, "component type"));
        nlohmann::json paths = nlohmann::json::array();
        app.world().forEachObject([&](bh::Object& o) {
            for (auto& c : o.components())
                if (t.isInstance(*c)) {
                    paths.push_back(app.world().pathOf(o));
                    // One path per object, even when several of its components match.
                    break;
                }
            return true;
        });
        return nlohmann::json{{"paths", paths}};
    });
    driver.add("get", "get <object path> <ComponentType> [field]", [&app](const Driver::Args& a) {
        bh::Object& o = objectAt(app.world(), Driver::arg(a, 0, "object path"));
        bh::Component& c = componentOf(o, Driver::arg(a, 1, "component type"));
        if (a.size() < 3) return nlohmann::json{{"fields", fieldsOf(c)}};
        // Only the field asked for is written: a script that reads a component field by field
        // would otherwise write every field of it once per field.
        const bh::TypeInfo* t = c.world().context().registry().typeOf(c);
        const bh::Field* field = nullptr;
        if (t)
            for (const bh::Field* f : t->fields())
                if (f->name == a[2]) field = f;  // the last of a name, as fieldsOf keeps it
        if (!field) throw DriverError(std::string(c.typeName()) + " has no field \"" + a[2] + "\"");
        bh::WriteContext ctx;
        return nlohmann::json{{"value", field->get(&c, ctx)}};
    });
    driver.add("press", "press <object path>", [&app](const Driver::Args& a) {
        bh::Object& o = objectAt(app.world(), Driver::arg(a, 0, "object path"));
        // Asks for the button directly, not through componentOf, so the error can name what a
        // press needs.
        auto* button = o.getComponent<bh::UIButton>();
        if (!button) throw DriverError("\"" + app.world().pathOf(o) + "\" has no UIButton");
        return nlohmann::json{{"pressed", button->press()}};
    });
    driver.add("active", "active <object path>", [&app](const Driver::Args& a) {
        bh::Object& o = objectAt(app.world(), Driver::arg(a, 0, "object path"));
        return nlohmann::json{{"active", o.activeInHierarchy()}, {"activeSelf", o.activeSelf()}};
    });
}

}  // namespace app
