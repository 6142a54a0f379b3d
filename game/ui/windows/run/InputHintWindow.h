#pragma once
// A hand swiping left and right that teaches steering: shown while the
// player does not touch the screen, hidden while touching, and hidden for
// good once the player has held a steering touch for 0.4 s or has moved the
// runner sideways at all (whoever has steered has learnt it).
#include <vector>

#include "engine/rx/CompositeSubscription.h"
#include "engine/rx/Subscription.h"
#include "game/ui/framework/Window.h"

namespace engine {
class Graphic;
}

namespace game {

class PlayerInput;

class InputHintWindow : public ParameterWindow<PlayerInput*> {
    ENGINE_TYPE(InputHintWindow)
public:
    static void Reflect(engine::Reflector& r);
    BackResponse OnBack() const override { return BackResponse::Pass; }
    static constexpr double LOCK_QUIET_SECONDS = 0.4;
    static constexpr float FADE_TIME = 0.3f;
    // Share of the track's half-width the runner must have been moved by.
    static constexpr float STEERED_OFFSET = 0.08f;

    void UpdateVisible(bool input);
    bool IsLocked() const { return _lockState; }
    const std::vector<engine::Graphic*>& View() const { return _view; }

protected:
    void Awake() override;
    void OnShow(PlayerInput* input) override;
    void OnHided() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> _root;
    std::vector<engine::Graphic*> _view;
    bool _lockState = false;
    engine::Ref<PlayerInput> _input;
    float _offsetAtShow = 0.f;
    engine::CompositeSubscription _observables;
    engine::Subscription _lockStateObservable;
};

} // namespace game
