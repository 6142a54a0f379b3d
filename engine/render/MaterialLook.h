#pragma once
// Everything about a material that needs its own draw, leaving out the
// colour: materials that differ only in colour can share one draw when the
// colour travels with the vertices (merged meshes) or the instances.
#include <compare>
#include <memory>

#include "engine/render/Material.h"

namespace engine {

struct MaterialLook {
    ShaderKind shader = ShaderKind::Lit;
    std::shared_ptr<Texture> texture;
    float textureScale[2] = {1.f, 1.f};
    float textureOffset[2] = {0.f, 0.f};
    float emission[3] = {0.f, 0.f, 0.f};
    bool vertexColors = false;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    int renderQueue = Material::QUEUE_OPAQUE;

    static MaterialLook Of(const Material& m);
    auto operator<=>(const MaterialLook&) const = default;
    bool operator==(const MaterialLook&) const = default;

    // A material of this look in white whose colour comes from the vertices:
    // meshes merged with their materials' colours baked in draw with it.
    std::shared_ptr<Material> MakeVertexColoured() const;
    // The colour a vertex of a part drawn with `m` shows once baked: the
    // material's colour, times the vertex's own when the material uses it.
    static Color Baked(const Material& m, const Color& vertex);
};

} // namespace engine
