/*
 * Copies the runner's path percentage into the bar's fill each update. Without a bar or a living
 * character it does nothing, so the last fill stays.
 */
#include "game/ui/windows/run/PathEstimatePresenter.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "game/gameplay/player/PlayerCharacter.h"

namespace game {

ENGINE_COMPONENT(PathEstimatePresenter, game::Window)

void PathEstimatePresenter::Reflect(engine::Reflector& r) { r.Field("_slider", &PathEstimatePresenter::_slider); }

void PathEstimatePresenter::Update() {
    if (_slider && _playerCharacter) _slider->SetFillAmount(static_cast<float>(_playerCharacter->PathPercentage()));
}

} // namespace game
