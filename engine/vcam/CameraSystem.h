#pragma once
// After LateUpdate: target groups move to their centres, live virtual
// cameras move toward their targets, then each brain picks, blends and
// writes the main camera.
#include "engine/platform/Subsystem.h"

namespace engine {

class CameraSystem final : public Subsystem {
public:
    int Order() const override { return 100; } // before UI layout
    void OnLateUpdate() override;
};

} // namespace engine
