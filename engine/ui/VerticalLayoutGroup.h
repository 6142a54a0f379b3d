#pragma once
// Children one under another, top to bottom.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_TYPE(VerticalLayoutGroup)

public:
    static void Reflect(Reflector&) {}

protected:
    bool IsVertical() const override { return true; }
};

} // namespace engine
