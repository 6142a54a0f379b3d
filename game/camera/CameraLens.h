#pragma once
// Sits beside the brain on the main camera and turns the lens the brain
// blends into the camera's own projection.
#include "engine/core/Component.h"
#include "engine/vcam/LensSettings.h"

namespace game {

class CameraLens final : public engine::Component, public engine::ILensTarget {
    ENGINE_TYPE(CameraLens)

public:
    static void Reflect(engine::Reflector&);
    void ApplyLens(const engine::LensSettings& lens) override;
};

} // namespace game
