/*
 * Registers the section with the engine and binds its countdown button to the serialized field
 * "_rewardButton".
 */
#include "game/ui/windows/rewards/TimerRewardButtonsSection.h"

#include "engine/core/Reflection.h"

namespace game {

ENGINE_COMPONENT(TimerRewardButtonsSection, game::BaseRewardSection)

void TimerRewardButtonsSection::Reflect(engine::Reflector& r) {
    r.Field("_rewardButton", &TimerRewardButtonsSection::_rewardButton);
}

} // namespace game
