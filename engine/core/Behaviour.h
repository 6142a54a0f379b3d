#pragma once
// A component with an enabled switch, and routines. Disabling a behaviour
// stops its updates but not its routines; switching its object off, or
// destroying it, stops them.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour : public Component {
    ENGINE_TYPE(Behaviour)

public:
public:
    ~Behaviour() override;
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsEnabledSelf() const override { return _enabled; }

    // Runs the routine now up to its first wait. On an inactive object the
    // routine is not started (an error is logged) and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    static void Reflect(Reflector& r);

private:
    bool _enabled = true;
};

} // namespace engine
