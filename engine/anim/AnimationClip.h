#pragma once
// A clip: curves over time on properties of an object and its descendants,
// and events raised at given times. Clips live inside animator controllers.
//
// Track properties: "localPosition", "localEulerAngles" (degrees), "localScale"
// (each with an optional ".x" / ".y" / ".z"), "anchoredPosition" of a UI
// rectangle (".x" / ".y"), "active", and properties of
// components written "Type.property" ("Image.color.a", "Image.fillAmount"),
// or any reflected float field of a component ("Type._field").
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class LoadContext;

// Keyframed curve of one channel. Smooth curves pick tangents from the
// neighbouring keys (flat at both ends); explicit tangents win when given.
class ClipCurve {
public:
    enum class Interpolation { Linear, Smooth, Constant };
    struct Key {
        float time = 0.f;
        float value = 0.f;
        float inTangent = 0.f;
        float outTangent = 0.f;
    };

    ClipCurve() = default;
    ClipCurve(std::vector<Key> keys, Interpolation mode, bool explicitTangents);
    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return _keys; }
    float EndTime() const { return _keys.empty() ? 0.f : _keys.back().time; }

private:
    std::vector<Key> _keys;
    Interpolation _mode = Interpolation::Linear;
};

struct ClipTrack {
    std::string path;     // relative to the animator's object; "" is the object itself
    std::string group;    // property without its channel suffix ("localPosition", "Image.color")
    int channel = 0;      // which channel of the group the curve drives
    ClipCurve curve;
};

struct ClipEvent {
    float time = 0.f;
    std::string function; // operation called on the animator's object
};

class AnimationClip {
public:
    // Reads { "length"?, "loop"?, "tracks": [...], "events": [...] }; the
    // length defaults to the last key's time.
    static AnimationClip Read(const nlohmann::json& j, LoadContext& ctx);

    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    const std::vector<ClipTrack>& Tracks() const { return _tracks; }
    const std::vector<ClipEvent>& Events() const { return _events; }
    // Time inside the clip for a state that has played `stateTime` seconds.
    float LocalTime(float stateTime) const;

    // Channel count of a property group, and the channel named by a suffix
    // ("x", "a"); -1 when the suffix names none.
    static int ChannelOf(const std::string& group, const std::string& suffix);

private:
    float _length = 0.f;
    bool _loop = false;
    std::vector<ClipTrack> _tracks;
    std::vector<ClipEvent> _events;
};

} // namespace engine
