/*
 * Selects at compile time how a field of a given C++ type is read, written and copied, through
 * static functions on Codec<T>. Specialisations and constraints pick out the known types, and any
 * other class type falls to the record codec. Numbers, enumerations and records pass their limits
 * or registered info to the untyped functions in detail, then convert the result back to T. Lists
 * and records recurse: a list calls the codec of its element type, and a record goes through its
 * registered fields. The three contexts are handed down through these calls and carry the position
 * and errors, the writing of references, and the mapping of copied ones.
 */
#pragma once
// Field value codecs: how each supported C++ type reads from JSON, writes to JSON and copies
// with references remapped. Supported: bool, integers, float, double, std::string, registered
// enumerations, Vec2, Vec3, Quat, Color, AnimationCurve, Sprite, Prefab, Ref<Object>,
// Ref<T> for component types T, std::vector<T> of any of these, and registered records.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/CopyContext.h"
#include "engine/data/FieldKind.h"
#include "engine/data/Json.h"
#include "engine/data/Prefab.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Registry.h"
#include "engine/data/Sprite.h"
#include "engine/data/WriteContext.h"
#include "engine/tween/AnimationCurve.h"

namespace bh {

// Every codec offers the same static members: kind, typeName, read, write and copy. Lists rely on
// this when they call Codec<T> for their elements, so a new specialisation needs all of them.
template <class T>
struct Codec;

namespace detail {
// Detects component types that carry their own name. Ref<T> uses it for type names and messages,
// and falls back to a general word for types without one.
template <class T>
concept HasTypeName = requires {
    T::kTypeName;
};

// out must point to an instance of the type that info describes, since the field setters receive
// it as a bare pointer. A null info is reported as an error.
bool readRecord(const RecordInfo* info, void* out, const Json& j, ReadContext& ctx);
// A null info gives an empty object, not an error, unlike readRecord.
Json writeRecord(const RecordInfo* info, const void* v, WriteContext& ctx);
void copyRecord(const RecordInfo* info, void* dst, const void* src, CopyContext& ctx);
bool readEnum(const EnumInfo* info, int64_t& out, const Json& j, ReadContext& ctx);
// Gives the first registered name for v, or the plain number when there is no name or no info.
Json writeEnum(const EnumInfo* info, int64_t v);
bool readFloat(double& out, const Json& j, ReadContext& ctx);
/// A number that fits a float (a double beyond ±3.4e38 does not: the cast would be undefined).
bool toFloat(const Json& j, float& out);
// Accepts whole numbers from lo to hi, including floats without a fraction. out may have been
// written even when the result is false.
bool readInteger(int64_t& out, int64_t lo, int64_t hi, const Json& j, ReadContext& ctx);
bool readUnsigned(uint64_t& out, uint64_t hi, const Json& j, ReadContext& ctx);
bool readRefTarget(const Json& j, ReadContext& ctx, IdTarget& out, bool& isNull);
}  // namespace detail

/// Records: structs registered with bh::registerRecord (or BH_REGISTER_RECORD). Any other
/// class type used as a field compiles but is rejected when read, naming the type.
template <class T>
struct Codec {
    // Default construction is needed because the list codec creates each element as T v{} before
    // reading or copying into it. Pointers and other non-class types that no specialisation covers
    // stop here at compile time.
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>,
                  "unsupported field type");
    static constexpr FieldKind kind = FieldKind::Record;
    // Looks the type up on each call and gives null while it is not registered. The functions in
    // detail handle that null, so callers here pass it straight on.
    static const RecordInfo* info() {
        return detail::Registration::registry().findRecord(typeid(T));
    }
    static std::string typeName() {
        const RecordInfo* r = info();
        return r ? r->name() : std::string("unregistered record");
    }
    static bool read(T& out, const Json& j, ReadContext& ctx) {
        // Starts from the current value, so fields missing from the JSON keep what the caller had
        // in them. Given {a: 1, b: 2} and the JSON {"b": 5}, the result is {a: 1, b: 5}. On
        // failure only the temporary has changed.
        T tmp = out;
        if (!detail::readRecord(info(), &tmp, j, ctx)) return false;
        out = std::move(tmp);
        return true;
    }
    static Json write(const T& v, WriteContext& ctx) {
        return detail::writeRecord(info(), &v, ctx);
    }
    static void copy(T& dst, const T& src, CopyContext& ctx) {
        // Copies registered fields only. A record copied as a list element starts from a default
        // T, so its unregistered members end up with default values.
        detail::copyRecord(info(), &dst, &src, ctx);
    }
};

