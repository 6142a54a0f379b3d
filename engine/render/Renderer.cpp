/*
 * Keeps a drawable's material slots and its registration with RenderSystem in step with the
 * component's life. Slot 0 is special: loading, SetSharedMaterial and GetMaterial all write it,
 * and _ownsInstanceMaterial records whether it holds this renderer's private copy. The _registered
 * flag keeps the disable, destroy and destructor paths from unregistering twice.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_ABSTRACT_COMPONENT(Renderer, Behaviour)

void Renderer::Reflect(Reflector& r) {
    r.Field("materials", &Renderer::_materials)
        .Field("material", &Renderer::_material)
        .Field("castShadows", &Renderer::_castShadows)
        .Field("receiveShadows", &Renderer::_receiveShadows);
}

Renderer::~Renderer() {
    if (_registered) RenderSystem::Unregister(*this);
}

void Renderer::OnAfterLoad() {
    if (_material) {
        if (_materials.empty()) _materials.push_back(_material);
        else _materials[0] = _material;
        // Dropped once moved, so a repeated call can't overwrite a slot 0 that was set later.
        _material.reset();
    }
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (_materials.empty()) _materials.push_back(std::move(m));
    else _materials[0] = std::move(m);
    _ownsInstanceMaterial = false;
}

void Renderer::ReplaceMaterials(const std::shared_ptr<Material>& m) {
    if (_materials.empty()) _materials.push_back(m);
    for (auto& slot : _materials) slot = m;
    _ownsInstanceMaterial = false;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (_materials.empty()) _materials.push_back(Material::Default());
    if (!_ownsInstanceMaterial) {
        // Even the default material is copied, since the caller may change the result.
        _materials[0] = _materials[0] ? _materials[0]->Copy() : Material::Default()->Copy();
        _ownsInstanceMaterial = true;
    }
    return _materials[0];
}

void Renderer::OnEnable() {
    RenderSystem::Register(*this);
    _registered = true;
}

void Renderer::OnDisable() {
    if (_registered) RenderSystem::Unregister(*this);
    _registered = false;
}

void Renderer::OnDestroy() {
    if (_registered) RenderSystem::Unregister(*this);
    _registered = false;
}

} // namespace engine
