/*
 * Registers the section and binds its button field; the behaviour comes from BaseRewardSection and
 * RewardButton.
 */
#include "game/ui/windows/rewards/RewardButtonsSection.h"

#include "engine/core/Reflection.h"

namespace game {

ENGINE_COMPONENT(RewardButtonsSection, game::BaseRewardSection)

void RewardButtonsSection::Reflect(engine::Reflector& r) { r.Field("_rewardButton", &RewardButtonsSection::_rewardButton); }

} // namespace game
