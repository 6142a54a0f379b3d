/*
 * Hands the reflected colour to RenderSystem at each enable; nothing is sent again while it stays
 * enabled.
 */
#include "engine/render/ScreenBars.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_COMPONENT(ScreenBars, Component)

void ScreenBars::Reflect(Reflector& r) { r.Field("color", &ScreenBars::_color); }

void ScreenBars::OnEnable() { RenderSystem::SetBarColor(_color); }

} // namespace engine
