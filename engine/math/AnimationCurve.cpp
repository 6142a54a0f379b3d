/*
 * A curve is a list of keys kept in time order, and Evaluate depends on that order for its binary
 * search. The constructor sorts and AddKey inserts in place to keep it. Between two keys the value
 * follows a cubic Hermite segment shaped by the left key's outgoing slope and the right key's
 * incoming one. The codec reads keys from JSON and borrows MakeLinear for those written without
 * slopes.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"

namespace engine {

AnimationCurve::AnimationCurve() : _keys{{0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}} {}

// The sort is stable, so keys sharing a time keep their given order and can describe a jump.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below, so the result is a single key that holds the start
    // value everywhere.
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0.f, 0.f}});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // The two outer slopes are 0 because Evaluate never reads them. From (0, 0) to (2, 10) the
    // slope is 5.
    return AnimationCurve({{timeStart, valueStart, 0.f, slope}, {timeEnd, valueEnd, slope, 0.f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0.f, 0.f}, {timeEnd, value, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0.f, 0.f}});
    // Flat slopes at both ends give a slow start and finish. Going from 0 to 1 over one second,
    // the value at 0.25 s is about 0.156, not 0.25.
    return AnimationCurve({{timeStart, valueStart, 0.f, 0.f}, {timeEnd, valueEnd, 0.f, 0.f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.f;
    // Outside its keys the curve holds the end values. A finite time that passes both checks lies
    // strictly between the first and last key, so the search below finds a key that also has one
    // before it.
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    auto it = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.f) return b.value;
    // An infinite slope marks a step: the left value holds until the next key is reached. It also
    // must not enter the sum below, where infinity times zero would give NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    // Position within the segment, from 0 to 1. Slopes are per unit of time, so they are
    // multiplied by dt in the sum. For keys (0, 0) and (2, 10) with slopes of 5, time 1 gives s =
    // 0.5 and 0 + 1.25 + 5 - 1.25 = 5.
    float s = (time - a.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    float h10 = s3 - 2.f * s2 + s;
    float h01 = -2.f * s3 + 3.f * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // A key at exactly the same time is replaced, so the count stays the same. Otherwise the
    // insertion moves the index of each later key up by one.
    if (it != _keys.end() && it->time == key.time) {
        *it = key;
        return static_cast<int>(it - _keys.begin());
    }
    it = _keys.insert(it, key);
    return static_cast<int>(it - _keys.begin());
}

// The slopes are flat, so the curve levels off at this key. Call MakeLinear afterwards for
// straight segments.
int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.f, 0.f}); }

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) throw ArgumentOutOfRangeException("index");
    _keys.erase(_keys.begin() + index);
}

void AnimationCurve::MakeLinear() {
    for (size_t i = 0; i < _keys.size(); ++i) {
        Keyframe& k = _keys[i];
        // Slopes come from the neighbouring keys, whose times must differ because their gap is the
        // divisor. For keys (0, 0), (1, 2) and (3, 3), the middle key gets 2 coming in and 0.5
        // going out.
        k.inTangent = i > 0 ? (k.value - _keys[i - 1].value) / (k.time - _keys[i - 1].time) : 0.f;
        k.outTangent = i + 1 < _keys.size() ? (_keys[i + 1].value - k.value) / (_keys[i + 1].time - k.time) : 0.f;
        // A lone first or last slope mirrors its neighbour so a two-key curve is one straight line.
        if (i == 0 && _keys.size() > 1) k.inTangent = k.outTangent;
        if (i + 1 == _keys.size() && _keys.size() > 1) k.outTangent = k.inTangent;
    }
}

namespace {

float ReadSlope(const nlohmann::json& j, LoadContext& ctx) {
    // Steps are written as "inf" / "-inf" since JSON has no infinity.
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s == "inf" || s == "+inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
        ctx.Fail("expected a slope number or \"inf\"");
    }
    return detail::ReadFloat(j, ctx);
}

} // namespace

void FieldCodec<AnimationCurve>::Read(AnimationCurve& v, const nlohmann::json& j, LoadContext& ctx) {
    const nlohmann::json* keys = &j;
    // Optional because only the object form needs this scope, yet it has to outlast the if block
    // and cover the reading of the keys.
    std::optional<LoadContext::Scope> scope;
    if (j.is_object()) {
        if (!j.contains("keys")) ctx.Fail("expected a curve: an array of keys or {\"keys\": [...]}");
        scope.emplace(ctx, "keys");
        keys = &j["keys"];
    }
    if (!keys->is_array()) ctx.Fail("expected a curve: an array of keys or {\"keys\": [...]}");
    std::vector<Keyframe> out;
    // Runs parallel to out and records which keys brought their own slopes, since a slope of 0 is
    // a valid value and cannot mark a missing one.
    std::vector<bool> hasSlopes;
    for (size_t i = 0; i < keys->size(); ++i) {
        LoadContext::Scope s(ctx, std::to_string(i));
        const nlohmann::json& k = (*keys)[i];
        Keyframe key;
        bool slopes = false;
        if (k.is_array()) {
            if (k.size() != 2 && k.size() != 4) ctx.Fail("expected a key [time, value] or [time, value, in, out]");
            key.time = detail::ReadFloat(k[0], ctx);
            key.value = detail::ReadFloat(k[1], ctx);
            if (k.size() == 4) {
                key.inTangent = ReadSlope(k[2], ctx);
                key.outTangent = ReadSlope(k[3], ctx);
                slopes = true;
            }
        } else if (k.is_object()) {
            if (!k.contains("time") || !k.contains("value")) ctx.Fail("a key needs \"time\" and \"value\"");
            key.time = detail::ReadFloat(k["time"], ctx);
            key.value = detail::ReadFloat(k["value"], ctx);
            if (k.contains("in") != k.contains("out")) ctx.Fail("a key gives both slopes \"in\" and \"out\", or neither");
            if (k.contains("in")) {
                key.inTangent = ReadSlope(k["in"], ctx);
                key.outTangent = ReadSlope(k["out"], ctx);
                slopes = true;
            }
        } else {
            ctx.Fail("expected a key [time, value] or {\"time\", \"value\"}");
        }
        // Strictly increasing times keep the slope division in MakeLinear away from zero. The
        // negated comparison also catches NaN.
        if (!out.empty() && !(key.time > out.back().time)) ctx.Fail("key times must increase");
        out.push_back(key);
        hasSlopes.push_back(slopes);
    }
    // Keys written without slopes get the slopes of straight segments.
    AnimationCurve linear(out);
    // Works on a copy, so slopes given in the data are not overwritten. As the times already
    // increase, sorting the copy changes nothing and the indices match those of out. For [[0, 0],
    // [2, 4]] both keys receive slopes of 2.
    linear.MakeLinear();
    for (size_t i = 0; i < out.size(); ++i)
        if (!hasSlopes[i]) out[i] = linear.Keys()[i];
    v = AnimationCurve(std::move(out));
}

} // namespace engine
