#pragma once
// The bar at the top of a run that fills with how far the runner has come
// along the track. The level sets the character before showing it.
#include "game/ui/framework/Window.h"

namespace engine {
class Image;
}

namespace game {

class PlayerCharacter;

class PathEstimatePresenter : public Window {
    ENGINE_TYPE(PathEstimatePresenter)
public:
    static void Reflect(engine::Reflector& r);
    BackResponse OnBack() const override { return BackResponse::Pass; }

    void SetPlayerCharacter(PlayerCharacter* character) { _playerCharacter = character; }
    PlayerCharacter* GetPlayerCharacter() const { return _playerCharacter.Get(); }
    engine::Image* Slider() const { return _slider.Get(); }

protected:
    void Update() override;

private:
    engine::Ref<PlayerCharacter> _playerCharacter;
    engine::Ref<engine::Image> _slider;
};

} // namespace game
