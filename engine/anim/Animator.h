#pragma once
// Animator: the animation state of one character or rig, kept as data for a renderer and for
// game code that reads it back. It holds named parameters (float, int, bool, trigger), the
// current state by name with the time spent in it, and inverse-kinematics goals for hands and
// feet. There are no clips or blend trees here: a renderer maps states and parameters to poses.
//
// Parameters come into being on their first Set (or through addParameter) and keep that type; a
// Set of another type is ignored with one warning per parameter, and a Get of another type gives
// the default (0, 0.0, false). Looking up and setting an existing parameter does not allocate.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bh {

/// Inverse-kinematics goals, numbered as common engines number them.
enum class AvatarIKGoal : uint8_t { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

class Animator : public Component {
    BH_COMPONENT(Animator)
  public:
    enum class ParamType : uint8_t { Float, Int, Bool, Trigger };
    static constexpr int kIKGoalCount = 4;

    /// Playback rate of state time (1 = real speed, 0 = frozen).
    float speed = 1.0f;
    /// The states of the rig, the first being the one entered at start. When empty, Play accepts
    /// any name; otherwise an unknown name is refused with a warning.
    std::vector<std::string> states;
    /// Float parameters the rig declares ahead of use (at 0), so that level checks can ask for
    /// them before anything sets them.
    std::vector<std::string> floats;

    Animator();

    // Parameters.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int32_t value);
    int32_t GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    /// The value of a bool, or whether a trigger is set.
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// True once per SetTrigger: reads the trigger and clears it (what a state machine does when
    /// a transition takes it).
    bool consumeTrigger(std::string_view name);
    /// Declares a parameter ahead of use with its default (read as the type's value: 0 or
    /// non-zero for bools and triggers). Re-declaring keeps the existing parameter.
    void addParameter(std::string_view name, ParamType type, float defaultValue = 0.0f);
    bool hasParameter(std::string_view name) const;
    bool parameterType(std::string_view name, ParamType& out) const;
    size_t parameterCount() const { return params_.size(); }
    std::string_view parameterName(size_t i) const { return params_[i].name; }
    /// 32-bit FNV-1a of the name; the key parameters are looked up by.
    static uint32_t StringToHash(std::string_view name);

    // States.
    /// Enters `state` from its start; playing the current state again goes on from where it is.
    void Play(std::string_view state);
    /// Enters `state` (the current one included) with `secondsIntoState` already spent in it.
    void Play(std::string_view state, float secondsIntoState);
    std::string_view currentStateName() const { return currentState_; }
    bool isPlaying(std::string_view state) const {
        return !currentState_.empty() && currentState_ == state;
    }
    /// Seconds spent in the current state (scaled by `speed`; advances in Update).
    float timeInState() const { return timeInState_; }
    /// How many times a state has been entered, so a renderer can tell a restart from a hold.
    uint32_t stateEnterCount() const { return stateEnterCount_; }

    // Inverse kinematics: weights in [0, 1], positions and rotations in world space.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[index(goal)].positionWeight; }
    void SetIKPosition(AvatarIKGoal goal, Vec3 position) { ik_[index(goal)].position = position; }
    Vec3 GetIKPosition(AvatarIKGoal goal) const { return ik_[index(goal)].position; }
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    float GetIKRotationWeight(AvatarIKGoal goal) const { return ik_[index(goal)].rotationWeight; }
    void SetIKRotation(AvatarIKGoal goal, Quat rotation) { ik_[index(goal)].rotation = rotation; }
    Quat GetIKRotation(AvatarIKGoal goal) const { return ik_[index(goal)].rotation; }

    void Awake() override;
    void Update() override;

  private:
    struct Param {
        uint32_t hash = 0;
        ParamType type = ParamType::Float;
        bool mismatchReported = false;
        float f = 0;
        int32_t i = 0;
        bool b = false;
        std::string name;
    };
    struct IKGoalData {
        float positionWeight = 0;
        float rotationWeight = 0;
        Vec3 position;
        Quat rotation;
    };
    static int index(AvatarIKGoal g) { return static_cast<int>(g) & 3; }
    Param* find(std::string_view name);
    const Param* find(std::string_view name) const;
    /// The parameter for a Set of `type`: made when absent, null on a type mismatch.
    Param* forSet(std::string_view name, ParamType type);
    bool acceptsState(std::string_view state) const;
    void enter(std::string_view state, float seconds);

    std::vector<Param> params_;
    std::string currentState_;
    float timeInState_ = 0;
    uint32_t stateEnterCount_ = 0;
    IKGoalData ik_[kIKGoalCount];
};

}  // namespace bh
