#pragma once
// Components, an enumeration and a record used only by the engine/data tests (registered in
// TestTypes_fixture.cpp).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Prefab.h"
#include "engine/data/Sprite.h"
#include "engine/tween/AnimationCurve.h"

namespace datatest {

enum class Fruit { Apple = 0, Pear = 1, Plum = 5 };

struct Crate {
    std::string label;
    int count = 0;
    Fruit fruit = Fruit::Apple;
    bh::Ref<bh::Object> spot;
    std::vector<int> sizes;
};

class Holder;

/// Counts hooks across all probes, to check that a failed load runs none.
struct HookCounts {
    static inline int awake = 0;
    static inline int enable = 0;
    static inline int destroy = 0;
    /// "awake <s>" and "destroy <s>" of every probe, in order.
    static inline std::vector<std::string> events;
    static void reset() {
        awake = enable = destroy = 0;
        events.clear();
    }
};

class Probe : public bh::Component {
    BH_COMPONENT(Probe)
  public:
    bool flag = false;
    int32_t i32 = 0;
    int64_t i64 = 0;
    uint8_t u8 = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Fruit fruit = Fruit::Apple;
    bh::Vec2 v2;
    bh::Vec3 v3;
    bh::Quat q;
    bh::Color color;
    bh::AnimationCurve curve;
    std::vector<int> ints;
    std::vector<bool> bools;
    std::vector<std::string> names;
    std::vector<bh::Vec3> points;
    std::vector<Fruit> fruits;
    Crate crate;
    std::vector<Crate> crates;
    bh::Sprite icon;
    bh::Prefab prefab;
    bh::Ref<bh::Object> target;
    bh::Ref<Holder> holder;
    std::vector<bh::Ref<bh::Object>> targets;

    // What Awake saw: fields and references are set before it runs.
    int awakeI32 = -1;
    bool awakeHadTarget = false;

    void Awake() override {
        ++HookCounts::awake;
        HookCounts::events.push_back("awake " + s);
        awakeI32 = i32;
        awakeHadTarget = static_cast<bool>(target);
    }
    void OnEnable() override { ++HookCounts::enable; }
    void OnDestroy() override {
        ++HookCounts::destroy;
        HookCounts::events.push_back("destroy " + s);
    }
};

class Holder : public bh::Component {
    BH_COMPONENT(Holder)
  public:
    int capacity = 1;
    bh::Ref<Probe> probe;
    bh::Ref<Holder> next;
};

class SpecialHolder : public Holder {
    BH_COMPONENT(SpecialHolder)
  public:
    int extra = 0;
};

/// A value reached through a getter and a setter.
class Gauge : public bh::Component {
    BH_COMPONENT(Gauge)
  public:
    int level() const { return level_; }
    void setLevel(int v) {
        level_ = v < 0 ? 0 : v;
        ++sets;
    }
    int sets = 0;

  private:
    int level_ = 0;
};

class AbstractThing : public bh::Component {
    BH_COMPONENT(AbstractThing)
  public:
    virtual int value() const = 0;
};

/// A property whose setter uses the JSON library and lets it raise: "parse_error",
/// "type_error", "out_of_range", "invalid_iterator" or "other_error" raises that error.
class JsonUser : public bh::Component {
    BH_COMPONENT(JsonUser)
  public:
    std::string raise() const { return {}; }
    void setRaise(const std::string& kind);
};

/// Loads `scene` as it wakes (`onEnable`) or starts, replacing or additively, at once or
/// asynchronously, and keeps every error in `errors`.
class SceneOpener : public bh::Component {
    BH_COMPONENT(SceneOpener)
  public:
    std::string scene;
    bool onEnable = false;
    bool additive = false;
    bool async = false;
    static inline std::vector<std::string> errors;
    static inline int loads = 0;

    void OnEnable() override {
        if (onEnable) open();
    }
    void Start() override {
        if (!onEnable) open();
    }
    void open();
};

/// A component with no registration, to check that copies and writers skip it.
class Unregistered : public bh::Component {
    BH_COMPONENT(Unregistered)
};

}  // namespace datatest