template <>
struct Codec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string typeName() { return "bool"; }
    static bool read(bool& out, const Json& j, ReadContext& ctx) {
        if (!j.is_boolean()) return ctx.fail("expected true or false, got " + json::describe(j));
        out = j.get<bool>();
        return true;
    }
    static Json write(bool v, WriteContext&) { return v; }
    static void copy(bool& dst, bool src, CopyContext&) { dst = src; }
};

// bool counts as an integral type in C++ and is excluded by the constraint. Its own codec above
// takes true or false and refuses 1.
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Codec<T> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string typeName() {
        // The names distinguish only sign and 8-byte width: int8_t and int32_t are both "int", and
        // uint16_t is "uint".
        if constexpr (std::is_signed_v<T>)
            return sizeof(T) >= 8 ? "int64" : "int";
        else
            return sizeof(T) >= 8 ? "uint64" : "uint";
    }
    static bool read(T& out, const Json& j, ReadContext& ctx) {
        if constexpr (std::is_signed_v<T>) {
            int64_t v;
            // The limits of T itself are the bounds, so the cast below cannot change the value:
            // for int8_t, 127 is read and 128 is refused.
            if (!detail::readInteger(v, std::numeric_limits<T>::min(),
                                     std::numeric_limits<T>::max(), j, ctx))
                return false;
            out = static_cast<T>(v);
        } else {
            uint64_t v;
            if (!detail::readUnsigned(v, std::numeric_limits<T>::max(), j, ctx)) return false;
            out = static_cast<T>(v);
        }
        return true;
    }
    static Json write(T v, WriteContext&) { return v; }
    static void copy(T& dst, T src, CopyContext&) { dst = src; }
};

template <class T>
requires std::is_floating_point_v<T>
struct Codec<T> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string typeName() { return sizeof(T) == 4 ? "float" : "double"; }
    static bool read(T& out, const Json& j, ReadContext& ctx) {
        double v;
        // Must run before toFloat, which expects a number and does not check for one.
        if (!detail::readFloat(v, j, ctx)) return false;
        // Only types narrower than double can overflow here. For a float, 1e39 is an error; for a
        // double it is read as it stands.
        if constexpr (sizeof(T) < sizeof(double)) {
            float f;
            if (!detail::toFloat(j, f))
                return ctx.fail("number " + j.dump() + " is out of range for a float");
            out = f;
        } else {
            out = static_cast<T>(v);
        }
        return true;
    }
    static Json write(T v, WriteContext&) {
        if constexpr (sizeof(T) == 4)
            return json::fromFloat(v);
        else
            return v;
    }
    static void copy(T& dst, T src, CopyContext&) { dst = src; }
};

template <>
struct Codec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string typeName() { return "string"; }
    static bool read(std::string& out, const Json& j, ReadContext& ctx) {
        if (!j.is_string()) return ctx.fail("expected a string, got " + json::describe(j));
        out = j.get_ref<const std::string&>();
        return true;
    }
    static Json write(const std::string& v, WriteContext&) { return v; }
    static void copy(std::string& dst, const std::string& src, CopyContext&) { dst = src; }
};

