#pragma once
// What a camera's lens shows: a vertical field of view (perspective) or an
// orthographic half-height, and the clip planes.
#include "engine/math/Math.h"

namespace engine {

class Reflector;

struct LensSettings {
    float fieldOfView = 60.f;      // degrees, vertical
    float orthographicSize = 5.f;  // half the visible height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;

    static void Reflect(Reflector& r);
    // Numbers blend; the projection switches at the midpoint.
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
    bool operator==(const LensSettings&) const = default;
};

// Whatever turns the brain's lens into a picture (the main camera) takes it
// through this interface.
class ILensTarget {
public:
    virtual ~ILensTarget() = default;
    virtual void ApplyLens(const LensSettings& lens) = 0;
};

} // namespace engine
