/*
 * Fits an orthographic light view around the near part of a camera's view and readies a depth-only
 * framebuffer for drawing casters. Begin runs first for each camera and light: it gets the target
 * from Ensure, computes the matrices, then leaves the framebuffer bound and cleared. The matrices
 * and depth texture are then read through the getters.
 */
#include "engine/render/ShadowMap.h"

#include <GLES3/gl3.h>

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"

namespace engine {

ShadowMap::~ShadowMap() {
    GraphicsDevice::DeleteFramebuffer(_fbo, _generation);
    GraphicsDevice::DeleteTexture(_depth, _generation);
}

bool ShadowMap::Ensure(int resolution) {
    if (!GraphicsDevice::IsReady()) return false;
    if (_generation != GraphicsDevice::ContextGeneration()) {
        // Names from a lost context are forgotten, not deleted, as they mean nothing in the new
        // one.
        _fbo = _depth = 0;
        _resolution = 0;
        _generation = GraphicsDevice::ContextGeneration();
    }
    if (_fbo && _resolution == resolution) return true;
    GraphicsDevice::DeleteFramebuffer(_fbo, _generation);
    GraphicsDevice::DeleteTexture(_depth, _generation);
    glGenTextures(1, &_depth);
    GraphicsDevice::BindTexture(1, _depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns a depth comparison instead of the raw depth. OpenGL ES 3.0 needs this mode
    // for linear filtering of a depth texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_fbo);
    GraphicsDevice::BindFramebuffer(_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    // There is no colour attachment, so colour drawing and reading are both turned off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        PlatformLog::Write(LogLevel::Error, "Shadow map of " + std::to_string(resolution) + " pixels cannot be made");
        GraphicsDevice::BindFramebuffer(0);
        GraphicsDevice::DeleteFramebuffer(_fbo, _generation);
        GraphicsDevice::DeleteTexture(_depth, _generation);
        return false;
    }
    _resolution = resolution;
    return true;
}

bool ShadowMap::Begin(const Camera& camera, const Light& light) {
    int res = Mathf::Clamp(light.ShadowResolution(), 256, 4096);
    if (!Ensure(res)) return false;

    // Bounding sphere of the view slice [near, min(far, shadowDistance)].
    float n = camera.NearClipPlane();
    // The slice stays at least 0.01 deep even if the shadow distance is shorter than the near
    // plane. With near 0.3, far 100 and distance 40 it runs from 0.3 to 40.
    float f = std::max(n + 0.01f, std::min(camera.FarClipPlane(), light.ShadowDistance()));
    Vector3 corners[8];
    int k = 0;
    for (float d : {n, f})
        for (float y : {0.f, 1.f})
            for (float x : {0.f, 1.f}) corners[k++] = camera.ViewportToWorldPoint({x, y, d});
    Vector3 centre(0.f);
    for (const Vector3& c : corners) centre += c;
    centre /= 8.f;
    float radius = 0.f;
    for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // Rounds up to the next sixteenth, so tiny float differences don't change the texel size:
    // 10.01 becomes 10.0625.
    radius = std::ceil(radius * 16.f) / 16.f; // steady size while the camera turns

    Quaternion rot = Quat::LookRotation(light.Direction());
    Matrix4x4 lightToWorld = glm::mat4_cast(rot);
    Matrix4x4 worldToLight = glm::inverse(lightToWorld);
    // Snap the centre to whole texels in the light's plane.
    Vector3 lc = Vector3(worldToLight * Vector4(centre, 1.f));
    // The box is 2 * radius wide. With radius 10 and 1024 pixels a texel is about 0.0195 units,
    // and a centre at x 3.7 snaps down to about 3.691.
    float texel = 2.f * radius / static_cast<float>(res);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    Vector3 snapped = Vector3(lightToWorld * Vector4(lc, 1.f));

    Matrix4x4 eye = glm::translate(Matrix4x4(1.f), snapped) * lightToWorld;
    // The light looks along its own +Z while GL views look down -Z, so Z is mirrored after the
    // inverse.
    _lightView = glm::scale(Matrix4x4(1.f), Vector3(1.f, 1.f, -1.f)) * glm::inverse(eye);
    // Casters behind the slice (toward the light) still throw shadows into it.
    const float BEHIND = 60.f;
    // With radius 10 the depth range reaches 70 units toward the light and 10 away from it.
    _lightProj = glm::ortho(-radius, radius, -radius, radius, -radius - BEHIND, radius);
    _lightViewProj = _lightProj * _lightView;

    GraphicsDevice::BindFramebuffer(_fbo);
    GraphicsDevice::SetViewport(0, 0, res, res);
    // glClear obeys the scissor box and the depth write mask, so both are set before it.
    GraphicsDevice::SetScissor(false);
    GraphicsDevice::SetDepth(true, true);
    glClear(GL_DEPTH_BUFFER_BIT);
    return true;
}

} // namespace engine
