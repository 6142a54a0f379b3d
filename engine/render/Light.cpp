/*
 * Keeps the enabled lights in a list and offers the first of them as the main light, with its
 * settings exposed to loading through Reflect. OnEnable and OnDisable add and remove entries, with
 * _listed guarding against duplicates.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(Light, Behaviour)

std::optional<LightShadows> EnumNames<LightShadows>::Parse(const std::string& s) {
    if (s == "None") return LightShadows::None;
    if (s == "Hard") return LightShadows::Hard;
    if (s == "Soft") return LightShadows::Soft;
    return std::nullopt;
}

namespace {
std::vector<Light*>& Listed() {
    static std::vector<Light*> v;
    return v;
}
} // namespace

void Light::Reflect(Reflector& r) {
    r.Field("color", &Light::_color)
        .Field("intensity", &Light::_intensity)
        .Field("shadows", &Light::_shadows)
        .Field("shadowStrength", &Light::_shadowStrength)
        .Field("shadowDistance", &Light::_shadowDistance)
        .Field("shadowResolution", &Light::_shadowResolution)
        .Field("shadowNormalBias", &Light::_shadowNormalBias);
}

Light::~Light() {
    // A light destroyed while still listed must leave the list, or Main could return a dangling
    // pointer.
    if (_listed) std::erase(Listed(), this);
}

void Light::OnEnable() {
    if (!_listed) Listed().push_back(this);
    _listed = true;
}

void Light::OnDisable() {
    if (_listed) std::erase(Listed(), this);
    _listed = false;
}

// The light enabled longest wins, and disabling it hands the role to the next; null when none is
// enabled.
Light* Light::Main() { return Listed().empty() ? nullptr : Listed().front(); }

Vector3 Light::Direction() const { return GetTransform().Forward(); }

} // namespace engine
