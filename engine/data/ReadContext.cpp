/*
 * Looks up the ids that JSON fields refer to and keeps the reason and place of a refused value.
 * resolve finds the prefixed id, and resolveComponent starts from its result and checks or picks a
 * component. Both report through fail, which stores the first message with the element path built
 * so far by pushIndex and pushField.
 */
#include "engine/data/ReadContext.h"

#include "engine/core/Context.h"
#include "engine/core/Object.h"
#include "engine/data/Registry.h"

namespace bh {

bool ReadContext::fail(std::string message) {
    if (error_.empty()) {
        error_ = std::move(message);
        // Copied now, since popTo can shorten where_ before the error is read.
        errorPath_ = where_;
    }
    return false;
}

bool ReadContext::resolve(std::string_view id, IdTarget& out) {
    if (!ids_) return fail("references cannot be resolved here");
    key_.assign(prefix_);
    key_.append(id);
    const IdTarget* t = ids_->find(key_);
    if (!t || !t->object) return fail("dangling reference \"" + std::string(id) + "\"");
    out = *t;
    return true;
}

bool ReadContext::resolveComponent(std::string_view id, std::string_view typeName, IdTarget& out) {
    if (!resolve(id, out)) return false;
    const TypeInfo* type = Context::current().registry().find(typeName);
    if (!type) return fail("unknown component type \"" + std::string(typeName) + "\"");
    // An id that names a component must match the type itself; its siblings are not tried.
    if (out.component) {
        if (type->isInstance(*out.component)) return true;
        return fail("\"" + std::string(id) + "\" is a " + std::string(out.component->typeName()) +
                    ", not a " + std::string(typeName));
    }
    for (auto& c : out.object->components())
        if (type->isInstance(*c)) {
            out.component = c.get();
            return true;
        }
    return fail("object \"" + std::string(id) + "\" has no component " + std::string(typeName));
}

void ReadContext::pushIndex(size_t i) {
    where_ += '[';
    where_ += std::to_string(i);
    where_ += ']';
}

void ReadContext::pushField(std::string_view name) {
    where_ += '.';
    where_ += name;
}

}  // namespace bh
