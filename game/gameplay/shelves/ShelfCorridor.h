#pragma once
// Groups the six shelves of one corridor section (left and right; upper,
// middle and bottom) with their patterns, for level editing. It does nothing
// while the game runs.
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class ProductShelf;

class ShelfCorridor : public engine::Behaviour {
    ENGINE_TYPE(ShelfCorridor)

public:
    static void Reflect(engine::Reflector& r);

    bool IsActive() const { return _isActive; }

private:
    bool _isActive = false;
    engine::Ref<ProductShelf> _shelfLU, _shelfLM, _shelfLB, _shelfRB, _shelfRM, _shelfRU;
    std::string _lU, _lM, _lB, _rB, _rM, _rU;
};

} // namespace game
