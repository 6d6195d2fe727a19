/*
 * Stores component types, enumerations and records for lookup by name or C++ type. Registrars fill
 * it during static initialisation through shared(), and the find methods give null for what was
 * not registered. A repeated registration is logged: types and records keep the first entry, while
 * enumerations take the last.
 */
#include "engine/data/Registry.h"

#include "engine/core/Component.h"
#include "engine/platform/Log.h"

namespace bh {

Registry& Registry::shared() {
    // A function-local static: registrars in other files run during static initialisation and
    // must find the registry constructed, whatever the order of those files.
    static Registry r;
    return r;
}

TypeInfo& Registry::addType(std::string name, std::string baseName, TypeInfo::Factory factory,
                            TypeInfo::Test test) {
    if (auto it = types_.find(name); it != types_.end()) {
        Log::error("component type \"" + name + "\" is registered twice; the first is kept");
        return *it->second;
    }
    auto info = std::make_unique<TypeInfo>(std::move(name), std::move(baseName), factory, test);
    TypeInfo& ref = *info;
    // The map key is a string_view, so it is taken from the heap-held info; the `name` parameter
    // has been moved from and ends with the call.
    types_.emplace(ref.name(), std::move(info));
    order_.push_back(&ref);
    ++generation_;
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::typeOf(const Component& c) const {
    return find(c.typeName());
}

EnumInfo& Registry::addEnum(std::type_index type, EnumInfo info) {
    // operator[] makes an empty slot for a new type, so a non-null slot means an earlier
    // registration.
    auto& slot = enums_[type];
    if (slot) Log::error("enumeration \"" + info.name() + "\" is registered twice; the last wins");
    slot = std::make_unique<EnumInfo>(std::move(info));
    return *slot;
}

const EnumInfo* Registry::findEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : it->second.get();
}

const EnumInfo* Registry::findEnum(std::string_view name) const {
    // The map is keyed by C++ type, so a name needs a scan of the values.
    for (auto& [t, e] : enums_)
        if (e->name() == name) return e.get();
    return nullptr;
}

RecordInfo& Registry::addRecord(std::type_index type, std::string name) {
    auto& slot = records_[type];
    if (slot) {
        Log::error("record \"" + name + "\" is registered twice; the first is kept");
        return *slot;
    }
    slot = std::make_unique<RecordInfo>(std::move(name));
    return *slot;
}

const RecordInfo* Registry::findRecord(std::type_index type) const {
    auto it = records_.find(type);
    return it == records_.end() ? nullptr : it->second.get();
}

}  // namespace bh
