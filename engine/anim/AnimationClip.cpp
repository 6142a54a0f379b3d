/*
 * Turns the JSON form of an animation clip into sorted, single-channel curves and timed events,
 * and evaluates those curves. Reading splits each property name into a group and a channel,
 * spreads multi-channel keys over one track per channel, and derives the clip length from the
 * latest key or event unless one is given. Bad input stops the read through the load context.
 * Registered component properties must already be in place by then, because their channel counts
 * decide how a track is parsed.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/FieldCodec.h"

namespace engine {

ClipCurve::ClipCurve(std::vector<Key> keys, Interpolation mode, bool explicitTangents)
    : _keys(std::move(keys)), _mode(mode) {
    // Evaluate's binary search needs keys in time order. The stable sort keeps keys with equal
    // times in their given order, so such a pair makes a jump to the later one.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (_mode != Interpolation::Smooth || explicitTangents) return;
    // Flat ends make looping cycles and one-shot moves ease in and out.
    for (size_t i = 0; i < _keys.size(); ++i) {
        float slope = 0.f;
        if (i > 0 && i + 1 < _keys.size()) {
            // The slope runs between the two neighbours and ignores the key's own value: for keys
            // (0, 0), (1, 2), (3, 6) the middle one gets (6 - 0) / (3 - 0) = 2. Neighbours sharing
            // one time leave it flat, which avoids a division by zero.
            float dt = _keys[i + 1].time - _keys[i - 1].time;
            if (dt > 0.f) slope = (_keys[i + 1].value - _keys[i - 1].value) / dt;
        }
        _keys[i].inTangent = _keys[i].outTangent = slope;
    }
}

// Holds the first value before the first key and the last value after the last one; a curve
// without keys gives 0.
float ClipCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.f;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // Finds the first key later than `time`. The two range checks above guarantee that it exists
    // and has a predecessor, so `hi - 1` is valid.
    auto hi = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *hi;
    const Key& a = *(hi - 1);
    float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    float u = (time - a.time) / span;
    switch (_mode) {
    case Interpolation::Constant:
        return a.value;
    case Interpolation::Linear:
        return a.value + (b.value - a.value) * u;
    case Interpolation::Smooth:
    default: {
        // Cubic Hermite weights. Tangents are slopes per second, so they are scaled by the span.
        // Between (0, 0) with out slope 0 and (1, 2) with in slope 2, u = 0.5 gives 0.5 * 2 -
        // 0.125 * 2 = 0.75.
        float u2 = u * u, u3 = u2 * u;
        float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
        return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
    }
    }
}

namespace {
bool IsTransformGroup(const std::string& g) {
    return g == "localPosition" || g == "localEulerAngles" || g == "localScale";
}

// A dotted name that is not registered counts as one channel, which is how a reflected float field
// gets through. Names are split at the first dot, so "Image.color" asks for "color" on Image and
// yields 4.
int GroupChannels(const std::string& group) {
    if (IsTransformGroup(group)) return 3;
    if (group == "active") return 1;
    if (group == "anchoredPosition") return 2;
    auto dot = group.find('.');
    if (dot != std::string::npos)
        if (const AnimatedProperty* p = AnimatedProperties::Find(group.substr(0, dot), group.substr(dot + 1)))
            return p->channels;
    return 1;
}

// Splits "localPosition.x" into ("localPosition", 0); a whole group keeps channel -1.
std::pair<std::string, int> SplitProperty(const std::string& property) {
    // The last dot is tried as a channel separator and kept in the name if that fails:
    // "Image.color.a" becomes ("Image.color", 3), while "Image.fillAmount" stays whole because its
    // suffix is no channel.
    auto dot = property.rfind('.');
    if (dot != std::string::npos) {
        std::string group = property.substr(0, dot);
        int ch = AnimationClip::ChannelOf(group, property.substr(dot + 1));
        if (ch >= 0) return {group, ch};
    }
    return {property, -1};
}

ClipCurve::Interpolation ReadInterpolation(const nlohmann::json& track, LoadContext& ctx) {
    if (!track.contains("interpolation")) return ClipCurve::Interpolation::Smooth;
    LoadContext::Scope s(ctx, "interpolation");
    std::string m;
    FieldCodec<std::string>::Read(m, track["interpolation"], ctx);
    if (m == "linear") return ClipCurve::Interpolation::Linear;
    if (m == "smooth") return ClipCurve::Interpolation::Smooth;
    if (m == "constant") return ClipCurve::Interpolation::Constant;
    // Fail does not return, here or elsewhere in this reader; the code after such calls relies on
    // it.
    ctx.Fail("unknown interpolation \"" + m + "\" (linear, smooth or constant)");
}

// One key: [time, value] or {"t", "v", "in"?, "out"?}; value is a number or
// an array of `channels` numbers.
void ReadKey(const nlohmann::json& k, int channels, std::vector<std::vector<ClipCurve::Key>>& out, bool& tangents,
             LoadContext& ctx) {
    // Both key forms are reduced to two pointers, so the checks below are shared. The scope names
    // follow the form, which lets an error point at "0" or "t" as written.
    const nlohmann::json* t = nullptr;
    const nlohmann::json* v = nullptr;
    if (k.is_array() && k.size() == 2) {
        t = &k[0];
        v = &k[1];
    } else if (k.is_object() && k.contains("t") && k.contains("v")) {
        t = &k["t"];
        v = &k["v"];
    } else {
        ctx.Fail("expected a key [time, value] or {\"t\": time, \"v\": value}");
    }
    float time = 0.f;
    {
        LoadContext::Scope s(ctx, k.is_array() ? "0" : "t");
        time = detail::ReadFloat(*t, ctx);
        if (time < 0.f || !std::isfinite(time)) ctx.Fail("key time must be a finite number of seconds >= 0");
    }
    LoadContext::Scope s(ctx, k.is_array() ? "1" : "v");
    std::vector<float> values(static_cast<size_t>(channels));
    if (channels == 1) {
        values[0] = detail::ReadFloat(*v, ctx);
    } else {
        if (!v->is_array() || v->size() != static_cast<size_t>(channels))
            ctx.Fail("expected an array of " + std::to_string(channels) + " numbers");
        for (int i = 0; i < channels; ++i) values[static_cast<size_t>(i)] = detail::ReadFloat((*v)[static_cast<size_t>(i)], ctx);
    }
    float in = 0.f, out0 = 0.f;
    if (k.is_object() && (k.contains("in") || k.contains("out"))) {
        if (channels != 1) ctx.Fail("tangents are given on single-channel tracks only");
        // One key with a tangent switches automatic slopes off for the whole track. Keys that
        // leave out "in" or "out" then keep 0 there.
        tangents = true;
        if (k.contains("in")) in = detail::ReadFloat(k["in"], ctx);
        if (k.contains("out")) out0 = detail::ReadFloat(k["out"], ctx);
    }
    for (int i = 0; i < channels; ++i) out[static_cast<size_t>(i)].push_back({time, values[static_cast<size_t>(i)], in, out0});
}
} // namespace

int AnimationClip::ChannelOf(const std::string& group, const std::string& suffix) {
    if (suffix.size() != 1) return -1;
    int ch = -1;
    switch (suffix[0]) {
    case 'x': case 'r': ch = 0; break;
    case 'y': case 'g': ch = 1; break;
    case 'z': case 'b': ch = 2; break;
    case 'w': case 'a': ch = 3; break;
    default: return -1;
    }
    // Single-channel groups accept no suffix, and the channel must exist in the group: "w" is
    // refused on "localPosition", which has only 3.
    return ch < GroupChannels(group) && GroupChannels(group) > 1 ? ch : -1;
}

float AnimationClip::LocalTime(float stateTime) const {
    if (_length <= 0.f) return 0.f;
    // Time wraps, so with a length of 2 a state time of 5 reads the clip at 1, and a time of
    // exactly 2 reads it at 0. Clips that don't loop hold their last moment instead.
    if (_loop) return std::fmod(std::max(stateTime, 0.f), _length);
    return std::clamp(stateTime, 0.f, _length);
}

AnimationClip AnimationClip::Read(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a clip object");
    AnimationClip clip;
    // Unknown fields are rejected so that a misspelt "length" or "loop" does not pass silently.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "length" && it.key() != "loop" && it.key() != "tracks" && it.key() != "events") {
            LoadContext::Scope s(ctx, it.key());
            ctx.Fail("unknown clip field \"" + it.key() + "\"");
        }
    if (j.contains("loop")) {
        LoadContext::Scope s(ctx, "loop");
        FieldCodec<bool>::Read(clip._loop, j["loop"], ctx);
    }
    float lastKey = 0.f;
    if (j.contains("tracks")) {
        LoadContext::Scope s(ctx, "tracks");
        const nlohmann::json& tracks = j["tracks"];
        if (!tracks.is_array()) ctx.Fail("expected an array of tracks");
        for (size_t i = 0; i < tracks.size(); ++i) {
            LoadContext::Scope si(ctx, std::to_string(i));
            const nlohmann::json& t = tracks[i];
            if (!t.is_object() || !t.contains("property") || !t.contains("keys"))
                ctx.Fail("a track needs \"property\" and \"keys\"");
            std::string path, property;
            if (t.contains("path")) {
                LoadContext::Scope sp(ctx, "path");
                FieldCodec<std::string>::Read(path, t["path"], ctx);
            }
            {
                LoadContext::Scope sp(ctx, "property");
                FieldCodec<std::string>::Read(property, t["property"], ctx);
                if (property.empty()) ctx.Fail("empty property name");
            }
            auto [group, channel] = SplitProperty(property);
            if (channel < 0 && !IsTransformGroup(group) && group != "active" && group != "anchoredPosition" &&
                group.find('.') == std::string::npos) {
                LoadContext::Scope sp(ctx, "property");
                ctx.Fail("unknown property \"" + property + "\"");
            }
            // A named channel takes plain numbers as key values; a whole group takes arrays with
            // one number per channel.
            int channels = channel >= 0 ? 1 : GroupChannels(group);
            auto mode = ReadInterpolation(t, ctx);
            // A switch has no in-between values. With a linear curve from 0 to 1 the animator's
            // 0.5 threshold would flip the object midway between the keys instead of on the key.
            if (group == "active") mode = ClipCurve::Interpolation::Constant;
            LoadContext::Scope sk(ctx, "keys");
            const nlohmann::json& keys = t["keys"];
            if (!keys.is_array() || keys.empty()) ctx.Fail("expected a non-empty array of keys");
            std::vector<std::vector<ClipCurve::Key>> perChannel(static_cast<size_t>(channels));
            bool tangents = false;
            for (size_t k = 0; k < keys.size(); ++k) {
                LoadContext::Scope sk2(ctx, std::to_string(k));
                ReadKey(keys[k], channels, perChannel, tangents, ctx);
            }
            for (int c = 0; c < channels; ++c) {
                ClipTrack track;
                track.path = path;
                track.group = group;
                // "localPosition.y" makes one track on channel 1, while "localPosition" makes
                // three, on channels 0, 1 and 2, each with its own curve.
                track.channel = channel >= 0 ? channel : c;
                track.curve = ClipCurve(std::move(perChannel[static_cast<size_t>(c)]), mode, tangents);
                lastKey = std::max(lastKey, track.curve.EndTime());
                clip._tracks.push_back(std::move(track));
            }
        }
    }
    if (j.contains("events")) {
        LoadContext::Scope s(ctx, "events");
        const nlohmann::json& events = j["events"];
        if (!events.is_array()) ctx.Fail("expected an array of events");
        for (size_t i = 0; i < events.size(); ++i) {
            LoadContext::Scope si(ctx, std::to_string(i));
            const nlohmann::json& e = events[i];
            if (!e.is_object() || !e.contains("time") || !e.contains("function"))
                ctx.Fail("an event needs \"time\" and \"function\"");
            ClipEvent ev;
            {
                LoadContext::Scope st(ctx, "time");
                ev.time = detail::ReadFloat(e["time"], ctx);
                if (ev.time < 0.f || !std::isfinite(ev.time)) ctx.Fail("event time must be a finite number >= 0");
            }
            {
                LoadContext::Scope sf(ctx, "function");
                FieldCodec<std::string>::Read(ev.function, e["function"], ctx);
                if (ev.function.empty()) ctx.Fail("empty function name");
            }
            // Events stretch the default length too: a last key at 1 s and an event at 1.5 s give
            // a clip of 1.5 s.
            lastKey = std::max(lastKey, ev.time);
            clip._events.push_back(std::move(ev));
        }
        std::stable_sort(clip._events.begin(), clip._events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    clip._length = lastKey;
    if (j.contains("length")) {
        LoadContext::Scope s(ctx, "length");
        clip._length = detail::ReadFloat(j["length"], ctx);
        // Written as a negated >= so that NaN, which fails every comparison, is rejected as well.
        if (!(clip._length >= 0.f) || !std::isfinite(clip._length)) ctx.Fail("length must be a finite number >= 0");
        // Only events are held to an explicit length. Keys may lie beyond it: LocalTime never
        // reaches them, though they still shape the curve leading up to the end.
        for (const ClipEvent& e : clip._events)
            if (e.time > clip._length) ctx.Fail("an event lies after the end of the clip");
    }
    if (clip._loop && clip._length <= 0.f) ctx.Fail("a looping clip needs a length above 0");
    return clip;
}

} // namespace engine
