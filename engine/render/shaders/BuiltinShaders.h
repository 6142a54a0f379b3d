#pragma once
// The engine's shader sources (GLSL ES 3.00), kept apart from game content.
// Vertex layouts (attribute locations) shared with the meshes and the
// instance buffers:
//   0 position, 1 normal, 2 uv, 3 colour;
//   4..7 instance model matrix columns, 8 instance colour (instanced variants);
//   9 the part a vertex belongs to (parts variants: merged meshes whose parts
//     are placed by the matrices of a uniform block, binding 0);
//   particles: 4 position+size, 5 colour, 6 rotation; UI: 0 position (2D).
namespace engine {

// Blit: a picture stretched over the whole target (a triangle made from the
// vertex index, no attributes).
enum class ShaderKind { Lit, Unlit, Particles, UI, ShadowCaster, Blit };
// Every kind, for tools that go through all shaders (a new kind goes here too).
inline constexpr ShaderKind ALL_SHADER_KINDS[] = {ShaderKind::Lit,          ShaderKind::Unlit, ShaderKind::Particles,
                                                  ShaderKind::UI,           ShaderKind::ShadowCaster,
                                                  ShaderKind::Blit};

// Parts one draw of a parts variant can place (16 KiB of matrices, the
// smallest uniform block every phone's driver takes).
inline constexpr int MAX_MERGED_PARTS = 256;
// Binding point of the parts' uniform block.
inline constexpr unsigned PARTS_BLOCK_BINDING = 0;

namespace BuiltinShaders {
// Whether the kind's vertex shader has a parts variant (lit, unlit, shadow caster).
bool HasPartsVariant(ShaderKind kind);
// What goes in front of such a vertex shader to build that variant.
const char* PartsDefines();
const char* Vertex(ShaderKind kind);
const char* Fragment(ShaderKind kind);
const char* Name(ShaderKind kind);
} // namespace BuiltinShaders

} // namespace engine
