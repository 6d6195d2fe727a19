/*
 * Converts field values between JSON and engine types for the codecs that need no template
 * parameter, and holds the untyped helpers in detail that the templates in Codec.h call. A reader
 * checks the shape of the value, reports a problem through ctx.fail and returns false. The vector,
 * rotation, colour and curve readers parse into locals and assign the result last, so a failed
 * read leaves the field as it was. ReadContext also keeps the position in the document: loops take
 * a mark, push a key or index, and pop back to the mark once that part has been read.
 */
#include "engine/data/Codec.h"

#include <charconv>

#include "engine/core/Context.h"
#include "engine/core/FloatText.h"
#include "engine/data/Assets.h"

namespace bh {

namespace detail {

// Goes by the keys present in the JSON, so a registered field that is left out is not set and
// keeps what out already held. Fields are set in place one after another: if the third key fails,
// the first two are already written. Codec<T>::read passes a temporary, which hides such a
// half-read record from its caller.
bool readRecord(const RecordInfo* info, void* out, const Json& j, ReadContext& ctx) {
    if (!info) return ctx.fail("record type is not registered");
    if (!j.is_object())
        return ctx.fail("expected an object of " + info->name() + ", got " + json::describe(j));
    size_t mark = ctx.mark();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Field* f = info->findField(it.key());
        // The key is pushed before the unknown-field check so that this error, too, is raised at
        // the key concerned. Failing returns skip popTo and leave the position where the problem
        // was found.
        ctx.pushField(it.key());
        if (!f) return ctx.fail("unknown field of " + info->name());
        if (!f->set(out, it.value(), ctx)) return false;
        ctx.popTo(mark);
    }
    return true;
}

Json writeRecord(const RecordInfo* info, const void* v, WriteContext& ctx) {
    Json o = Json::object();
    if (!info) return o;
    for (const Field& f : info->fields()) o[f.name] = f.get(v, ctx);
    return o;
}

// Runs the copy of each registered field, which is where references get remapped through ctx.
// Members that are not registered are not touched in dst, and without info nothing is copied.
void copyRecord(const RecordInfo* info, void* dst, const void* src, CopyContext& ctx) {
    if (!info) return;
    for (const Field& f : info->fields()) f.copy(dst, src, ctx);
}

// Names need a registered enumeration, while a number is also accepted without one. In that case
// no value can be checked here, and Codec<T>::read still tests the result against the underlying
// type.
bool readEnum(const EnumInfo* info, int64_t& out, const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        if (!info) return ctx.fail("enumeration is not registered; give a number");
        if (info->valueOf(j.get_ref<const std::string&>(), out)) return true;
        return ctx.fail("unknown " + info->name() + " value " + json::describe(j));
    }
    if (j.is_number_integer()) {
        // An unsigned number above INT64_MAX does not fit out. 18446744073709551615 is stored as
        // INT64_MAX, and the flag stops it from passing as an entry that really has the value
        // INT64_MAX.
        bool huge = j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX);
        out = huge ? INT64_MAX : j.get<int64_t>();
        // A number names a value of the enumeration, as a name does: an unnamed one would
        // reach code that has no case for it.
        if (info && (huge || !info->nameOf(out)))
            return ctx.fail("unknown " + info->name() + " value " + j.dump());
        return true;
    }
    return ctx.fail("expected a " + (info ? info->name() : std::string("enumeration")) +
                    " name or number, got " + json::describe(j));
}

Json writeEnum(const EnumInfo* info, int64_t v) {
    if (info)
        if (const std::string* n = info->nameOf(v)) return *n;
    return v;
}

