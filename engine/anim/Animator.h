#pragma once
// Plays an animator controller on its object: parameters (bools, ints,
// floats, triggers) addressed by name hash, a state machine whose transitions
// test them, clips sampled onto the object's properties and those of its
// descendants, and clip events calling operations on the object's components.
//
// The animation subsystem advances every active, enabled animator once per
// frame after routines; a disabled animator (a ragdoll's) writes nothing.
// Transitions: one per frame at most, any-state transitions first, then the
// current state's in order; a transition that fires consumes the triggers it
// tested; a running blend is not interrupted. Properties that some clip of
// the controller drives and the current clip does not are held at the values
// they had when the animator first ran.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
struct FieldInfo;
struct AnimatedProperty;

class Animator : public Behaviour {
    ENGINE_TYPE(Animator)

public:
    static void Reflect(Reflector& r);
    ~Animator() override;
    // The id of a parameter or state name (32-bit FNV-1a).
    static int StringToHash(std::string_view name);

    const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }
    // Starts over: parameters back to their defaults, properties rebound.
    void SetController(std::shared_ptr<AnimatorController> controller);
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool UsesUnscaledTime() const { return _unscaledTime; }
    void SetUnscaledTime(bool v) { _unscaledTime = v; }

    bool HasParameter(int id) const;
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    // A trigger stays set until a transition that tests it fires.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool IsTriggerSet(int id) const;

    // Jumps to a state at its start, dropping any blend.
    void Play(const std::string& stateName);
    // One step of `dt` seconds (before the animator's speed).
    void Advance(float dt);
    // Finds the animated objects again (after the hierarchy changed) and
    // takes their current values as the held ones.
    void Rebind();

    const std::string& CurrentStateName() const;
    int CurrentStateHash() const;
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    // Seconds played in the current state, and as a fraction of its clip.
    float CurrentStateTime() const { return _current.time; }
    float CurrentNormalizedTime() const;
    bool IsInTransition() const { return _next.state >= 0; }
    const std::string& NextStateName() const;

    // Active and enabled animators, in the order they became so.
    static const std::vector<Animator*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        float time = 0.f;
        bool fresh = true; // events at time 0 still due
    };
    struct Value {
        float f = 0.f;
        int i = 0;
    };
    enum class Kind { None, Position, Euler, Scale, Active, Custom, Field, Anchored };
    struct Binding {
        Kind kind = Kind::None;
        Ref<Transform> transform;
        Ref<Component> component;
        const AnimatedProperty* property = nullptr;
        const FieldInfo* field = nullptr;
        const TypeInfo* fieldType = nullptr;
        Vector4 rest{0.f};
        bool hasRest = false;
    };

    bool EnsureParameters();
    int Param(int id, AnimatorParameterType expected, bool anyNumeric, const char* op) const;
    void Bind();
    void Enter(int state);
    bool Passes(const AnimatorTransition& t, float prevNorm, float norm, bool loop) const;
    float Normalized(int state, float time) const;
    void CollectEvents(const Playing& p, float from, bool fresh);
    void Sample(const Playing& p, std::vector<Vector4>& values, std::vector<uint8_t>& mask) const;
    void Write(Binding& b, const Vector4& v);
    void Blend(Binding& b, const Vector4& a, const Vector4& c, float w);

    std::shared_ptr<AnimatorController> _controller;
    float _speed = 1.f;
    bool _unscaledTime = false;

    const AnimatorController* _paramsFor = nullptr;
    std::vector<Value> _values;
    bool _bound = false;
    std::vector<Binding> _bindings;
    Playing _current;
    Playing _next;
    float _blendTime = 0.f;
    float _blendDuration = 0.f;
    std::vector<Vector4> _sampleA, _sampleB;
    std::vector<uint8_t> _maskA, _maskB;
    std::vector<const std::string*> _dueEvents;
    mutable std::set<int> _warned;
};

} // namespace engine
