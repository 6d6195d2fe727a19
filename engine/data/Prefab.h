#pragma once
// A template to make copies of: either a template file under assets/templates/ (by name), or a
// live scene object (a field may point at an object in the scene to copy, as level data does
// for pooled things). bh::instantiate (engine/data/Instantiate.h) makes the copies.
#include <string>

#include "engine/core/Handle.h"

namespace bh {

class Object;

struct Prefab {
    std::string templateName;  ///< "Box" for assets/templates/Box.template.json
    Ref<Object> object;        ///< used when no template name is set

    Prefab() = default;
    explicit Prefab(std::string name) : templateName(std::move(name)) {}
    static Prefab of(Object* o) {
        Prefab p;
        p.object = o;
        return p;
    }
    bool empty() const { return templateName.empty() && !object; }
    bool operator==(const Prefab& o) const {
        return templateName == o.templateName && object == o.object;
    }
};

}  // namespace bh
