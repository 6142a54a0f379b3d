#pragma once
// The engine's shader sources (GLSL ES 3.00), kept apart from game content.
// Vertex layouts (attribute locations) shared with the meshes and the
// instance buffers:
//   0 position, 1 normal, 2 uv, 3 colour;
//   4..7 instance model matrix columns, 8 instance colour (instanced variants);
//   particles: 4 position+size, 5 colour, 6 rotation; UI: 0 position (2D).
namespace engine {

// Blit: a picture stretched over the whole target (a triangle made from the
// vertex index, no attributes).
enum class ShaderKind { Lit, Unlit, Particles, UI, ShadowCaster, Blit };

namespace BuiltinShaders {
const char* Vertex(ShaderKind kind);
const char* Fragment(ShaderKind kind);
const char* Name(ShaderKind kind);
} // namespace BuiltinShaders

} // namespace engine
