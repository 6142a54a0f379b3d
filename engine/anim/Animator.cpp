/*
 * Plays an animator controller's state machine on a game object. Each Advance moves the playing
 * state's time, gathers the events passed, continues a blend or looks for a transition, then
 * samples one or two states and writes the result to the bound properties. Events are called last,
 * on the finished pose. Parameters set between steps steer the transitions. Bindings run parallel
 * to the controller's property slots and remember rest values, which a state without a track for a
 * slot falls back to.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Holds raw pointers to the enabled animators. Callers that run user code while iterating must
// copy it, since enabling or disabling an animator changes the vector.
std::vector<Animator*>& LiveList() {
    static std::vector<Animator*> v;
    return v;
}
const std::string& Empty() {
    static const std::string e;
    return e;
}
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}
} // namespace

void Animator::Reflect(Reflector& r) {
    r.Field("_controller", &Animator::_controller)
        .Field("_speed", &Animator::_speed)
        .Field("_unscaledTime", &Animator::_unscaledTime);
}
ENGINE_COMPONENT(Animator, Behaviour)

int Animator::StringToHash(std::string_view name) {
    // 32-bit FNV-1a: xor first, then multiply, with unsigned wraparound. The cast to uint8_t gives
    // the same hash whether char is signed or not. The result may be a negative int, so a negative
    // id is not an error.
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

const std::vector<Animator*>& Animator::Live() { return LiveList(); }

// Erases again in case the object dies without OnDisable; a dangling pointer would otherwise stay
// in the list. Erasing an absent entry does nothing.
Animator::~Animator() { std::erase(LiveList(), this); }

void Animator::OnEnable() { LiveList().push_back(this); }

void Animator::OnDisable() { std::erase(LiveList(), this); }

// Drops everything tied to the old controller, since parameter values, bindings and state numbers
// are all indices into it. Clearing `_paramsFor` resets the values to their defaults even when the
// same controller is set again. Playback restarts from the default state at the next Advance.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    _paramsFor = nullptr;
    _values.clear();
    _bound = false;
    _bindings.clear();
    _current = {};
    _next = {};
    EnsureParameters();
}

// Fills the values with defaults once per controller. Comparing the pointer also catches a
// controller that arrived through the reflected field and never passed through SetController.
bool Animator::EnsureParameters() {
    if (!_controller) return false;
    if (_paramsFor == _controller.get()) return true;
    _paramsFor = _controller.get();
    const auto& ps = _controller->Parameters();
    _values.assign(ps.size(), {});
    for (size_t i = 0; i < ps.size(); ++i) {
        _values[i].f = ps[i].defaultValue;
        _values[i].i = static_cast<int>(ps[i].defaultValue);
    }
    return true;
}

// Turns a parameter id into an index into `_values`, or -1 if there is no controller, no such
// parameter or a type mismatch. Setters then do nothing and getters return false or 0. Each id is
// warned about once, so a call made every frame does not flood the log.
int Animator::Param(int id, AnimatorParameterType expected, bool anyNumeric, const char* op) const {
    // Getters are const but may run before the first Advance, so the values are filled on demand
    // here.
    if (!const_cast<Animator*>(this)->EnsureParameters()) {
        if (_warned.insert(id).second)
            PlatformLog::Write(LogLevel::Warning, "Animator on " + GetGameObject().Path() + ": " + op +
                                                      " without a controller");
        return -1;
    }
    int i = _controller->FindParameter(id);
    if (i < 0) {
        if (_warned.insert(id).second)
            PlatformLog::Write(LogLevel::Warning, "Animator on " + GetGameObject().Path() + ": " + op + " of parameter " +
                                                      std::to_string(id) + ", which the controller " +
                                                      _controller->ResourcePath() + " does not have");
        return -1;
    }
    AnimatorParameterType t = _controller->Parameters()[static_cast<size_t>(i)].type;
    bool numeric = t == AnimatorParameterType::Int || t == AnimatorParameterType::Float;
    if (t != expected && !(anyNumeric && numeric)) {
        if (_warned.insert(id).second)
            PlatformLog::Write(LogLevel::Warning, "Animator on " + GetGameObject().Path() + ": " + op + " of \"" +
                                                      _controller->Parameters()[static_cast<size_t>(i)].name +
                                                      "\", a " + TypeName(t) + " parameter");
        return -1;
    }
    return i;
}

bool Animator::HasParameter(int id) const { return _controller && _controller->FindParameter(id) >= 0; }

void Animator::SetBool(int id, bool value) {
    int i = Param(id, AnimatorParameterType::Bool, false, "SetBool");
    if (i >= 0) _values[static_cast<size_t>(i)].f = value ? 1.f : 0.f;
}
bool Animator::GetBool(int id) const {
    int i = Param(id, AnimatorParameterType::Bool, false, "GetBool");
    return i >= 0 && _values[static_cast<size_t>(i)].f != 0.f;
}
void Animator::SetInteger(int id, int value) {
    int i = Param(id, AnimatorParameterType::Int, false, "SetInteger");
    if (i >= 0) {
        // Both forms are stored because Passes compares integers through `i` but tests If and
        // IfNot on `f`.
        _values[static_cast<size_t>(i)].i = value;
        _values[static_cast<size_t>(i)].f = static_cast<float>(value);
    }
}
int Animator::GetInteger(int id) const {
    int i = Param(id, AnimatorParameterType::Int, false, "GetInteger");
    return i >= 0 ? _values[static_cast<size_t>(i)].i : 0;
}
void Animator::SetFloat(int id, float value) {
    int i = Param(id, AnimatorParameterType::Float, false, "SetFloat");
    if (i >= 0) _values[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(int id) const {
    int i = Param(id, AnimatorParameterType::Float, false, "GetFloat");
    return i >= 0 ? _values[static_cast<size_t>(i)].f : 0.f;
}
void Animator::SetTrigger(int id) {
    int i = Param(id, AnimatorParameterType::Trigger, false, "SetTrigger");
    if (i >= 0) _values[static_cast<size_t>(i)].f = 1.f;
}
void Animator::ResetTrigger(int id) {
    int i = Param(id, AnimatorParameterType::Trigger, false, "ResetTrigger");
    if (i >= 0) _values[static_cast<size_t>(i)].f = 0.f;
}
bool Animator::IsTriggerSet(int id) const {
    int i = Param(id, AnimatorParameterType::Trigger, false, "IsTriggerSet");
    return i >= 0 && _values[static_cast<size_t>(i)].f != 0.f;
}

const std::string& Animator::CurrentStateName() const {
    if (!_controller || _current.state < 0) return Empty();
    return _controller->States()[static_cast<size_t>(_current.state)].name;
}
int Animator::CurrentStateHash() const {
    if (!_controller || _current.state < 0) return 0;
    return _controller->States()[static_cast<size_t>(_current.state)].hash;
}
const std::string& Animator::NextStateName() const {
    if (!_controller || _next.state < 0) return Empty();
    return _controller->States()[static_cast<size_t>(_next.state)].name;
}
// Counts whole passes too: 2.5 on a looping clip means halfway through the third one.
float Animator::CurrentNormalizedTime() const { return _current.state < 0 ? 0.f : Normalized(_current.state, _current.time); }

void Animator::Play(const std::string& stateName) {
    if (!_controller) return;
    int s = _controller->FindState(stateName);
    if (s < 0) {
        PlatformLog::Write(LogLevel::Warning, "Animator on " + GetGameObject().Path() + ": no state \"" + stateName +
                                                  "\" in " + _controller->ResourcePath());
        return;
    }
    Enter(s);
}

// Cuts straight to a state and drops a running blend. The last field marks it fresh, so the first
// step also raises events at time 0.
void Animator::Enter(int state) {
    _current = {state, 0.f, true};
    _next = {};
    _blendTime = _blendDuration = 0.f;
}

// Resolves the targets again at the next Advance. Rest values are read afresh then, so whatever
// the object shows at that moment becomes the new rest.
void Animator::Rebind() { _bound = false; }

// Resolves each slot to its target once and records the rest value. A slot that cannot be resolved
// is warned about and skipped, and the others still work.
void Animator::Bind() {
    _bound = true;
    const auto& slots = _controller->Slots();
    _bindings.assign(slots.size(), {});
    for (size_t i = 0; i < slots.size(); ++i) {
        const PropertySlot& s = slots[i];
        Binding& b = _bindings[i];
        Transform* t = s.path.empty() ? &GetTransform() : GetTransform().Find(s.path);
        auto warn = [&](const std::string& why) {
            PlatformLog::Write(LogLevel::Warning, "Animator on " + GetGameObject().Path() + ": " +
                                                      _controller->ResourcePath() + " animates \"" + s.path + "\" " +
                                                      s.group + ", " + why);
        };
        if (!t) {
            warn("which is not there");
            continue;
        }
        b.transform = t;
        if (s.group == "localPosition") {
            b.kind = Kind::Position;
            b.rest = Vector4(t->LocalPosition(), 0.f);
        } else if (s.group == "localEulerAngles") {
            b.kind = Kind::Euler;
            b.rest = Vector4(t->LocalEulerAngles(), 0.f);
        } else if (s.group == "localScale") {
            b.kind = Kind::Scale;
            b.rest = Vector4(t->LocalScale(), 0.f);
        } else if (s.group == "anchoredPosition") {
            auto* rt = dynamic_cast<RectTransform*>(t);
            if (!rt) {
                warn("which is not a UI rectangle");
                continue;
            }
            b.kind = Kind::Anchored;
            b.rest = Vector4(rt->AnchoredPosition(), 0.f, 0.f);
        } else if (s.group == "active") {
            b.kind = Kind::Active;
            b.rest = Vector4(t->GetGameObject().ActiveSelf() ? 1.f : 0.f, 0.f, 0.f, 0.f);
        } else {
            auto dot = s.group.find('.');
            std::string typeName = s.group.substr(0, dot);
            std::string prop = s.group.substr(dot + 1);
            const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
            Component* comp = nullptr;
            // Takes the first component of the named type or of a type derived from it.
            if (type)
                for (const auto& c : t->GetGameObject().Components())
                    if (c->GetType().IsA(*type)) {
                        comp = c.get();
                        break;
                    }
            if (!comp) {
                warn("but the object has no " + typeName);
                continue;
            }
            b.component = comp;
            // Registered properties come before reflected fields. The lookup uses the component's
            // actual type, so an entry made for a subclass is found even if the clip names the
            // base.
            if (const AnimatedProperty* p = AnimatedProperties::Find(comp->GetType(), prop)) {
                b.kind = Kind::Custom;
                b.property = p;
                b.rest = p->get(*comp);
            } else if (const FieldInfo* f = comp->GetType().FindField(prop)) {
                b.kind = Kind::Field;
                b.field = f;
                b.fieldType = &comp->GetType();
                continue; // no reading back: held only while a clip drives it
            } else {
                warn("which " + typeName + " does not have");
                continue;
            }
        }
        // Reached only by slots whose value could be read back. Sample uses this flag to decide
        // whether a state without a track restores the slot or leaves it alone.
        b.hasRest = true;
    }
}

float Animator::Normalized(int state, float time) const {
    const AnimatorState& s = _controller->States()[static_cast<size_t>(state)];
    float len = s.hasClip ? s.clip.Length() : 0.f;
    // Past 1 this counts seconds, so an exit time of 1.5 on an empty state waits half a second.
    if (len <= 0.f) return time >= 0.f ? 1.f + time : 0.f; // an empty state is over at once
    return time / len;
}

// Conditions must hold together, and in the very step in which the exit time is met. A transition
// with neither conditions nor an exit time passes at once.
bool Animator::Passes(const AnimatorTransition& t, float prevNorm, float norm, bool loop) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = _values[static_cast<size_t>(c.parameter)];
        AnimatorParameterType type = _controller->Parameters()[static_cast<size_t>(c.parameter)].type;
        float x = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::If: ok = v.f != 0.f; break;
        case ConditionMode::IfNot: ok = v.f == 0.f; break;
        case ConditionMode::Greater: ok = x > c.threshold; break;
        case ConditionMode::Less: ok = x < c.threshold; break;
        case ConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
        case ConditionMode::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    if (!t.hasExitTime) return true;
    // With an exit time of 0.5, a step from 1.4 to 1.6 compares floor(1.1) = 1 with floor(0.9) = 0
    // and passes; from 1.6 to 1.8 both are 1, so it waits for the next loop. An exit time of 1 or
    // more is an ordinary threshold instead.
    if (loop && t.exitTime < 1.f) // once per loop, when the fraction passes the exit time
        return std::floor(norm - t.exitTime) > std::floor(prevNorm - t.exitTime);
    return norm >= t.exitTime;
}

// Queues pointers to the names of the events between `from` and the state's new time. They point
// into the controller's clips, so the controller has to outlive the queue.
void Animator::CollectEvents(const Playing& p, float from, bool fresh) {
    const AnimatorState& s = _controller->States()[static_cast<size_t>(p.state)];
    if (!s.hasClip || s.clip.Events().empty()) return;
    const AnimationClip& clip = s.clip;
    float len = clip.Length();
    for (const ClipEvent& e : clip.Events()) {
        // The start of the step is left out and its end included, so an event on the border of two
        // steps is raised once. A fresh state includes its start as well, or an event at 0 would
        // be missed on the first pass.
        auto due = [&](float at) { return (fresh ? from <= at : from < at) && at <= p.time; };
        if (clip.Loop() && len > 0.f) {
            // Each pass through the event's time (never before its first) in this
            // step; a long step still calls it once.
            float first = e.time + len * std::max(0.f, std::floor((from - e.time) / len));
            // With length 2, an event at 0.5 and a step from 3 to 5, the search starts at 0.5 + 2
            // * 1 = 2.5, which is not due, then reaches 4.5, which is, and stops.
            bool hit = false;
            for (float at = first; at <= p.time && !hit; at += len) hit = due(at);
            if (hit) _dueEvents.push_back(&e.function);
        } else if (due(e.time)) {
            _dueEvents.push_back(&e.function);
        }
    }
}

// Builds a full set of slot values for one state: rest values first, then the tracks on top. The
// mask tells which slots may be written.
void Animator::Sample(const Playing& p, std::vector<Vector4>& values, std::vector<uint8_t>& mask) const {
    size_t n = _bindings.size();
    values.resize(n);
    mask.resize(n);
    for (size_t i = 0; i < n; ++i) {
        values[i] = _bindings[i].rest;
        mask[i] = _bindings[i].hasRest;
    }
    const AnimatorState& s = _controller->States()[static_cast<size_t>(p.state)];
    if (!s.hasClip) return;
    float t = s.clip.LocalTime(p.time);
    for (const BoundTrack& bt : s.tracks) {
        // Only the tracked channel is replaced. A clip on "Image.color.a" keeps red, green and
        // blue at their rest values.
        values[static_cast<size_t>(bt.slot)][bt.channel] = bt.curve->Evaluate(t);
        mask[static_cast<size_t>(bt.slot)] = 1;
    }
}

// Applies one slot value and does nothing once the target is gone. Transform and active values are
// compared first, so an unchanged pose triggers no setters; custom setters run every time.
void Animator::Write(Binding& b, const Vector4& v) {
    Transform* t = b.transform.Get();
    if (!t) return;
    switch (b.kind) {
    case Kind::None:
        break;
    case Kind::Position:
        if (t->LocalPosition() != Vector3(v)) t->SetLocalPosition(Vector3(v));
        break;
    case Kind::Euler: {
        Quaternion q = Quat::Euler(Vector3(v));
        if (t->LocalRotation() != q) t->SetLocalRotation(q);
        break;
    }
    case Kind::Scale:
        if (t->LocalScale() != Vector3(v)) t->SetLocalScale(Vector3(v));
        break;
    case Kind::Anchored: {
        auto* rt = static_cast<RectTransform*>(t);
        Vector2 p(v.x, v.y);
        if (rt->AnchoredPosition() != p) rt->SetAnchoredPosition(p);
        break;
    }
    case Kind::Active: {
        bool on = v.x > 0.5f;
        if (t->GetGameObject().ActiveSelf() != on) t->GetGameObject().SetActive(on);
        break;
    }
    case Kind::Custom:
        if (Component* c = b.component.Get()) b.property->set(*c, v);
        break;
    case Kind::Field:
        if (Component* c = b.component.Get()) {
            LoadContext ctx("animation");
            try {
                // The value goes through the field's own JSON reader, so it is converted and
                // checked as if it were loaded.
                b.field->read(b.fieldType->Self(c), nlohmann::json(v.x), ctx);
            } catch (const std::exception& e) {
                PlatformLog::Write(LogLevel::Warning, "Animator on " + GetGameObject().Path() + ": " + e.what());
                // Switches the slot off after a failure, so the warning comes once per binding and
                // not every frame.
                b.kind = Kind::None;
            }
        }
        break;
    }
}

void Animator::Blend(Binding& b, const Vector4& a, const Vector4& c, float w) {
    if (b.kind == Kind::Euler) {
        Transform* t = b.transform.Get();
        if (!t) return;
        // Rotations are blended, not angles: halfway between 350 and 10 degrees, averaging the
        // numbers would give 180 and face the opposite way.
        Quaternion q = Quat::Slerp(Quat::Euler(Vector3(a)), Quat::Euler(Vector3(c)), w);
        if (t->LocalRotation() != q) t->SetLocalRotation(q);
        return;
    }
    if (b.kind == Kind::Active) {
        // A switch cannot be mixed, so the outgoing state decides up to the halfway point and the
        // incoming one from there on.
        Write(b, w < 0.5f ? a : c);
        return;
    }
    Write(b, a + (c - a) * w);
}

// One step of the state machine. The order matters: times move first, then transitions are judged
// on the step just made, then the pose is written, and only then do handlers run, because they may
// change anything above.
void Animator::Advance(float dt) {
    if (!_controller) return;
    std::shared_ptr<AnimatorController> ctrl = _controller; // an event may replace it
    EnsureParameters();
    if (!_bound) Bind();
    if (_current.state < 0) Enter(ctrl->DefaultState());
    const auto& states = ctrl->States();
    // A negative speed or delta counts as a pause; the step never becomes negative.
    float d = std::max(0.f, dt * _speed);

    _dueEvents.clear();
    const AnimatorState& cur = states[static_cast<size_t>(_current.state)];
    // The old time and fresh flag are saved before the step, since both the event window and the
    // exit-time test need its two ends.
    float prevCur = _current.time;
    bool freshCur = _current.fresh;
    _current.time += d * cur.speed;
    _current.fresh = false;
    CollectEvents(_current, prevCur, freshCur);

    // While a blend runs no transitions are tested, so a trigger set meanwhile stays set until the
    // blend has ended. Events of both states are raised.
    if (_next.state >= 0) {
        float prevNext = _next.time;
        bool freshNext = _next.fresh;
        _next.time += d * states[static_cast<size_t>(_next.state)].speed;
        _next.fresh = false;
        CollectEvents(_next, prevNext, freshNext);
        _blendTime += d;
        if (_blendTime >= _blendDuration) {
            // The incoming state keeps the time it has already played, so its motion goes on
            // without a jump.
            _current = _next;
            _next = {};
        }
    } else {
        bool loop = cur.hasClip && cur.clip.Loop();
        float prevN = Normalized(_current.state, prevCur);
        float n = Normalized(_current.state, _current.time);
        const AnimatorTransition* fire = nullptr;
        for (const AnimatorTransition& t : ctrl->AnyStateTransitions()) {
            // Without this check, an any-state transition whose condition stays true would restart
            // its own target over and over.
            if (t.to == _current.state && !t.canTransitionToSelf) continue;
            if (Passes(t, prevN, n, loop)) {
                fire = &t;
                break;
            }
        }
        // Transitions from any state take precedence over the state's own, and within each list
        // the first that passes wins.
        if (!fire)
            for (const AnimatorTransition& t : cur.transitions)
                if (Passes(t, prevN, n, loop)) {
                    fire = &t;
                    break;
                }
        if (fire) {
            // Only the triggers the chosen transition tested are used up; others stay set for
            // later transitions.
            for (const AnimatorCondition& c : fire->conditions)
                if (ctrl->Parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                    _values[static_cast<size_t>(c.parameter)].f = 0.f;
            // A zero duration cuts immediately, which also keeps `_blendDuration` above 0 for the
            // division below.
            if (fire->duration <= 0.f) {
                Enter(fire->to);
            } else {
                _next = {fire->to, 0.f, true};
                _blendTime = 0.f;
                _blendDuration = fire->duration;
            }
        }
    }

    // Sampled after the transition logic, so a state entered by a cut shows its first pose in this
    // same frame.
    Sample(_current, _sampleA, _maskA);
    if (_next.state >= 0) {
        Sample(_next, _sampleB, _maskB);
        // On the frame a blend starts the weight is 0, so the pose is still the outgoing state's.
        // A quarter second into a half-second blend it is 0.5.
        float w = std::clamp(_blendTime / _blendDuration, 0.f, 1.f);
        for (size_t i = 0; i < _bindings.size(); ++i) {
            // A slot only one state can supply is written at full strength with no fade. This
            // happens with reflected fields, which have no rest value to blend with.
            if (_maskA[i] && _maskB[i]) Blend(_bindings[i], _sampleA[i], _sampleB[i], w);
            else if (_maskA[i]) Write(_bindings[i], _sampleA[i]);
            else if (_maskB[i]) Write(_bindings[i], _sampleB[i]);
        }
    } else {
        for (size_t i = 0; i < _bindings.size(); ++i)
            if (_maskA[i]) Write(_bindings[i], _sampleA[i]);
    }

    if (_dueEvents.empty()) return;
    // Handlers may switch the object off or change the controller; the names
    // stay valid because `ctrl` holds the controller.
    std::vector<const std::string*> due;
    // The queue is moved to a local, so a handler that steps this animator again cannot change the
    // list being walked.
    due.swap(_dueEvents);
    Ref<Animator> self(this);
    for (const std::string* name : due) {
        // A handler may have destroyed this animator, after which no member can be touched.
        if (!self) return;
        // Dispatch comes first in the condition, so the event is called every time; only the
        // missing-receiver warning is limited to once.
        if (AnimationEvents::Dispatch(GetGameObject(), *name) == 0 && _warned.insert(StringToHash(*name)).second)
            PlatformLog::Write(LogLevel::Warning, "Animator on " + GetGameObject().Path() + ": event \"" + *name +
                                                      "\" has no receiver");
    }
}

} // namespace engine
