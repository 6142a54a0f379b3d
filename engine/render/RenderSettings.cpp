/*
 * Holds the single set of ambient and fog values, and the component that overwrites it as a whole.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(RenderEnvironment, Component)

EnvironmentValues& RenderSettings::Current() {
    static EnvironmentValues v;
    return v;
}

void RenderEnvironment::Reflect(Reflector& r) {
    r.Field("ambientSky", &RenderEnvironment::_ambientSky)
        .Field("ambientGround", &RenderEnvironment::_ambientGround)
        .Field("fog", &RenderEnvironment::_fog)
        .Field("fogColor", &RenderEnvironment::_fogColor)
        .Field("fogStart", &RenderEnvironment::_fogStart)
        .Field("fogEnd", &RenderEnvironment::_fogEnd);
}

void RenderEnvironment::Apply() const {
    // The values are matched by position, so keep the member order of EnvironmentValues; two
    // swapped colours would still compile.
    RenderSettings::Current() = EnvironmentValues{_ambientSky, _ambientGround, _fog, _fogColor, _fogStart, _fogEnd};
}

} // namespace engine
