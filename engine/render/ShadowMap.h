#pragma once
// The directional light's depth map over the part of a camera's view nearer
// than the light's shadow distance. The light box is fitted around a sphere
// holding that slice of the view and snapped to whole texels, so shadows do
// not shimmer as the camera moves.
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Camera;
class Light;

class ShadowMap {
public:
    ~ShadowMap();
    // Prepares the light's view for `camera`; false without a context or when
    // the depth target cannot be made.
    bool Begin(const Camera& camera, const Light& light);
    const Matrix4x4& LightViewProj() const { return _lightViewProj; }
    const Matrix4x4& LightView() const { return _lightView; }
    const Matrix4x4& LightProjection() const { return _lightProj; }
    unsigned DepthTexture() const { return _depth; }
    float TexelSize() const { return _resolution > 0 ? 1.f / static_cast<float>(_resolution) : 0.f; }
    int Resolution() const { return _resolution; }

private:
    bool Ensure(int resolution);
    unsigned _fbo = 0, _depth = 0;
    int _resolution = 0;
    uint32_t _generation = 0;
    Matrix4x4 _lightView{1.f}, _lightProj{1.f}, _lightViewProj{1.f};
};

} // namespace engine