// The caller must have checked that j is a number. The test comes before the cast: 1e39 is finite
// but above the float maximum and is refused, leaving out unchanged.
bool toFloat(const Json& j, float& out) {
    double d = j.get<double>();
    if (std::isfinite(d) && std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

bool readFloat(double& out, const Json& j, ReadContext& ctx) {
    if (!j.is_number()) return ctx.fail("expected a number, got " + json::describe(j));
    out = j.get<double>();
    return true;
}

// Requires lo <= 0 <= hi. The unsigned branch compares only with hi, since an unsigned value
// cannot be below such a lo, and a negative hi would turn into a huge bound when cast.
bool readInteger(int64_t& out, int64_t lo, int64_t hi, const Json& j, ReadContext& ctx) {
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi))
            return ctx.fail("integer " + j.dump() + " is out of range");
        out = static_cast<int64_t>(u);
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
    } else if (j.is_number_float()) {
        // 8.0 reads as 8 (files written by hand or by other tools), 8.5 does not.
        double d = j.get<double>();
        // The 9.2e18 limits lie just inside the int64_t range, which ends near 9.223e18, so the
        // cast below is always defined. The finite test comes first and rules out NaN and
        // infinities.
        if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18)
            return ctx.fail("expected an integer, got " + json::describe(j));
        out = static_cast<int64_t>(d);
    } else {
        return ctx.fail("expected an integer, got " + json::describe(j));
    }
    if (out < lo || out > hi) return ctx.fail("integer " + j.dump() + " is out of range");
    return true;
}

// Unsigned JSON numbers are taken directly, because values above INT64_MAX would not pass through
// readInteger. Everything else goes through it with a lower bound of 0: 8.0 gives 8, and -1 is out
// of range.
bool readUnsigned(uint64_t& out, uint64_t hi, const Json& j, ReadContext& ctx) {
    int64_t v;
    if (j.is_number_unsigned()) {
        out = j.get<uint64_t>();
    } else {
        if (!readInteger(v, 0, INT64_MAX, j, ctx)) return false;
        out = static_cast<uint64_t>(v);
    }
    if (out > hi) return ctx.fail("integer " + j.dump() + " is out of range");
    return true;
}

// On null, sets isNull and succeeds without touching out, so callers must test isNull before using
// the target.
bool readRefTarget(const Json& j, ReadContext& ctx, IdTarget& out, bool& isNull) {
    isNull = false;
    if (j.is_null()) {
        isNull = true;
        return true;
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        return ctx.fail("expected a reference like {\"ref\": \"id\"} or null, got " +
                        json::describe(j));
    // Extra keys are refused, so a misspelt "component" is an error instead of a reference that
    // resolves by id alone.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "ref" && it.key() != "component")
            return ctx.fail("unknown key \"" + it.key() + "\" in a reference");
    const std::string& id = j["ref"].get_ref<const std::string&>();
    if (auto c = j.find("component"); c != j.end()) {
        if (!c->is_string()) return ctx.fail("\"component\" of a reference must be a type name");
        return ctx.resolveComponent(id, c->get_ref<const std::string&>(), out);
    }
    return ctx.resolve(id, out);
}

}  // namespace detail

namespace {
// The size must be exactly n, which also keeps the indexing below in bounds. A number too large
// for a float can stop the loop with earlier elements already stored, so callers pass a local
// array.
bool readNumbers(const Json& j, float* out, size_t n, ReadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != n ||
        !std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); }))
        return ctx.fail(std::string("expected ") + what + ", got " + json::describe(j));
    for (size_t i = 0; i < n; ++i)
        if (!detail::toFloat(j[i], out[i]))
            return ctx.fail("number " + j[i].dump() + " is out of range for a float");
    return true;
}
}  // namespace

bool Codec<Vec2>::read(Vec2& out, const Json& j, ReadContext& ctx) {
    float v[2];
    if (!readNumbers(j, v, 2, ctx, "[x, y]")) return false;
    out = {v[0], v[1]};
    return true;
}
Json Codec<Vec2>::write(Vec2 v, WriteContext&) {
    return Json::array({json::fromFloat(v.x), json::fromFloat(v.y)});
}

bool Codec<Vec3>::read(Vec3& out, const Json& j, ReadContext& ctx) {
    float v[3];
    if (!readNumbers(j, v, 3, ctx, "[x, y, z]")) return false;
    out = {v[0], v[1], v[2]};
    return true;
}
Json Codec<Vec3>::write(Vec3 v, WriteContext&) {
    return Json::array({json::fromFloat(v.x), json::fromFloat(v.y), json::fromFloat(v.z)});
}

