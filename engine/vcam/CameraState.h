#pragma once
// A camera pose with its lens: what a virtual camera offers and what the
// brain blends and puts on the main camera.
#include "engine/math/Math.h"
#include "engine/vcam/LensSettings.h"

namespace engine {

struct CameraState {
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    LensSettings lens;

    static CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
        return {Vec3::Lerp(a.position, b.position, t), Quat::Slerp(a.rotation, b.rotation, t),
                LensSettings::Lerp(a.lens, b.lens, t)};
    }
};

} // namespace engine
