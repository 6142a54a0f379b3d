#pragma once
// A curve of keys joined by cubic Hermite segments: each key has a time, a
// value and the slopes with which the curve arrives (in) and leaves (out).
// Before the first key and after the last the curve holds the end values.
// An infinite slope makes the segment a step (it holds the left key's value).
//
// Written form in templates, any of:
//   [[0, 0], [1, 1]]                           keys as [time, value] with linear slopes
//   [[0, 0, 0, 2], [1, 1, 0, 0]]               [time, value, inSlope, outSlope]
//   [{"time": 0, "value": 0, "in": 0, "out": 2}, ...]
//   {"keys": [...]}
// Key times must increase.
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    // Linear from (0, 0) to (1, 1), the default of curve fields.
    AnimationCurve();
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Flat at both ends: a smooth start and stop.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }
    // Inserts in time order; a key at an existing time replaces it. Returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    void RemoveKey(int index);
    // Slopes of every key set so the segments are straight lines.
    void MakeLinear();
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> _keys;
};

template <>
struct FieldCodec<AnimationCurve> {
    static void Read(AnimationCurve& v, const nlohmann::json& j, LoadContext& ctx);
    static void Remap(AnimationCurve&, CopyContext&) {}
};

} // namespace engine
