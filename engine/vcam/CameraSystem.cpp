/*
 * Runs the camera steps in dependency order each frame: groups move first because cameras may
 * follow them, and brains come last because they read the cameras' new poses.
 */
#include "engine/vcam/CameraSystem.h"

#include <vector>

#include "engine/core/Time.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/TargetGroup.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void CameraSystem::OnLateUpdate() {
    float dt = Time::DeltaTime();
    for (TargetGroup* g : TargetGroup::Live()) g->UpdateTransform();
    std::vector<Ref<VirtualCamera>> cams(VirtualCamera::Live().begin(), VirtualCamera::Live().end());
    for (const Ref<VirtualCamera>& c : cams)
        if (c) c->UpdateCameraState(dt);
    // Handlers of a camera change may switch brains on or off.
    std::vector<Ref<CameraBrain>> brains(CameraBrain::Live().begin(), CameraBrain::Live().end());
    // A brain that ignores the time scale gets unscaled time, so its blends and shakes go on while
    // the game is paused.
    for (const Ref<CameraBrain>& b : brains)
        if (b && b->IsActiveAndEnabled()) b->ManualUpdate(b->IgnoresTimeScale() ? Time::UnscaledDeltaTime() : dt);
}

ENGINE_SUBSYSTEM(CameraSystem)

} // namespace engine
