#pragma once
// Registration of component types, enumerations and records, written once beside each class:
//
//   // in ReferenceManager.cpp
//   BH_REGISTER_COMPONENT(ReferenceManager) {
//       type.field("movementSpeed", &ReferenceManager::movementSpeed);
//       type.field("MainCam", &ReferenceManager::MainCam);
//   }
//   BH_REGISTER_COMPONENT_BASE(ItemReciver_InPlayer, ProductReciever_Base) { ... }
//   BH_REGISTER_ENUM(RawMaterial, {{"Burger", 0}, {"Donut", 1}});
//   BH_REGISTER_RECORD(RawMaterial_info) { type.field("rawMaterial",
//   &RawMaterial_info::rawMaterial); }
//
// The class declares its type name with BH_COMPONENT(Type) (engine/core/Component.h). The
// registrations run during static initialisation; executables link the engine and game
// libraries whole so that none is dropped.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/data/FieldBuilder.h"
#include "engine/data/Registry.h"

namespace bh {

template <class T>
struct ComponentRegistrar {
    ComponentRegistrar(std::string_view baseName, void (*fields)(TypeBuilder<T>&)) {
        static_assert(std::is_base_of_v<Component, T>, "not a component");
        static_assert(detail::HasTypeName<T>, "declare the type name with BH_COMPONENT");
        TypeInfo::Factory factory = nullptr;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            factory = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        TypeInfo& info = detail::Registration::registry().addType(
            std::string(T::kTypeName), std::string(baseName), factory,
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        TypeBuilder<T> builder(info);
        if (fields) fields(builder);
    }
};

/// Registers enumeration E under `name`; values read by name or number, written by name.
template <class E>
const EnumInfo& registerEnum(std::string name,
                             std::initializer_list<std::pair<const char*, int64_t>> entries) {
    static_assert(std::is_enum_v<E>, "not an enumeration");
    std::vector<EnumInfo::Entry> list;
    for (auto& [n, v] : entries) list.emplace_back(n, v);
    return detail::Registration::registry().addEnum(typeid(E),
                                                    EnumInfo(std::move(name), std::move(list)));
}

/// Registers record R under `name`; chain .field(...) calls on the result.
template <class R>
RecordBuilder<R> registerRecord(std::string name) {
    return RecordBuilder<R>(detail::Registration::registry().addRecord(typeid(R), std::move(name)));
}

template <class R>
struct RecordRegistrar {
    RecordRegistrar(std::string name, void (*fields)(RecordBuilder<R>&)) {
        RecordBuilder<R> b = registerRecord<R>(std::move(name));
        fields(b);
    }
};

}  // namespace bh

// Registrars are named by __COUNTER__ rather than the line: sources compiled together in one
// unity batch (cmake/Unity.cmake) may register on the same line.
#define BH_DATA_CAT_(a, b) a##b
#define BH_DATA_CAT(a, b) BH_DATA_CAT_(a, b)

#define BH_REGISTER_COMPONENT_IMPL_(Type, BaseName, Id)                                 \
    static void BH_DATA_CAT(Id, _fields)(::bh::TypeBuilder<Type> & type);               \
    [[maybe_unused]] static const ::bh::ComponentRegistrar<Type> BH_DATA_CAT(Id, _reg){ \
        BaseName, &BH_DATA_CAT(Id, _fields)};                                           \
    static void BH_DATA_CAT(Id, _fields)([[maybe_unused]] ::bh::TypeBuilder<Type> & type)

/// Registers a component type; the block that follows adds its fields through `type`.
#define BH_REGISTER_COMPONENT(Type) \
    BH_REGISTER_COMPONENT_IMPL_(Type, "", BH_DATA_CAT(bhRegisterComponent_, __COUNTER__))
/// Same, for a type whose registered base's fields it inherits.
#define BH_REGISTER_COMPONENT_BASE(Type, Base)         \
    BH_REGISTER_COMPONENT_IMPL_(Type, Base::kTypeName, \
                                BH_DATA_CAT(bhRegisterComponent_, __COUNTER__))

/// Registers enumeration Type under its own name: BH_REGISTER_ENUM(RawMaterial, {{"Burger", 0}}).
#define BH_REGISTER_ENUM(Type, ...) BH_REGISTER_ENUM_NAMED(Type, #Type, __VA_ARGS__)
/// Same, under a name of its own (for types in a namespace: "AvatarIKGoal" for bh::AvatarIKGoal).
#define BH_REGISTER_ENUM_NAMED(Type, Name, ...)                                               \
    [[maybe_unused]] static const ::bh::EnumInfo& BH_DATA_CAT(bhRegisterEnum_, __COUNTER__) = \
        ::bh::registerEnum<Type>(Name, __VA_ARGS__)

/// Registers a record type under its own name; the block that follows adds its fields.
#define BH_REGISTER_RECORD(Type) BH_REGISTER_RECORD_NAMED(Type, #Type)
#define BH_REGISTER_RECORD_NAMED(Type, Name) \
    BH_REGISTER_RECORD_IMPL_(Type, Name, BH_DATA_CAT(bhRegisterRecord_, __COUNTER__))
#define BH_REGISTER_RECORD_IMPL_(Type, Name, Id)                                     \
    static void BH_DATA_CAT(Id, _fields)(::bh::RecordBuilder<Type> & type);          \
    [[maybe_unused]] static const ::bh::RecordRegistrar<Type> BH_DATA_CAT(Id, _reg){ \
        Name, &BH_DATA_CAT(Id, _fields)};                                            \
    static void BH_DATA_CAT(Id, _fields)([[maybe_unused]] ::bh::RecordBuilder<Type> & type)
