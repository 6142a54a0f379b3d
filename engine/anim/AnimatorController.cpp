/*
 * Turns the JSON of an animator controller into an AnimatorController whose names are resolved to
 * indices, so that later lookups need no strings. Control reaches Read either from Parse, with
 * text in memory, or from the loader registered at the bottom, and each parses its bytes with
 * ObjectLoader first. Read works in a fixed order: parameters, state names, the bodies of the
 * states with their transitions, any-state transitions, the default state, then property slots.
 * Each step uses what earlier ones stored, so the order matters. The LoadContext is passed to the
 * helpers, and its nested scopes place an error at the key being read.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// Needs j to be an object, since iterator keys exist only there; callers test is_object first. The
// offending key gets its own scope so that the error points at it and not at the enclosing object.
void RejectUnknown(const nlohmann::json& j, std::initializer_list<const char*> known, const char* what,
                   LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) {
            LoadContext::Scope s(ctx, it.key());
            ctx.Fail(std::string("unknown ") + what + " field \"" + it.key() + "\"");
        }
    }
}

// The missing-key test comes before the scope and before j[key]: reading an absent key of a const
// json is undefined, and the error belongs to the enclosing object. An empty string is refused
// too, so callers can count on a non-empty name.
std::string ReadName(const nlohmann::json& j, const char* key, LoadContext& ctx) {
    if (!j.contains(key)) ctx.Fail(std::string("missing \"") + key + "\"");
    LoadContext::Scope s(ctx, key);
    std::string v;
    FieldCodec<std::string>::Read(v, j[key], ctx);
    if (v.empty()) ctx.Fail("empty name");
    return v;
}

AnimatorParameterType ReadType(const nlohmann::json& j, LoadContext& ctx) {
    std::string t = ReadName(j, "type", ctx);
    if (t == "bool") return AnimatorParameterType::Bool;
    if (t == "int") return AnimatorParameterType::Int;
    if (t == "float") return AnimatorParameterType::Float;
    if (t == "trigger") return AnimatorParameterType::Trigger;
    // ReadName's scope on "type" has closed by now, so it is opened again for the error. No return
    // follows, because Fail must not come back; ReadMode relies on the same.
    LoadContext::Scope s(ctx, "type");
    ctx.Fail("unknown parameter type \"" + t + "\" (bool, int, float or trigger)");
}

ConditionMode ReadMode(const std::string& m, LoadContext& ctx) {
    if (m == "if") return ConditionMode::If;
    if (m == "ifNot") return ConditionMode::IfNot;
    if (m == "greater") return ConditionMode::Greater;
    if (m == "less") return ConditionMode::Less;
    if (m == "equals") return ConditionMode::Equals;
    if (m == "notEqual") return ConditionMode::NotEqual;
    ctx.Fail("unknown condition mode \"" + m + "\"");
}

} // namespace

// The result is an index into _states, the form in which transitions and the default state are
// kept. Read uses the -1 both ways: a result >= 0 reveals a duplicate name, a negative one an
// unknown target.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Takes the hash made by Animator::StringToHash, not the name. The index returned is what
// AnimatorCondition::parameter holds, so the order of _parameters must not change once conditions
// are read.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& file, const std::string& text) {
    // Borrows the characters of text as bytes without copying them; the span is used only within
    // this call.
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return Read(file, ObjectLoader::Parse(file, bytes));
}

std::shared_ptr<AnimatorController> AnimatorController::Read(const std::string& file, const nlohmann::json& j) {
    LoadContext ctx(file);
    if (!j.is_object()) ctx.Fail("expected an animator controller object");
    RejectUnknown(j, {"parameters", "defaultState", "states", "anyState"}, "controller", ctx);
    auto c = std::make_shared<AnimatorController>();

    if (j.contains("parameters")) {
        LoadContext::Scope s(ctx, "parameters");
        const auto& list = j["parameters"];
        if (!list.is_array()) ctx.Fail("expected an array of parameters");
        for (size_t i = 0; i < list.size(); ++i) {
            LoadContext::Scope si(ctx, std::to_string(i));
            const auto& p = list[i];
            if (!p.is_object()) ctx.Fail("expected a parameter object");
            RejectUnknown(p, {"name", "type", "default"}, "parameter", ctx);
            AnimatorParameter par;
            par.name = ReadName(p, "name", ctx);
            par.hash = Animator::StringToHash(par.name);
            par.type = ReadType(p, ctx);
            // Compares hashes, so two different names with the same hash are refused as well.
            // Otherwise a lookup by hash would only ever find the first of them.
            if (c->FindParameter(par.hash) >= 0) ctx.Fail("parameter \"" + par.name + "\" is listed twice");
            if (p.contains("default")) {
                LoadContext::Scope sd(ctx, "default");
                const auto& d = p["default"];
                // Each type's default ends up in the one float field. For bools and triggers true
                // becomes 1 and false 0, so a trigger may start out set.
                switch (par.type) {
                case AnimatorParameterType::Bool:
                case AnimatorParameterType::Trigger: {
                    bool b = false;
                    FieldCodec<bool>::Read(b, d, ctx);
                    par.defaultValue = b ? 1.f : 0.f;
                    break;
                }
                case AnimatorParameterType::Int: {
                    int v = 0;
                    FieldCodec<int>::Read(v, d, ctx);
                    par.defaultValue = static_cast<float>(v);
                    break;
                }
                case AnimatorParameterType::Float:
                    par.defaultValue = detail::ReadFloat(d, ctx);
                    break;
                }
            }
            c->_parameters.push_back(std::move(par));
        }
    }

    if (!j.contains("states")) ctx.Fail("missing \"states\"");
    const auto& states = j["states"];
    {
        LoadContext::Scope s(ctx, "states");
        if (!states.is_array() || states.empty()) ctx.Fail("expected a non-empty array of states");
        // Names first, so transitions may point forward.
        for (size_t i = 0; i < states.size(); ++i) {
            LoadContext::Scope si(ctx, std::to_string(i));
            if (!states[i].is_object()) ctx.Fail("expected a state object");
            AnimatorState st;
            st.name = ReadName(states[i], "name", ctx);
            st.hash = Animator::StringToHash(st.name);
            if (c->FindState(st.name) >= 0) ctx.Fail("state \"" + st.name + "\" is listed twice");
            c->_states.push_back(std::move(st));
        }
    }

    // Shared by the states' lists and the any-state list. It resolves names through c, so all
    // parameters and state names must be stored before the first call. The caller opens the scope
    // for the list, and entries are appended in file order, which is the order they are tested in.
    auto readTransitions = [&](const nlohmann::json& list, std::vector<AnimatorTransition>& out) {
        if (!list.is_array()) ctx.Fail("expected an array of transitions");
        for (size_t i = 0; i < list.size(); ++i) {
            LoadContext::Scope si(ctx, std::to_string(i));
            const auto& t = list[i];
            if (!t.is_object()) ctx.Fail("expected a transition object");
            RejectUnknown(t, {"to", "conditions", "duration", "exitTime", "canTransitionToSelf"}, "transition", ctx);
            AnimatorTransition tr;
            std::string to = ReadName(t, "to", ctx);
            tr.to = c->FindState(to);
            if (tr.to < 0) {
                LoadContext::Scope st(ctx, "to");
                ctx.Fail("no state named \"" + to + "\"");
            }
            if (t.contains("duration")) {
                LoadContext::Scope sd(ctx, "duration");
                tr.duration = detail::ReadFloat(t["duration"], ctx);
                // Written as a negated >= so that NaN, which fails every comparison, is refused
                // too; isfinite then stops infinity. Zero is allowed.
                if (!(tr.duration >= 0.f) || !std::isfinite(tr.duration)) ctx.Fail("duration must be >= 0 seconds");
            }
            // An explicit null counts as no exit time, the same as leaving the key out. Values
            // above 1 are accepted.
            if (t.contains("exitTime") && !t["exitTime"].is_null()) {
                LoadContext::Scope se(ctx, "exitTime");
                tr.hasExitTime = true;
                tr.exitTime = detail::ReadFloat(t["exitTime"], ctx);
                if (!(tr.exitTime >= 0.f) || !std::isfinite(tr.exitTime)) ctx.Fail("exit time must be >= 0");
            }
            if (t.contains("canTransitionToSelf")) {
                LoadContext::Scope sc(ctx, "canTransitionToSelf");
                FieldCodec<bool>::Read(tr.canTransitionToSelf, t["canTransitionToSelf"], ctx);
            }
            if (t.contains("conditions")) {
                LoadContext::Scope sc(ctx, "conditions");
                const auto& conds = t["conditions"];
                if (!conds.is_array()) ctx.Fail("expected an array of conditions");
                for (size_t k = 0; k < conds.size(); ++k) {
                    LoadContext::Scope sk(ctx, std::to_string(k));
                    const auto& cj = conds[k];
                    if (!cj.is_object()) ctx.Fail("expected a condition object");
                    RejectUnknown(cj, {"parameter", "mode", "threshold"}, "condition", ctx);
                    AnimatorCondition cond;
                    std::string pname = ReadName(cj, "parameter", ctx);
                    cond.parameter = c->FindParameter(Animator::StringToHash(pname));
                    if (cond.parameter < 0) {
                        LoadContext::Scope sp(ctx, "parameter");
                        ctx.Fail("no parameter named \"" + pname + "\"");
                    }
                    AnimatorParameterType type = c->_parameters[static_cast<size_t>(cond.parameter)].type;
                    bool numeric = type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
                    // Without a mode, numeric parameters get Equals and the others If. For a float
                    // that default is refused further down, so a float condition has to spell out
                    // "greater" or "less".
                    cond.mode = cj.contains("mode") ? ReadMode(ReadName(cj, "mode", ctx), ctx)
                                                    : (numeric ? ConditionMode::Equals : ConditionMode::If);
                    bool boolMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
                    // Equal flags mean a mismatch: an int with "if" gives true == true and fails,
                    // a bool with "equals" gives false == false and fails, while a bool with "if"
                    // gives true == false and passes.
                    if (boolMode == numeric) {
                        LoadContext::Scope sm(ctx, "mode");
                        ctx.Fail("condition mode does not suit the type of \"" + pname + "\"");
                    }
                    // The check above lets "ifNot" through for a trigger, as it is a bool mode, so
                    // it is ruled out here.
                    if (type == AnimatorParameterType::Trigger && cond.mode != ConditionMode::If) {
                        LoadContext::Scope sm(ctx, "mode");
                        ctx.Fail("a trigger is tested with \"if\" only");
                    }
                    if (type == AnimatorParameterType::Float &&
                        (cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual)) {
                        LoadContext::Scope sm(ctx, "mode");
                        ctx.Fail("a float is tested with \"greater\" or \"less\"");
                    }
                    // Required only for ints and floats; a bool or trigger condition without one
                    // keeps 0.
                    if (cj.contains("threshold")) {
                        LoadContext::Scope sth(ctx, "threshold");
                        cond.threshold = detail::ReadFloat(cj["threshold"], ctx);
                    } else if (numeric) {
                        ctx.Fail("a numeric condition needs a \"threshold\"");
                    }
                    tr.conditions.push_back(cond);
                }
            }
            if (tr.conditions.empty() && !tr.hasExitTime) ctx.Fail("a transition needs a condition or an exit time");
            out.push_back(std::move(tr));
        }
    };

    {
        LoadContext::Scope s(ctx, "states");
        // Second pass over the same array. The first pass stored exactly one state per element, so
        // index i names the same state in the JSON and in _states, and it also checked that each
        // element is an object.
        for (size_t i = 0; i < states.size(); ++i) {
            LoadContext::Scope si(ctx, std::to_string(i));
            const auto& sj = states[i];
            RejectUnknown(sj, {"name", "speed", "clip", "transitions"}, "state", ctx);
            AnimatorState& st = c->_states[i];
            if (sj.contains("speed")) {
                LoadContext::Scope ss(ctx, "speed");
                st.speed = detail::ReadFloat(sj["speed"], ctx);
                // Only finiteness is checked, so zero and negative speeds are accepted.
                if (!std::isfinite(st.speed)) ctx.Fail("speed must be finite");
            }
            if (sj.contains("clip")) {
                LoadContext::Scope sc(ctx, "clip");
                st.clip = AnimationClip::Read(sj["clip"], ctx);
                st.hasClip = true;
            }
            if (sj.contains("transitions")) {
                LoadContext::Scope st2(ctx, "transitions");
                readTransitions(sj["transitions"], st.transitions);
            }
        }
    }
    if (j.contains("anyState")) {
        LoadContext::Scope s(ctx, "anyState");
        readTransitions(j["anyState"], c->_anyState);
    }
    // When the key is absent the index stays 0, the first state, which exists because an empty
    // states array was refused.
    if (j.contains("defaultState")) {
        std::string d = ReadName(j, "defaultState", ctx);
        c->_defaultState = c->FindState(d);
        if (c->_defaultState < 0) {
            LoadContext::Scope s(ctx, "defaultState");
            ctx.Fail("no state named \"" + d + "\"");
        }
    }

    // Slots: one per (path, property group) over all clips.
    for (AnimatorState& st : c->_states) {
        for (const ClipTrack& t : st.clip.Tracks()) {
            int slot = -1;
            for (size_t k = 0; k < c->_slots.size(); ++k)
                if (c->_slots[k].path == t.path && c->_slots[k].group == t.group) slot = static_cast<int>(k);
            if (slot < 0) {
                slot = static_cast<int>(c->_slots.size());
                c->_slots.push_back({t.path, t.group});
            }
            // The curve pointer leads into the state's own clip. That is why binding comes last,
            // and why clips must not be replaced while the bound tracks are in use; a copied
            // controller would still point into the original's curves.
            st.tracks.push_back({slot, t.channel, &t.curve});
        }
    }
    return c;
}

namespace {
// The bool exists only so that its initializer runs the registration during static initialization,
// before any controller is asked for by its ".anim.json" suffix.
[[maybe_unused]] const bool g_controllerKind = [] {
    Resources::RegisterKind(std::type_index(typeid(AnimatorController)), {".anim.json"},
                            [](const std::string& file, std::vector<uint8_t> bytes) -> std::shared_ptr<Asset> {
                                return AnimatorController::Read(file, ObjectLoader::Parse(file, bytes));
                            });
    return true;
}();
} // namespace

} // namespace engine