bool Codec<Quat>::read(Quat& out, const Json& j, ReadContext& ctx) {
    float v[4];
    // The element count alone selects the form: four numbers are a quaternion, and any other size
    // goes to the Euler branch, which accepts exactly three.
    if (j.is_array() && j.size() == 4) {
        if (!readNumbers(j, v, 4, ctx, "Euler angles [x, y, z] or a quaternion [x, y, z, w]"))
            return false;
        Quat q{v[0], v[1], v[2], v[3]};
        float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        // Written as a negated comparison so that a NaN length is refused along with zero. [0, 0,
        // 0, 2] has a squared length of 4, passes, and is normalised below to [0, 0, 0, 1].
        if (!(len2 > 1e-12f)) return ctx.fail("a quaternion of length 0 is no rotation");
        // Renormalise only what is visibly off: a written unit quaternion must read back as
        // the very same bits.
        out = std::abs(len2 - 1.0f) > 1e-4f ? q.normalized() : q;
        return true;
    }
    if (!readNumbers(j, v, 3, ctx, "Euler angles [x, y, z] or a quaternion [x, y, z, w]"))
        return false;
    out = Quat::euler({v[0], v[1], v[2]});
    return true;
}
Json Codec<Quat>::write(Quat q, WriteContext&) {
    if (q == Quat::identity()) return Json::array({0, 0, 0});
    Vec3 e = q.eulerAngles();
    auto round = [](float a) {
        // Rounds to thousandths of a degree, so 89.99998 becomes 90. An angle such as 359.9998
        // rounds up to 360 and is then brought back to 0.
        float r = std::round(a * 1000.0f) / 1000.0f;
        return r >= 360.0f ? r - 360.0f : r;
    };
    Vec3 r{round(e.x), round(e.y), round(e.z)};
    // Rounding may have changed the rotation, so the angles are converted back and compared. If
    // they differ, the four components are written instead, and read tells the forms apart by
    // their length.
    if (Quat::euler(r) == q)
        return Json::array({json::fromFloat(r.x), json::fromFloat(r.y), json::fromFloat(r.z)});
    return Json::array(
        {json::fromFloat(q.x), json::fromFloat(q.y), json::fromFloat(q.z), json::fromFloat(q.w)});
}

bool Codec<Color>::read(Color& out, const Json& j, ReadContext& ctx) {
    const char* what = "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"";
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return ctx.fail(std::string("expected ") + what + ", got " + json::describe(j));
        float c[4] = {1, 1, 1, 1};
        // Takes two hex digits per channel: seven characters give three rounds and nine give four,
        // so alpha stays 1 for the short form. "#ff8000" becomes 1, 128/255, 0, 1.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            unsigned v = 0;
            auto r = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v, 16);
            // from_chars stops at the first character that is no hex digit and still reports
            // success for "1g", so the end pointer has to be compared as well.
            if (r.ec != std::errc() || r.ptr != s.data() + 3 + i * 2)
                return ctx.fail(std::string("expected ") + what + ", got " + json::describe(j));
            c[i] = static_cast<float>(v) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    float c[4] = {1, 1, 1, 1};
    if (j.is_array() && j.size() == 4) {
        if (!readNumbers(j, c, 4, ctx, what)) return false;
    } else if (!readNumbers(j, c, 3, ctx, what)) {
        return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}
Json Codec<Color>::write(Color v, WriteContext&) {
    return Json::array(
        {json::fromFloat(v.r), json::fromFloat(v.g), json::fromFloat(v.b), json::fromFloat(v.a)});
}

namespace {
bool readTangent(const Json& j, float& out) {
    if (j.is_number()) return detail::toFloat(j, out);
    if (j.is_string()) return floatText::parseInfinity(j.get_ref<const std::string&>(), out);
    return false;
}
// JSON has no literal for infinity, so an infinite tangent is written as the name that readTangent
// accepts.
Json writeTangent(float f) {
    if (const char* name = floatText::infinityName(f)) return name;
    return json::fromFloat(f);
}
}  // namespace

