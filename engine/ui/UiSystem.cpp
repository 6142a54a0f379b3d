#include "engine/ui/UiSystem.h"

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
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
    int w = Window::IsOpen() ? Window::DrawableWidth() : Screen::Width();
    int h = Window::IsOpen() ? Window::DrawableHeight() : Screen::Height();
    UiRenderer::RenderAll(w, h);
}

void UiSystem::OnShutdown() { EventSystem::Reset(); }

} // namespace engine
