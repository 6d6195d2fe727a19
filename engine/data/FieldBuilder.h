#pragma once
// Adds fields to a component type or a record type during registration:
//   type.field("movementSpeed", &ReferenceManager::movementSpeed);
//   type.property<bool>("isOpen", &Door::isOpen, &Door::setOpen);
#include <string>
#include <type_traits>

#include "engine/data/Codec.h"

namespace bh {

template <class Owner, class Info>
class FieldBuilder {
  public:
    explicit FieldBuilder(Info& info) : info_(info) {}
    Info& info() { return info_; }

    /// A data member of Owner (or of one of its bases).
    template <class C, class V>
    FieldBuilder& field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, Owner>, "the member belongs to another class");
        Field f;
        f.name = std::move(name);
        f.kind = Codec<V>::kind;
        f.typeName = Codec<V>::typeName();
        f.get = [member](const void* o, WriteContext& ctx) -> Json {
            return Codec<V>::write(self(o)->*member, ctx);
        };
        f.set = [member](void* o, const Json& j, ReadContext& ctx) {
            return Codec<V>::read(self(o)->*member, j, ctx);
        };
        f.copy = [member](void* dst, const void* src, CopyContext& ctx) {
            Codec<V>::copy(self(dst)->*member, self(src)->*member, ctx);
        };
        add(std::move(f));
        return *this;
    }

    /// A value reached through a getter and a setter (for state that must run code when set).
    template <class V, class Get, class Set>
    FieldBuilder& property(std::string name, Get get, Set set) {
        Field f;
        f.name = std::move(name);
        f.kind = Codec<V>::kind;
        f.typeName = Codec<V>::typeName();
        f.get = [get](const void* o, WriteContext& ctx) -> Json {
            return Codec<V>::write(std::invoke(get, *self(o)), ctx);
        };
        f.set = [get, set](void* o, const Json& j, ReadContext& ctx) {
            V v = std::invoke(get, *self(o));
            if (!Codec<V>::read(v, j, ctx)) return false;
            std::invoke(set, *self(o), std::move(v));
            return true;
        };
        f.copy = [get, set](void* dst, const void* src, CopyContext& ctx) {
            V v{};
            Codec<V>::copy(v, std::invoke(get, *self(src)), ctx);
            std::invoke(set, *self(dst), std::move(v));
        };
        add(std::move(f));
        return *this;
    }

  private:
    // Component fields receive the Component* as void*; record fields the record itself.
    static Owner* self(void* p) {
        if constexpr (std::is_base_of_v<Component, Owner>)
            return static_cast<Owner*>(static_cast<Component*>(p));
        else
            return static_cast<Owner*>(p);
    }
    static const Owner* self(const void* p) {
        if constexpr (std::is_base_of_v<Component, Owner>)
            return static_cast<const Owner*>(static_cast<const Component*>(p));
        else
            return static_cast<const Owner*>(p);
    }
    void add(Field f) {
        if constexpr (std::is_same_v<Info, RecordInfo>)
            if (info_.findField(f.name)) return;  // a record field named twice keeps the first
        info_.addField(std::move(f));
    }

    Info& info_;
};

template <class T>
using TypeBuilder = FieldBuilder<T, TypeInfo>;
template <class T>
using RecordBuilder = FieldBuilder<T, RecordInfo>;

}  // namespace bh