/// Enumerations registered with bh::registerEnum; read by name or number, written by name.
template <class T>
requires std::is_enum_v<T>
struct Codec<T> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static const EnumInfo* info() { return detail::Registration::registry().findEnum(typeid(T)); }
    static std::string typeName() {
        const EnumInfo* e = info();
        return e ? e->name() : std::string("enum");
    }
    static bool read(T& out, const Json& j, ReadContext& ctx) {
        int64_t v;
        if (!detail::readEnum(info(), v, j, ctx)) return false;
        using U = std::underlying_type_t<T>;
        // The value arrives as int64_t and may not fit the underlying type, for instance a plain
        // number given for an unregistered enumeration. Casting without this check would wrap it
        // onto another value.
        if constexpr (std::is_signed_v<U>) {
            if (v < static_cast<int64_t>(std::numeric_limits<U>::min()) ||
                v > static_cast<int64_t>(std::numeric_limits<U>::max()))
                return ctx.fail("enum value " + std::to_string(v) + " is out of range");
        } else {
            // The sign is tested first because the cast would turn -1 into a huge number. With
            // uint8_t underneath, 255 passes, and 256 and -1 are refused.
            if (v < 0 || static_cast<uint64_t>(v) > std::numeric_limits<U>::max())
                return ctx.fail("enum value " + std::to_string(v) + " is out of range");
        }
        out = static_cast<T>(static_cast<U>(v));
        return true;
    }
    static Json write(T v, WriteContext&) {
        return detail::writeEnum(info(), static_cast<int64_t>(v));
    }
    static void copy(T& dst, T src, CopyContext&) { dst = src; }
};

template <>
struct Codec<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static std::string typeName() { return "vec2"; }
    static bool read(Vec2& out, const Json& j, ReadContext& ctx);
    static Json write(Vec2 v, WriteContext&);
    // Holds no references, so plain assignment is enough and the context is not used.
    static void copy(Vec2& dst, Vec2 src, CopyContext&) { dst = src; }
};

template <>
struct Codec<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static std::string typeName() { return "vec3"; }
    static bool read(Vec3& out, const Json& j, ReadContext& ctx);
    static Json write(Vec3 v, WriteContext&);
    static void copy(Vec3& dst, Vec3 src, CopyContext&) { dst = src; }
};

/// Euler angles in degrees [x, y, z], or a quaternion [x, y, z, w]. Written as Euler angles
/// when those read back as exactly the same rotation, as a quaternion otherwise.
template <>
struct Codec<Quat> {
    static constexpr FieldKind kind = FieldKind::Quat;
    static std::string typeName() { return "rotation"; }
    static bool read(Quat& out, const Json& j, ReadContext& ctx);
    static Json write(Quat v, WriteContext&);
    static void copy(Quat& dst, Quat src, CopyContext&) { dst = src; }
};

/// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static std::string typeName() { return "color"; }
    static bool read(Color& out, const Json& j, ReadContext& ctx);
    static Json write(Color v, WriteContext&);
    static void copy(Color& dst, Color src, CopyContext&) { dst = src; }
};

/// A list of keys [time, value] or [time, value, inTangent, outTangent]; an infinite tangent
/// (a step) is written "inf" or "-inf".
template <>
struct Codec<AnimationCurve> {
    static constexpr FieldKind kind = FieldKind::Curve;
    static std::string typeName() { return "curve"; }
    static bool read(AnimationCurve& out, const Json& j, ReadContext& ctx);
    static Json write(const AnimationCurve& v, WriteContext&);
    static void copy(AnimationCurve& dst, const AnimationCurve& src, CopyContext&) { dst = src; }
};

/// The sprite's name as a string, or null for none.
template <>
struct Codec<Sprite> {
    static constexpr FieldKind kind = FieldKind::Sprite;
    static std::string typeName() { return "sprite"; }
    static bool read(Sprite& out, const Json& j, ReadContext& ctx);
    static Json write(const Sprite& v, WriteContext&);
    static void copy(Sprite& dst, const Sprite& src, CopyContext&) { dst = src; }
};

/// {"template": "Box"} for a template file, {"ref": "id"} for a scene object, or null.
template <>
struct Codec<Prefab> {
    static constexpr FieldKind kind = FieldKind::Prefab;
    static std::string typeName() { return "template"; }
    static bool read(Prefab& out, const Json& j, ReadContext& ctx);
    static Json write(const Prefab& v, WriteContext& ctx);
    // Keeps the template name and maps the object through the context, so a prefab pointing into
    // the copied subtree refers to the copy.
    static void copy(Prefab& dst, const Prefab& src, CopyContext& ctx);
};

/// {"ref": "id"} or null. An id given to a component names that component's object.
template <>
struct Codec<Ref<Object>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static std::string typeName() { return "Ref<Object>"; }
    static bool read(Ref<Object>& out, const Json& j, ReadContext& ctx);
    static Json write(const Ref<Object>& v, WriteContext& ctx);
    static void copy(Ref<Object>& dst, const Ref<Object>& src, CopyContext& ctx);
};

