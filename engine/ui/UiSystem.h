#pragma once
// Hooks the UI into the frame: after LateUpdate the canvases are laid out
// and the pointer events of the frame dispatched (then laid out again, so a
// handler's changes show in the same frame); canvases draw after the cameras.
#include "engine/platform/Subsystem.h"

namespace engine {

class UiSystem final : public Subsystem {
public:
    int Order() const override { return 1000; }
    void OnLateUpdate() override;
    void OnRender() override;
    void OnShutdown() override;
};

} // namespace engine
