#pragma once
#include "engine/math/Math.h"

namespace game {

class MathfHelper {
public:
    // A point of the arc from start to end whose control point lies `height`
    // above the start, half-way across: the quadratic Bézier at t.
    static engine::Vector3 LerpPosition(const engine::Vector3& start, const engine::Vector3& end, float height,
                                        float t) {
        engine::Vector3 c((start.x + end.x) * 0.5f, start.y + height, (start.z + end.z) * 0.5f);
        float u = 1.f - t;
        return u * u * start + 2.f * u * t * c + t * t * end;
    }
};

} // namespace game
