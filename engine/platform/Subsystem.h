#pragma once
// Engine modules (physics, tweens, animation, cameras, rendering, audio) hook
// into the frame through a Subsystem registered once at start-up:
//   ENGINE_SUBSYSTEM(PhysicsSystem)   // in the module's .cpp
// Hooks run in Order() order within each phase of the frame.
#include <memory>
#include <vector>

namespace engine {

struct EngineOptions;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual int Order() const { return 0; }
    // After the platform is up (window or headless), before the first scene.
    virtual void OnStart(const EngineOptions&) {}
    // Once per fixed step, after the FixedUpdate pass (physics steps here and
    // dispatches contacts).
    virtual void OnFixedStep(float dt) {}
    // After routines: tweens, animators, particles.
    virtual void OnAnimate(float dt, float unscaledDt) {}
    // After LateUpdate: virtual cameras, UI layout.
    virtual void OnLateUpdate() {}
    // Drawing; not called in headless runs without --render.
    virtual void OnRender() {}
    // After the destroy queue was flushed.
    virtual void OnEndFrame() {}
    // Before the world is cleared at shutdown or between tests.
    virtual void OnShutdown() {}
};

class Subsystems {
public:
    static void Register(std::unique_ptr<Subsystem> s);
    static const std::vector<Subsystem*>& All();
    template <class T> static T* Get() {
        for (Subsystem* s : All())
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
};

} // namespace engine

#define ENGINE_SUBSYSTEM(T)                                                                                     \
    namespace {                                                                                                 \
    [[maybe_unused]] const bool engine_subsystem_##T = [] {                                                     \
        ::engine::Subsystems::Register(std::make_unique<T>());                                                  \
        return true;                                                                                            \
    }();                                                                                                        \
    }
