#pragma once
// The publisher SDK's component. When its object comes alive it fills the
// SDK's managers; they stay for the whole run, whatever becomes of the
// object. The main scene carries it, so Analytics is there before the first
// level is launched.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "game/services/AnalyticsManager.h"

namespace game::Quenvar {

class QuenvarSDK final : public engine::Behaviour {
    ENGINE_TYPE(QuenvarSDK)

public:
    static void Reflect(engine::Reflector&) {}
    // Null until a QuenvarSDK object has come alive.
    static AnalyticsManager* Analytics() { return _analytics.get(); }
    // Forgets the managers (tests).
    static void Reset() { _analytics.reset(); }

protected:
    void Awake() override;

private:
    static inline std::unique_ptr<AnalyticsManager> _analytics;
};

} // namespace game::Quenvar
