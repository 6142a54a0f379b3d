#pragma once
// Children side by side, left to right.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_TYPE(HorizontalLayoutGroup)

public:
    static void Reflect(Reflector&) {}

protected:
    bool IsVertical() const override { return false; }
};

} // namespace engine
