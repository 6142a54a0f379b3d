#pragma once

namespace game {

// How a run ended.
enum class LevelGoalResult { SUCCESS = 0, FAIL = 1 };

} // namespace game
