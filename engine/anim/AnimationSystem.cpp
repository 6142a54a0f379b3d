/*
 * Runs the animation step of a frame: all animators first, then the IK bodies, which need the
 * finished pose. Both passes walk copies of the live lists and recheck each entry before using it.
 */
#include "engine/anim/AnimationSystem.h"

#include <exception>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/IKBody.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"

namespace engine {

void AnimationSystem::OnAnimate(float dt, float unscaledDt) {
    // Events may switch animators on or off; step the ones live at the start.
    std::vector<Ref<Animator>> animators(Animator::Live().begin(), Animator::Live().end());
    for (const Ref<Animator>& a : animators) {
        if (!a || !a->IsActiveAndEnabled()) continue;
        try {
            a->Advance(a->UsesUnscaledTime() ? unscaledDt : dt);
        } catch (const std::exception& e) {
            PlatformLog::Write(LogLevel::Error, "Animator on " + a->GetGameObject().Path() + ": " + e.what());
        }
    }
    // Copied only now, so bodies that clip events have just enabled are solved in this same frame.
    std::vector<Ref<IKBody>> bodies(IKBody::Live().begin(), IKBody::Live().end());
    for (const Ref<IKBody>& b : bodies)
        if (b && b->IsActiveAndEnabled()) b->Solve();
}

ENGINE_SUBSYSTEM(AnimationSystem)

} // namespace engine
