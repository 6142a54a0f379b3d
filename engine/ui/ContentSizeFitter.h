#pragma once
// Resizes its element to what the layout group on the same object needs
// (scroll contents that grow with their pages).
#include "engine/core/Behaviour.h"

namespace engine {

class ContentSizeFitter final : public Behaviour {
    ENGINE_TYPE(ContentSizeFitter)

public:
    static void Reflect(Reflector& r);
    bool FitsWidth() const { return _fitWidth; }
    bool FitsHeight() const { return _fitHeight; }
    void SetFit(bool width, bool height) {
        _fitWidth = width;
        _fitHeight = height;
    }

private:
    bool _fitWidth = false;
    bool _fitHeight = false;
};

} // namespace engine
