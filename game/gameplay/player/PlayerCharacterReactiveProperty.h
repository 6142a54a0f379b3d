#pragma once
// An observable holder of the current player character (the product counter
// follows the character of the running level through it).
#include "engine/core/Object.h"
#include "engine/rx/ReactiveProperty.h"

namespace game {

class PlayerCharacter;

class PlayerCharacterReactiveProperty : public engine::ReactiveProperty<engine::Ref<PlayerCharacter>> {
public:
    PlayerCharacterReactiveProperty() = default;
    explicit PlayerCharacterReactiveProperty(PlayerCharacter* initial)
        : engine::ReactiveProperty<engine::Ref<PlayerCharacter>>(engine::Ref<PlayerCharacter>(initial)) {}
};

} // namespace game
