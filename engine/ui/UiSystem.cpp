#include "engine/ui/UiSystem.h"

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

ENGINE_SUBSYSTEM(UiSystem)

void UiSystem::OnLateUpdate() {
    Canvas::ForceUpdateCanvases();
    EventSystem::Process();
    Canvas::ForceUpdateCanvases();
}

void UiSystem::OnRender() {
    // The game's screen: the canvases are laid out in it, whatever side bars
    // a wide window has around it.
    UiRenderer::RenderAll(Screen::Width(), Screen::Height());
}

void UiSystem::OnShutdown() { EventSystem::Reset(); }

} // namespace engine
