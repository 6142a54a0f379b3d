/*
 * Reduces a material to the values that decide whether two can share a draw, and builds a material
 * back from them. Of fills the key, Baked gives the colour to write into merged vertices, and
 * MakeVertexColoured supplies the material that draws them.
 */
#include "engine/render/MaterialLook.h"

namespace engine {

// Colour, name and the instancing switch are left out, so materials differing only there compare
// equal. Textures compare by pointer, not by content.
MaterialLook MaterialLook::Of(const Material& m) {
    MaterialLook k;
    k.shader = m.Shader();
    k.texture = m.MainTexture();
    Vector2 sc = m.TextureScale(), of = m.TextureOffset();
    k.textureScale[0] = sc.x;
    k.textureScale[1] = sc.y;
    k.textureOffset[0] = of.x;
    k.textureOffset[1] = of.y;
    const Color& e = m.Emission();
    k.emission[0] = e.r;
    k.emission[1] = e.g;
    k.emission[2] = e.b;
    k.blend = m.Blend();
    k.vertexColors = m.VertexColors();
    k.cull = m.Cull();
    k.depthWrite = m.DepthWrite();
    k.renderQueue = m.RenderQueue();
    return k;
}

// SetBlend comes before depth writing and queue because it may change both; called later, it could
// overwrite the look's own values.
std::shared_ptr<Material> MaterialLook::MakeVertexColoured() const {
    auto m = std::make_shared<Material>(shader);
    m->SetMainTexture(texture);
    m->SetBlend(blend);
    m->SetCull(cull);
    m->SetDepthWrite(depthWrite);
    m->SetRenderQueue(renderQueue);
    m->SetEmission(Color(emission[0], emission[1], emission[2], 1.f));
    m->SetTextureScale(Vector2(textureScale[0], textureScale[1]));
    m->SetTextureOffset(Vector2(textureOffset[0], textureOffset[1]));
    m->SetVertexColors(true);
    return m;
}

Color MaterialLook::Baked(const Material& m, const Color& vertex) {
    const Color& c = m.GetColor();
    if (!m.VertexColors()) return c;
    return Color(c.r * vertex.r, c.g * vertex.g, c.b * vertex.b, c.a * vertex.a);
}

} // namespace engine
