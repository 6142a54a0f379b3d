// Runs the observable streams' timers and frame callbacks after the routines,
// and ends subscriptions of destroyed owners at the end of each frame.
#include "engine/platform/Subsystem.h"
#include "engine/rx/RxScheduler.h"

namespace engine {
namespace {

class RxSystem final : public Subsystem {
public:
    void OnAnimate(float, float) override { RxScheduler::Tick(); }
    void OnEndFrame() override { RxScheduler::Sweep(); }
    void OnShutdown() override { RxScheduler::Clear(); }
};

} // namespace
ENGINE_SUBSYSTEM(RxSystem)
} // namespace engine
