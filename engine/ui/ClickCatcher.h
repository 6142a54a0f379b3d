#pragma once
// An invisible graphic that catches pointer rays over its rectangle and
// reports clicks: a dimming background that closes a window, or the area
// behind an open drop-down list.
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class ClickCatcher : public Graphic, public IPointerClickHandler {
    ENGINE_TYPE(ClickCatcher)

public:
    static void Reflect(Reflector&) {}
    Event<> OnClick;
    void PopulateMesh(UiMesh&) override {}
    void OnPointerClick(PointerEventData&) override { OnClick.Invoke(); }
};

} // namespace engine
