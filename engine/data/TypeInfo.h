#pragma once
// A registered component type: its name, its base type's name (whose fields it inherits), a
// factory, a type test and its own fields in registration order.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Field.h"

namespace bh {

class Component;

class TypeInfo {
  public:
    using Factory = std::unique_ptr<Component> (*)();
    using Test = bool (*)(const Component&);

    TypeInfo(std::string name, std::string baseName, Factory factory, Test test)
        : name_(std::move(name)), baseName_(std::move(baseName)), factory_(factory), test_(test) {}

    const std::string& name() const { return name_; }
    const std::string& baseName() const { return baseName_; }
    /// The registered base type, or null (also when the base was never registered).
    const TypeInfo* base() const;
    /// Null for abstract types.
    std::unique_ptr<Component> create() const { return factory_ ? factory_() : nullptr; }
    bool isAbstract() const { return factory_ == nullptr; }
    /// True when `c` is of this type or of a type derived from it.
    bool isInstance(const Component& c) const { return test_(c); }
    /// True when this type is `other` or derives from it through registered bases.
    bool isA(const TypeInfo& other) const;

    /// The fields declared by this type itself.
    const std::deque<Field>& ownFields() const { return fields_; }
    /// Every field, the base type's first.
    const std::vector<const Field*>& fields() const;
    /// Searches the base types too.
    const Field* findField(std::string_view name) const;

    /// Adds a field (the registration macros' builders call this).
    Field& addField(Field f);

  private:
    void index() const;

    std::string name_;
    std::string baseName_;
    Factory factory_;
    Test test_;
    std::deque<Field> fields_;  // deque: fields keep their address as more are added
    mutable bool indexed_ = false;
    mutable size_t indexGeneration_ = 0;  // registry generation the index was built for
    mutable std::vector<const Field*> all_;
    mutable std::unordered_map<std::string_view, const Field*> byName_;
};

}  // namespace bh
