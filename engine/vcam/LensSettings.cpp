/*
 * Exposes the lens fields to reflection and blends two lenses for camera transitions.
 */
#include "engine/vcam/LensSettings.h"

#include "engine/core/Reflection.h"

namespace engine {

void LensSettings::Reflect(Reflector& r) {
    r.Field("fieldOfView", &LensSettings::fieldOfView)
        .Field("orthographicSize", &LensSettings::orthographicSize)
        .Field("nearClipPlane", &LensSettings::nearClipPlane)
        .Field("farClipPlane", &LensSettings::farClipPlane)
        .Field("orthographic", &LensSettings::orthographic);
}

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    // Clamping keeps the result between the two lenses: from 60 to 40 degrees, t = 0.25 gives 55
    // and t = 1.2 gives 40.
    t = Mathf::Clamp01(t);
    LensSettings l;
    l.fieldOfView = Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
    l.orthographicSize = Mathf::Lerp(a.orthographicSize, b.orthographicSize, t);
    l.nearClipPlane = Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t);
    l.farClipPlane = Mathf::Lerp(a.farClipPlane, b.farClipPlane, t);
    // A flag has no middle value, so it flips in one step, and at exactly 0.5 b's projection is
    // used.
    l.orthographic = t < 0.5f ? a.orthographic : b.orthographic;
    return l;
}

} // namespace engine
