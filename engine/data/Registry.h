#pragma once
// The registry of component types, enumerations and records. Types register once, beside their
// class, with the macros of engine/data/Register.h, during static initialisation: the registry is
// static data, the same for every engine context. The scene loader, the writer, the copier and
// the developer tools reach it through their context (Context::registry()).
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/data/EnumInfo.h"
#include "engine/data/RecordInfo.h"
#include "engine/data/TypeInfo.h"

namespace bh {

class Component;
class Context;
namespace detail {
struct Registration;
}

class Registry {
  public:
    /// Adds a component type; a second registration of the same name is refused (logged) and
    /// the first one returned.
    TypeInfo& addType(std::string name, std::string baseName, TypeInfo::Factory factory,
                      TypeInfo::Test test);
    const TypeInfo* find(std::string_view name) const;
    /// The registered type of a live component (by its BH_COMPONENT name), or null.
    const TypeInfo* typeOf(const Component& c) const;
    /// Every component type in registration order.
    const std::vector<const TypeInfo*>& types() const { return order_; }

    EnumInfo& addEnum(std::type_index type, EnumInfo info);
    const EnumInfo* findEnum(std::type_index type) const;
    const EnumInfo* findEnum(std::string_view name) const;

    RecordInfo& addRecord(std::type_index type, std::string name);
    const RecordInfo* findRecord(std::type_index type) const;

    /// Changes whenever a type is added, so cached field indexes know to rebuild.
    size_t generation() const { return generation_; }

  private:
    friend class Context;
    friend struct detail::Registration;
    static Registry& shared();
    Registry() = default;
    std::unordered_map<std::string_view, std::unique_ptr<TypeInfo>> types_;
    std::vector<const TypeInfo*> order_;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
    std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>> records_;
    size_t generation_ = 1;
};

namespace detail {
/// The registration's own way in, for the code that runs during static initialisation, before
/// any context exists: the registrars (engine/data/Register.h), the field codecs and the type
/// records. Everything else goes through Context::registry().
struct Registration {
    static Registry& registry() { return Registry::shared(); }
};
}  // namespace detail

}  // namespace bh
