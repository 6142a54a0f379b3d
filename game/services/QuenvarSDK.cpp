#include "game/services/QuenvarSDK.h"

namespace game::Quenvar {

ENGINE_COMPONENT(QuenvarSDK, engine::Behaviour)

void QuenvarSDK::Awake() {
    // A second SDK object (a scene loaded twice) keeps the records of the first.
    if (!_analytics) _analytics = std::make_unique<AnalyticsManager>();
}

} // namespace game::Quenvar
