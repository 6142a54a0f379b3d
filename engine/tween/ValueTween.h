#pragma once
// A tween of one value reached through a getter and a setter. The start value
// is read when the tween first runs (after its delay), so tweens chained in a
// sequence start where the previous one left off. A `shape` replaces the
// straight blend for motions that are not a blend (jumps, punches, shakes).
#include <functional>
#include <type_traits>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace detail {
// a at 0 and exactly b at 1, unclamped so back and elastic eases overshoot.
inline float TweenBlend(float a, float b, float t) { return a * (1.f - t) + b * t; }
template <class V>
    requires(std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> || std::is_same_v<V, Vector4>)
V TweenBlend(const V& a, const V& b, float t) {
    return a * (1.f - t) + b * t;
}
inline Color TweenBlend(const Color& a, const Color& b, float t) {
    return {TweenBlend(a.r, b.r, t), TweenBlend(a.g, b.g, t), TweenBlend(a.b, b.b, t), TweenBlend(a.a, b.a, t)};
}
inline Quaternion TweenBlend(const Quaternion& a, const Quaternion& b, float t) {
    if (t <= 0.f) return a;
    if (t == 1.f) return b;
    return glm::normalize(glm::slerp(a, b, t));
}
template <class T> T TweenAdd(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, Quaternion>) return a * b;
    else if constexpr (std::is_same_v<T, Color>) return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    else return a + b;
}
template <class T> T TweenSub(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, Quaternion>) return glm::inverse(b) * a;
    else if constexpr (std::is_same_v<T, Color>) return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    else return a - b;
}
template <class T> T TweenScale(const T& a, float k) {
    if constexpr (std::is_same_v<T, Color>) return {a.r * k, a.g * k, a.b * k, a.a * k};
    else return a * k;
}
} // namespace detail

template <class T>
class ValueTween : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // (start, end, eased progress) -> value
    using Shape = std::function<T(const T&, const T&, float)>;

    ValueTween(Getter getter, Setter setter, const T& end, float seconds)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {
        duration = seconds;
    }

    void SetRelative(bool relative) override { _relative = relative; }
    // Starts from `from` instead of the value read at start.
    void SetFrom(const T& from) {
        _from = from;
        _hasFrom = true;
    }
    void SetShape(Shape shape) { _shape = std::move(shape); }
    void SetSnapping(bool snap) { _snapping = snap; }
    // Run once when the start value has been read (shakes pick their path here).
    void SetOnStartup(std::function<void(ValueTween&)> fn) { _onStartup = std::move(fn); }
    const T& StartValue() const { return _start; }
    const T& EndValue() const { return _endActual; }

protected:
    void Startup() override {
        // A dead target is never read (its getter would touch freed memory);
        // nothing is applied to it either.
        if (TargetGone()) return;
        _start = _hasFrom ? _from : _getter();
        _endActual = _relative ? detail::TweenAdd(_start, _end) : _end;
        if (_onStartup) _onStartup(*this);
    }
    void ApplyProgress(float t, double, int loopIndex, bool) override {
        if (TargetGone()) return;
        T s = _start;
        T e = _endActual;
        if constexpr (!std::is_same_v<T, Quaternion>) {
            if (loopType == LoopType::Incremental && loopIndex > 0) {
                T step = detail::TweenSub(_endActual, _start);
                s = detail::TweenAdd(_start, detail::TweenScale(step, static_cast<float>(loopIndex)));
                e = detail::TweenAdd(s, step);
            }
        }
        T v = _shape ? _shape(s, e, Eased(t)) : detail::TweenBlend(s, e, Eased(t));
        if (_snapping) v = Snap(v);
        _setter(v);
    }

private:
    static T Snap(const T& v) {
        if constexpr (std::is_same_v<T, float>) return std::round(v);
        else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4>)
            return glm::round(v);
        else return v;
    }

    Getter _getter;
    Setter _setter;
    T _end;
    T _from{};
    T _start{};
    T _endActual{};
    bool _hasFrom = false;
    bool _relative = false;
    bool _snapping = false;
    Shape _shape;
    std::function<void(ValueTween&)> _onStartup;
};

} // namespace engine
