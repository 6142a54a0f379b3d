/*
 * Shapes progress by a switch over the ease, and converts eases to and from names through one
 * table. The In forms of bounce and elastic mirror the Out forms as 1 - f(1 - t), and their in-out
 * forms join a half-height In and Out at t = 0.5. Progress is not clamped on entry, so Linear, for
 * one, returns a t outside 0..1 unchanged.
 */
#include "engine/math/Easing.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine {

namespace {

constexpr float HALF_PI = Mathf::PI * 0.5f;
constexpr float TWO_PI = Mathf::PI * 2.f;

// Four arcs of one parabola, shifted so that neighbours meet at 1. At t = 1/d the first gives n /
// (d * d) = 1, and the second, where t becomes -0.5/d, gives 0.25 + 0.75 = 1. Later arcs dip less,
// to 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic with amplitude a (>= 1) and period p; s places the first peak.
float OutElastic(float t, float a, float p) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // Makes the sine -1/a at t = 0, so the curve starts at 0 without a jump; for a = 1 and p =
    // 0.3, s is 0.075. An a below 1 would leave the domain of asin, hence the std::max in
    // Evaluate.
    float s = p / TWO_PI * std::asin(1.f / a);
    return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * TWO_PI / p) + 1.f;
}

float InElastic(float t, float a, float p) { return 1.f - OutElastic(1.f - t, a, p); }

// Indexed by the Ease value, so the order must match the enum; the assert below compares only the
// counts.
const char* const NAMES[] = {
    "Unset",     "Linear",     "InSine",      "OutSine",   "InOutSine",  "InQuad",      "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic", "InQuart",   "OutQuart",    "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",  "InExpo",    "OutExpo",    "InOutExpo",   "InCirc",
    "OutCirc",   "InOutCirc",  "InElastic",   "OutElastic", "InOutElastic", "InBack",   "OutBack",
    "InOutBack", "InBounce",   "OutBounce",   "InOutBounce",
};
static_assert(sizeof(NAMES) / sizeof(NAMES[0]) == static_cast<size_t>(Ease::Count));

} // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot, float amplitude, float period) {
    switch (ease) {
    case Ease::Unset:
    case Ease::Linear:
    case Ease::Count: return t;
    case Ease::InSine: return 1.f - std::cos(t * HALF_PI);
    case Ease::OutSine: return std::sin(t * HALF_PI);
    case Ease::InOutSine: return -0.5f * (std::cos(Mathf::PI * t) - 1.f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.f);
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1.f;
        return u * u * u + 1.f;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.f * t * t * t;
        float u = 2.f * t - 2.f;
        return 0.5f * u * u * u + 1.f;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1.f;
        return 1.f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8.f * t * t * t * t;
        float u = t - 1.f;
        return 1.f - 8.f * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = t - 1.f;
        return u * u * u * u * u + 1.f;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16.f * t * t * t * t * t;
        float u = 2.f * t - 2.f;
        return 0.5f * u * u * u * u * u + 1.f;
    }
    // At t = 0 the power is still about 0.001, so both ends are returned outright.
    case Ease::InExpo: return t <= 0.f ? 0.f : (t >= 1.f ? 1.f : std::pow(2.f, 10.f * (t - 1.f)));
    case Ease::OutExpo: return t >= 1.f ? 1.f : (t <= 0.f ? 0.f : 1.f - std::pow(2.f, -10.f * t));
    case Ease::InOutExpo:
        if (t <= 0.f) return 0.f;
        if (t >= 1.f) return 1.f;
        return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f) : 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
    // The max keeps sqrt from a negative argument, and so from NaN, when t strays past 1.
    case Ease::InCirc: return 1.f - std::sqrt(std::max(0.f, 1.f - t * t));
    case Ease::OutCirc: {
        float u = t - 1.f;
        return std::sqrt(std::max(0.f, 1.f - u * u));
    }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1.f - std::sqrt(std::max(0.f, 1.f - 4.f * t * t)));
        float u = 2.f * t - 2.f;
        return 0.5f * (std::sqrt(std::max(0.f, 1.f - u * u)) + 1.f);
    }
    case Ease::InElastic: return InElastic(t, std::max(1.f, amplitude), period > 0.f ? period : 0.3f);
    case Ease::OutElastic: return OutElastic(t, std::max(1.f, amplitude), period > 0.f ? period : 0.3f);
    case Ease::InOutElastic: {
        float a = std::max(1.f, amplitude);
        float p = period > 0.f ? period : 0.45f;
        return t < 0.5f ? 0.5f * InElastic(2.f * t, a, p) : 0.5f * OutElastic(2.f * t - 1.f, a, p) + 0.5f;
    }
    // Dips below 0 first: with the default overshoot, t = 0.5 gives 0.25 * (1.35 - 1.70), about
    // -0.09.
    case Ease::InBack: return t * t * ((overshoot + 1.f) * t - overshoot);
    case Ease::OutBack: {
        float u = t - 1.f;
        return u * u * ((overshoot + 1.f) * u + overshoot) + 1.f;
    }
    case Ease::InOutBack: {
        // Drawing each half at half height would halve the swing, which this factor offsets: the
        // default gives s of about 2.59, and t = 0.25 then yields about -0.1.
        float s = overshoot * 1.525f;
        if (t < 0.5f) {
            float u = 2.f * t;
            return 0.5f * u * u * ((s + 1.f) * u - s);
        }
        float u = 2.f * t - 2.f;
        return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
    }
    case Ease::InBounce: return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t)) : 0.5f * OutBounce(2.f * t - 1.f) + 0.5f;
    }
    // Reached by values outside the enum, which act as Linear.
    return t;
}

const char* Easing::Name(Ease ease) {
    // The unsigned cast turns a negative value into a huge index, so one comparison covers both
    // ends.
    auto i = static_cast<size_t>(ease);
    return i < static_cast<size_t>(Ease::Count) ? NAMES[i] : "Unknown";
}

// The match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<Ease> Easing::Parse(const std::string& name) {
    for (size_t i = 0; i < static_cast<size_t>(Ease::Count); ++i)
        if (name == NAMES[i]) return static_cast<Ease>(i);
    return std::nullopt;
}

} // namespace engine
