/*
 * Registers the probe, exposes four of its fields to reflection by name, and keeps the journal in
 * a function-local static, which is created on first use and shared by the probes.
 */
#include "tests/engine/ProbeBehaviour.h"

#include "engine/core/Reflection.h"

namespace testing_support {

ENGINE_COMPONENT(ProbeBehaviour, engine::Behaviour)

void ProbeBehaviour::Reflect(engine::Reflector& r) {
    r.Field("label", &ProbeBehaviour::label)
        .Field("speed", &ProbeBehaviour::speed)
        .Field("target", &ProbeBehaviour::target)
        .Field("outside", &ProbeBehaviour::outside);
}

std::vector<std::string>& ProbeBehaviour::Journal() {
    static std::vector<std::string> j;
    return j;
}

} // namespace testing_support
