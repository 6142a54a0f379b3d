/*
 * Writes the current character's product count to the labels through two nested subscriptions. The
 * outer one follows the character property, and the inner one follows the count of the character
 * it last delivered.
 */
#include "game/ui/windows/run/ProductCounterPresenter.h"

#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/gameplay/player/PlayerCharacter.h"

namespace game {

ENGINE_COMPONENT(ProductCounterPresenter, game::Window)

void ProductCounterPresenter::Reflect(engine::Reflector& r) {
    r.Field("_label", &ProductCounterPresenter::_label).Field("_labelTMP", &ProductCounterPresenter::_labelTMP);
}

void ProductCounterPresenter::Start() {
    engine::Ref<ProductCounterPresenter> self(this);
    _playerSubscription = _playerCharacter.Subscribe([self](const engine::Ref<PlayerCharacter>& character) {
        if (!self) return;
        // The old count is dropped before the new character is examined, so a former runner can no
        // longer change the labels. With a null character the last number stays on screen.
        self->_playerProductEvents.Dispose();
        if (!character) return;
        self->_playerProductEvents = character->CollectedProductsCountAsObservable().Subscribe([self](const int32_t& count) {
            if (self) self->OnProductCountChanged(count);
        });
    });
}

void ProductCounterPresenter::OnProductCountChanged(int count) {
    if (_label) _label->SetText(std::to_string(count));
    if (_labelTMP) _labelTMP->SetText(std::to_string(count));
}

void ProductCounterPresenter::OnDestroy() {
    _playerProductEvents.Dispose();
    _playerSubscription.Dispose();
}

} // namespace game