bool Codec<AnimationCurve>::read(AnimationCurve& out, const Json& j, ReadContext& ctx) {
    const Json* keys = &j;
    // The list may also be wrapped in an object under "keys". Both forms continue through the same
    // loop.
    if (j.is_object() && j.contains("keys")) keys = &j["keys"];
    if (!keys->is_array())
        return ctx.fail("expected a curve (a list of [time, value, inTangent, outTangent]), got " +
                        json::describe(j));
    std::vector<Keyframe> ks;
    ks.reserve(keys->size());
    size_t mark = ctx.mark();
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        ctx.pushIndex(i);
        Keyframe kf;
        // A key with two numbers leaves the tangents at the defaults of Keyframe. With four, the
        // tangents are read separately because they may be strings.
        bool good = k.is_array() && (k.size() == 2 || k.size() == 4) && k[0].is_number() &&
                    k[1].is_number();
        if (good) good = detail::toFloat(k[0], kf.time) && detail::toFloat(k[1], kf.value);
        if (good) {
            if (k.size() == 4)
                good = readTangent(k[2], kf.inTangent) && readTangent(k[3], kf.outTangent);
        }
        // Looks through the key again to find the cause: [0, 1e39] has the right shape, so the
        // message names the number that does not fit and not the expected layout.
        if (!good) {
            if (k.is_array())
                for (const Json& e : k)
                    if (float f; e.is_number() && !detail::toFloat(e, f))
                        return ctx.fail("number " + e.dump() + " is out of range for a float");
            return ctx.fail("expected a key [time, value] or [time, value, in, out], got " +
                            json::describe(k));
        }
        ks.push_back(kf);
        ctx.popTo(mark);
    }
    out.setKeys(std::move(ks));
    return true;
}
Json Codec<AnimationCurve>::write(const AnimationCurve& v, WriteContext&) {
    Json a = Json::array();
    for (const Keyframe& k : v.keys())
        a.push_back(Json::array({json::fromFloat(k.time), json::fromFloat(k.value),
                                 writeTangent(k.inTangent), writeTangent(k.outTangent)}));
    return a;
}

bool Codec<Sprite>::read(Sprite& out, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
        out.name.clear();
        return true;
    }
    if (!j.is_string()) return ctx.fail("expected a sprite name, got " + json::describe(j));
    out.name = j.get<std::string>();
    return true;
}
// An empty name stands for no sprite and is written as null, so a field read from "" is written
// back as null.
Json Codec<Sprite>::write(const Sprite& v, WriteContext&) {
    if (v.name.empty()) return nullptr;
    return v.name;
}

bool Codec<Prefab>::read(Prefab& out, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
        out = Prefab{};
        return true;
    }
    if (j.is_object() && j.contains("template")) {
        if (j.size() != 1 || !j["template"].is_string())
            return ctx.fail("expected {\"template\": \"Name\"}, got " + j.dump());
        const std::string& name = j["template"].get_ref<const std::string&>();
        // Loads the template now, so a missing or broken file fails at the field that names it.
        // Only the name is kept in the Prefab.
        auto doc = Context::current().assets().templateDocument(name);
        if (!doc) return ctx.fail(doc.error());
        out = Prefab(name);
        return true;
    }
    IdTarget t;
    bool isNull = false;
    if (j.is_object() && j.contains("ref")) {
        // j is an object here, so isNull cannot come back true and t.object can be used without
        // testing it.
        if (!detail::readRefTarget(j, ctx, t, isNull)) return false;
        out = Prefab::of(t.object);
        return true;
    }
    return ctx.fail("expected {\"template\": \"Name\"}, {\"ref\": \"id\"} or null, got " +
                    json::describe(j));
}
// A template name takes precedence: when it is set, the object is not written even if there is
// one.
Json Codec<Prefab>::write(const Prefab& v, WriteContext& ctx) {
    if (!v.templateName.empty()) return Json{{"template", v.templateName}};
    if (Object* o = v.object.get()) return ctx.reference(o, nullptr);
    return nullptr;
}
void Codec<Prefab>::copy(Prefab& dst, const Prefab& src, CopyContext& ctx) {
    dst.templateName = src.templateName;
    dst.object = src.object.get() ? ctx.map(src.object.get()) : nullptr;
}

bool Codec<Ref<Object>>::read(Ref<Object>& out, const Json& j, ReadContext& ctx) {
    IdTarget t;
    bool isNull = false;
    if (!detail::readRefTarget(j, ctx, t, isNull)) return false;
    if (isNull)
        out.reset();
    else
        out = t.object;
    return true;
}
Json Codec<Ref<Object>>::write(const Ref<Object>& v, WriteContext& ctx) {
    return ctx.reference(v.get(), nullptr);
}
// Maps the target only when there is one. A target inside the copied subtree becomes its copy, and
// one outside stays the same object.
void Codec<Ref<Object>>::copy(Ref<Object>& dst, const Ref<Object>& src, CopyContext& ctx) {
    Object* o = src.get();
    dst = o ? ctx.map(o) : nullptr;
}

}  // namespace bh