/// {"ref": "id"} (the component with that id, or the first T on the object with that id),
/// {"ref": "id", "component": "Type"} (the first component of that type on the object), or null.
template <class T>
requires std::is_base_of_v<Component, T>
struct Codec<Ref<T>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static std::string typeName() {
        if constexpr (detail::HasTypeName<T>)
            return "Ref<" + std::string(T::kTypeName) + ">";
        else
            return "Ref<Component>";
    }
    // Works from the most specific target to the least: null clears the reference, a resolved
    // component must itself be a T, and otherwise the object is searched for one.
    static bool read(Ref<T>& out, const Json& j, ReadContext& ctx) {
        IdTarget t;
        bool isNull = false;
        if (!detail::readRefTarget(j, ctx, t, isNull)) return false;
        if (isNull) {
            out.reset();
            return true;
        }
        // Once a component has been resolved, a wrong type is an error. The search below is not
        // tried, so the reference cannot silently land on a different component of the same
        // object.
        if (t.component) {
            if (auto* c = dynamic_cast<T*>(t.component)) {
                out = c;
                return true;
            }
            return ctx.fail("reference " + j.dump() + " is a " +
                            std::string(t.component->typeName()) + ", not a " + wanted());
        }
        // Needs t.object to be set, which a successful, non-null target must guarantee. The first
        // match in the order of components() wins, and classes derived from T match too.
        for (auto& c : t.object->components())
            if (auto* hit = dynamic_cast<T*>(c.get())) {
                out = hit;
                return true;
            }
        return ctx.fail("reference " + j.dump() + " names an object with no " + wanted());
    }
    static Json write(const Ref<T>& v, WriteContext& ctx) {
        T* c = v.get();
        // Passes the owning object along with the component, where Ref<Object> passes a null
        // component.
        return c ? ctx.reference(&c->object(), c) : ctx.reference(nullptr, nullptr);
    }
    static void copy(Ref<T>& dst, const Ref<T>& src, CopyContext& ctx) {
        T* c = src.get();
        // The cast to Component* selects the component overload of map. The result is only known
        // as a Component, so it is cast back to T and becomes null if it is not one.
        dst = c ? dynamic_cast<T*>(ctx.map(static_cast<Component*>(c))) : nullptr;
    }

  private:
    static std::string wanted() {
        if constexpr (detail::HasTypeName<T>)
            return std::string(T::kTypeName);
        else
            return "component";
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static constexpr FieldKind kind = FieldKind::List;
    static std::string typeName() { return "list<" + Codec<T>::typeName() + ">"; }
    static bool read(std::vector<T>& out, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) return ctx.fail("expected a list, got " + json::describe(j));
        // Elements are gathered aside and replace the old list as a whole at the end, so a failure
        // at any index leaves out unchanged. The old elements are not merged: a field missing from
        // a record in the list gets its default.
        std::vector<T> tmp;
        tmp.reserve(j.size());
        size_t mark = ctx.mark();
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.pushIndex(i);
            // A local T is also what lets std::vector<bool> work, as its elements are proxies that
            // cannot bind to the bool& that read takes.
            T v{};
            if (!Codec<T>::read(v, j[i], ctx)) return false;
            tmp.push_back(std::move(v));
            // Returns to the position of the list itself. Without this the next index would be
            // added behind the last one, and errors would point to the wrong place.
            ctx.popTo(mark);
        }
        out = std::move(tmp);
        return true;
    }
    static Json write(const std::vector<T>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (size_t i = 0; i < v.size(); ++i) a.push_back(Codec<T>::write(v[i], ctx));
        return a;
    }
    static void copy(std::vector<T>& dst, const std::vector<T>& src, CopyContext& ctx) {
        std::vector<T> tmp;
        tmp.reserve(src.size());
        for (size_t i = 0; i < src.size(); ++i) {
            T v{};
            // Each element goes through its own codec so that references inside it are remapped.
            // Assigning the whole vector would leave them pointing at the originals.
            Codec<T>::copy(v, src[i], ctx);
            tmp.push_back(std::move(v));
        }
        dst = std::move(tmp);
    }
};

}  // namespace bh
