/*
 * Declares a window that keeps its character in a reactive property, so that setting another one
 * moves the count subscription to it. Start sets up the link and OnDestroy releases it.
 */
#pragma once
// The number of products in the cart during a run, following whichever
// character it is given.
#include "engine/rx/Subscription.h"
#include "game/gameplay/player/PlayerCharacterReactiveProperty.h"
#include "game/ui/framework/Window.h"

namespace engine {
class Text;
}

namespace game {

class ProductCounterPresenter : public Window {
    ENGINE_TYPE(ProductCounterPresenter)
public:
    static void Reflect(engine::Reflector& r);
    BackResponse OnBack() const override { return BackResponse::Pass; }

    PlayerCharacter* GetPlayerCharacter() const { return _playerCharacter.Value().Get(); }
    void SetPlayerCharacter(PlayerCharacter* character) {
        _playerCharacter.SetValue(engine::Ref<PlayerCharacter>(character));
    }
    void OnProductCountChanged(int count);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> _label;
    // Either label may be unset; the count goes to whichever exist.
    engine::Ref<engine::Text> _labelTMP;
    PlayerCharacterReactiveProperty _playerCharacter;
    // Lasts from Start to OnDestroy and reacts to a change of character.
    engine::Subscription _playerSubscription;
    // Belongs to one character's count and is replaced whenever the character changes.
    engine::Subscription _playerProductEvents;
};

} // namespace game
