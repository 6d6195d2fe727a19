/*
 * Keeps an object's animation state as plain data: named parameters, the current state's name with
 * the time spent in it, and clamped IK weights. Setters go through forSet, which creates a missing
 * parameter or refuses one of another type; getters only look up and fall back to zero or false.
 * Awake declares the listed floats and enters the first state, then Update advances the clock.
 * Parameters never change the state here; that takes a call to Play.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"

namespace bh {

namespace {

std::string_view typeWord(Animator::ParamType t) {
    switch (t) {
        case Animator::ParamType::Float:
            return "float";
        case Animator::ParamType::Int:
            return "int";
        case Animator::ParamType::Bool:
            return "bool";
        case Animator::ParamType::Trigger:
            return "trigger";
    }
    return "?";
}

// NaN weights read as 0, so a bad computation switches a goal off rather than poisoning poses.
float weight01(float w) {
    return w >= 0 ? (w <= 1 ? w : 1) : 0;
}

}  // namespace

// Most rigs use a handful of parameters; reserving them up front keeps first Sets in a frame
// from growing the vector one at a time.
Animator::Animator() {
    params_.reserve(8);
}

// 32-bit FNV-1a. The cast to uint8_t keeps bytes above 127 from being sign-extended, so the hash
// is the same whether char is signed or not.
uint32_t Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// The hash rejects most entries cheaply, and the name check keeps colliding names apart. The
// pointer is good only until a parameter is added, since that can move the vector.
Animator::Param* Animator::find(std::string_view name) {
    const uint32_t h = StringToHash(name);
    for (Param& p : params_)
        if (p.hash == h && p.name == name) return &p;
    return nullptr;
}

const Animator::Param* Animator::find(std::string_view name) const {
    return const_cast<Animator*>(this)->find(name);
}

// The first use of a name fixes its type. After SetFloat("x", 1), SetBool("x", true) gets null
// here and changes nothing.
Animator::Param* Animator::forSet(std::string_view name, ParamType type) {
    Param* p = find(name);
    if (!p) {
        Param& p = params_.emplace_back();
        p.hash = StringToHash(name);
        p.type = type;
        p.name.assign(name);
        return &p;
    }
    if (p->type == type) return p;
    // One warning per parameter, so a wrong call made every frame doesn't flood the log.
    if (!p->mismatchReported) {
        p->mismatchReported = true;
        Log::warning("Animator on " + object().name + ": parameter \"" + p->name + "\" is a " +
                     std::string(typeWord(p->type)) + ", not a " + std::string(typeWord(type)) +
                     "; ignored");
    }
    return nullptr;
}

void Animator::addParameter(std::string_view name, ParamType type, float defaultValue) {
    // An existing parameter keeps its type and value, so a Set made before Awake wins over the
    // declared default. Past this line forSet always creates, and p is not null.
    if (find(name)) return;
    Param* p = forSet(name, type);
    p->f = type == ParamType::Float ? defaultValue : 0.0f;
    // The default is cut towards zero: 2.9 becomes 2.
    p->i = type == ParamType::Int ? static_cast<int32_t>(defaultValue) : 0;
    p->b = (type == ParamType::Bool || type == ParamType::Trigger) && defaultValue != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = forSet(name, ParamType::Float)) p->f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Param* p = find(name);
    return p && p->type == ParamType::Float ? p->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int32_t value) {
    if (Param* p = forSet(name, ParamType::Int)) p->i = value;
}

int32_t Animator::GetInteger(std::string_view name) const {
    const Param* p = find(name);
    return p && p->type == ParamType::Int ? p->i : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = forSet(name, ParamType::Bool)) p->b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Param* p = find(name);
    // A trigger can be read this way without being consumed.
    return p && (p->type == ParamType::Bool || p->type == ParamType::Trigger) && p->b;
}

void Animator::SetTrigger(std::string_view name) {
    if (Param* p = forSet(name, ParamType::Trigger)) p->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    // An unknown name is created as an unset trigger.
    if (Param* p = forSet(name, ParamType::Trigger)) p->b = false;
}

// Reading clears the trigger, so several SetTrigger calls before one read count as one.
bool Animator::consumeTrigger(std::string_view name) {
    Param* p = find(name);
    if (!p || p->type != ParamType::Trigger || !p->b) return false;
    p->b = false;
    return true;
}

bool Animator::hasParameter(std::string_view name) const {
    return find(name) != nullptr;
}

bool Animator::parameterType(std::string_view name, ParamType& out) const {
    const Param* p = find(name);
    if (!p) return false;
    out = p->type;
    return true;
}

bool Animator::acceptsState(std::string_view state) const {
    // With no states listed, any name is accepted.
    if (states.empty()) return true;
    for (const std::string& s : states)
        if (s == state) return true;
    return false;
}

void Animator::enter(std::string_view state, float seconds) {
    currentState_.assign(state);
    timeInState_ = seconds;
    // Counts re-entry into the same state too, which the name alone wouldn't show.
    ++stateEnterCount_;
}

void Animator::Play(std::string_view state) {
    // Repeating the current state leaves its time running, so this can be called every frame. The
    // two-argument form restarts it.
    if (!currentState_.empty() && currentState_ == state) return;
    Play(state, 0.0f);
}

void Animator::Play(std::string_view state, float secondsIntoState) {
    if (state.empty() || !acceptsState(state)) {
        Log::warning("Animator on " + object().name + ": no state \"" + std::string(state) + "\"");
        return;
    }
    // Negative and NaN times start at 0.
    enter(state, secondsIntoState >= 0 ? secondsIntoState : 0.0f);
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    ik_[index(goal)].positionWeight = weight01(weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    ik_[index(goal)].rotationWeight = weight01(weight);
}

void Animator::Awake() {
    for (const std::string& f : floats) addParameter(f, ParamType::Float);
    // A state already entered through Play is kept.
    if (currentState_.empty() && !states.empty() && !states.front().empty())
        enter(states.front(), 0.0f);
}

void Animator::Update() {
    // A speed of 2 turns a 0.5 s frame into 1 s of state time, and 0 freezes it. The time isn't
    // wrapped here.
    timeInState_ += world().time().deltaTime * speed;
}

}  // namespace bh

BH_REGISTER_ENUM_NAMED(bh::AvatarIKGoal, "AvatarIKGoal",
                       {{"LeftFoot", 0}, {"RightFoot", 1}, {"LeftHand", 2}, {"RightHand", 3}});

BH_REGISTER_COMPONENT(bh::Animator) {
    type.field("speed", &bh::Animator::speed);
    type.field("states", &bh::Animator::states);
    type.field("floats", &bh::Animator::floats);
}
