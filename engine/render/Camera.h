#pragma once
// A view of the world: perspective or orthographic, drawn into the screen or
// a render texture. Viewport coordinates run 0..1 across the camera's own
// rectangle from the bottom left; their z is the distance in front of the
// camera along its forward axis. Screen points are pixels from the bottom
// left of the target. The camera looks along its object's +z with +y up and
// +x to the right of the picture.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/render/LayerMask.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

template <> struct EnumNames<CameraClearFlags> {
    static std::optional<CameraClearFlags> Parse(const std::string& s);
};

class Camera final : public Behaviour {
    ENGINE_TYPE(Camera)

public:
    static void Reflect(Reflector& r);
    ~Camera() override;

    // The first enabled camera tagged "MainCamera" (null when none).
    static Camera* Main();
    // Enabled cameras on active objects, in no particular order.
    static const std::vector<Camera*>& AllCameras();

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool v) { _orthographic = v; }
    // Vertical field of view in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // Half the visible height in world units (orthographic).
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float s) { _orthographicSize = s; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float v) { _near = v; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float v) { _far = v; }
    // Cameras draw in increasing depth (render-texture cameras first).
    float Depth() const { return _depth; }
    void SetDepth(float d) { _depth = d; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags f) { _clearFlags = f; }
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& c) { _backgroundColor = c; }
    LayerMask CullingMask() const { return _cullingMask; }
    void SetCullingMask(LayerMask m) { _cullingMask = m; }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { _targetTexture = std::move(t); }
    // Normalised (x, y, width, height) of the target the camera draws into.
    const Vector4& ViewportRect() const { return _rect; }
    void SetViewportRect(const Vector4& r) { _rect = r; }

    // Size of the target in pixels (the screen or the render texture).
    int TargetWidth() const;
    int TargetHeight() const;
    // The camera's rectangle in target pixels: x, y, width, height.
    Vector4 PixelRect() const;
    float Aspect() const;

    // World to GL eye space (z mirrored: the camera looks down -z there).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point, in world space.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    // Draws this camera now (outside the frame's camera pass).
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _orthographic = false;
    float _fieldOfView = 60.f;
    float _orthographicSize = 5.f;
    float _near = 0.3f;
    float _far = 1000.f;
    float _depth = 0.f;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    LayerMask _cullingMask{};
    std::shared_ptr<RenderTexture> _targetTexture;
    Vector4 _rect{0.f, 0.f, 1.f, 1.f};
    bool _listed = false;
};

} // namespace engine
