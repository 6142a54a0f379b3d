#pragma once
// The UI renderer's shader sources (GLSL ES 3.00): screen-space quads of pictures,
// glyphs and textures of others, drawn premultiplied.
namespace engine::UiShaders {
const char* Vertex();
const char* Fragment();
} // namespace engine::UiShaders
