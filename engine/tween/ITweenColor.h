#pragma once
// Anything with a colour a colour tween can drive.
#include "engine/math/Color.h"

namespace engine {

class ITweenColor {
public:
    virtual ~ITweenColor() = default;
    virtual Color TweenColor() const = 0;
    virtual void SetTweenColor(const Color& color) = 0;
};

} // namespace engine
