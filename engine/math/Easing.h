#pragma once
// Easing functions: progress 0..1 in, shaped progress out. Every ease maps 0
// to 0 and 1 to 1; back and elastic overshoot in between. Written in data by
// name ("OutQuad") or number.
#include <optional>
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

enum class Ease {
    Unset = 0, // the tween takes the library's default ease
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Count
};

class Easing {
public:
    static constexpr float DEFAULT_OVERSHOOT = 1.70158f;
    // `overshoot` is how far back eases swing past the ends; `amplitude`
    // (at least 1) and `period` (0 for the usual 0.3, 0.45 for in-out) shape
    // elastic eases.
    static float Evaluate(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT, float amplitude = 1.f,
                          float period = 0.f);
    static const char* Name(Ease ease);
    static std::optional<Ease> Parse(const std::string& name);
};

template <>
struct EnumNames<Ease> {
    static std::optional<Ease> Parse(const std::string& name) { return Easing::Parse(name); }
};

} // namespace engine
