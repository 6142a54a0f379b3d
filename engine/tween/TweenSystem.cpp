// Hooks the tween scheduler into the frame: after routines, before LateUpdate.
#include "engine/platform/Subsystem.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

class TweenSystem final : public Subsystem {
public:
    void OnAnimate(float dt, float unscaledDt) override { TweenManager::Update(dt, unscaledDt); }
    void OnShutdown() override { TweenManager::Clear(); }
};

} // namespace
ENGINE_SUBSYSTEM(TweenSystem)
} // namespace engine
