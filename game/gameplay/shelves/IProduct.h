#pragma once
// Something the runner's hand sensors can take from a shelf.
namespace game {

class PlayerCharacter;

class IProduct {
public:
    virtual ~IProduct() = default;
    virtual bool CanInteract() const = 0;
    virtual void Interact(PlayerCharacter& character) = 0;
};

} // namespace game
