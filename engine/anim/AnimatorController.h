#pragma once
// An animator's state machine as data: parameters, states with their clips,
// transitions with conditions, blend times and exit times, and transitions
// from any state. Loaded from the resources store as "<path>.anim.json":
//
// { "parameters": [ { "name": "Run", "type": "bool" | "int" | "float" | "trigger", "default": ... } ],
//   "defaultState": "Idle",
//   "states": [ { "name": "Idle", "speed": 1, "clip": { <AnimationClip> },
//                 "transitions": [ <transition> ] } ],
//   "anyState": [ <transition> ] }
//
// <transition>: { "to": "Run", "conditions": [ { "parameter": "Run", "mode":
//   "if" | "ifNot" | "greater" | "less" | "equals" | "notEqual", "threshold": n } ],
//   "duration": seconds of blending, "exitTime": fraction of the state's clip
//   (absent: no exit time), "canTransitionToSelf": false }
// A transition needs a condition or an exit time.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.f; // bools and triggers: 0 or 1
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0; // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;
};

struct AnimatorTransition {
    int to = 0; // state index
    std::vector<AnimatorCondition> conditions;
    float duration = 0.f;
    bool hasExitTime = false;
    float exitTime = 0.f;
    bool canTransitionToSelf = false;
};

// A clip track bound to a controller-wide property slot, so every state
// writes into the same set of slots.
struct BoundTrack {
    int slot = 0;
    int channel = 0;
    const ClipCurve* curve = nullptr;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    float speed = 1.f;
    bool hasClip = false;
    AnimationClip clip;
    std::vector<BoundTrack> tracks;
    std::vector<AnimatorTransition> transitions;
};

// One animated property of one object, shared by all clips of the controller.
struct PropertySlot {
    std::string path;
    std::string group;
};

class AnimatorController final : public Asset {
public:
    static std::shared_ptr<AnimatorController> Read(const std::string& file, const nlohmann::json& j);
    static std::shared_ptr<AnimatorController> Parse(const std::string& file, const std::string& text);

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return _anyState; }
    const std::vector<PropertySlot>& Slots() const { return _slots; }
    int DefaultState() const { return _defaultState; }
    int FindState(const std::string& name) const;
    int FindParameter(int hash) const;

private:
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _anyState;
    std::vector<PropertySlot> _slots;
    int _defaultState = 0;
};

} // namespace engine
