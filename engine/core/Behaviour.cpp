/*
 * Adds the enabled switch and routine ownership to Component. Routines are started with this
 * behaviour as their owner, which lets the destructor and StopAllRoutines end them together.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/PlatformLog.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_ABSTRACT_COMPONENT(Behaviour, Component)

void Behaviour::Reflect(Reflector& r) { r.Field("enabled", &Behaviour::_enabled); }

Behaviour::~Behaviour() { Routines::StopOwnedBy(*this); }

void Behaviour::SetEnabled(bool enabled) {
    // Setting the current value again doesn't trigger a refresh.
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Outside a scene only the flag changes; the world isn't told.
    if (GetGameObject().GetScene()) World::Instance().RefreshComponent(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!GetGameObject().ActiveInHierarchy()) {
        PlatformLog::Write(LogLevel::Error, "Routine couldn't be started because the object '" + GetGameObject().Name() +
                                                "' is inactive");
        return {};
    }
    return Routines::StartOwned(std::move(routine), this);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { Routines::Stop(handle); }
void Behaviour::StopAllRoutines() { Routines::StopOwnedBy(*this); }

} // namespace engine
