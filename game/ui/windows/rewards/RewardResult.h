#pragma once
// How reward blocks and reward windows answer their owners.
#include <functional>

namespace game {

enum class EnumRewardResult { SKIP = 0, FAIL = 1, NEED_REWARD = 2 };
using RewardResult = std::function<void(EnumRewardResult)>;

enum class RewardStatus { PlayerNeedsReward = 0, PlayerRefused = 1 };
using RewardWindowResult = std::function<void(RewardStatus)>;

} // namespace game
