/*
 * Keeps a list of the enabled cameras and converts points between world space, a camera's viewport
 * and target pixels. PixelRect is the base: Aspect, the projection and both screen conversions
 * derive from it, so they follow the target's size and the camera's rectangle at each call. World
 * and screen points convert by way of viewport space. OnEnable and OnDisable maintain the list
 * that Main and AllCameras read.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Screen.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_COMPONENT(Camera, Behaviour)

std::optional<CameraClearFlags> EnumNames<CameraClearFlags>::Parse(const std::string& s) {
    if (s == "SolidColor" || s == "Color" || s == "Skybox") return CameraClearFlags::SolidColor;
    if (s == "Depth" || s == "DepthOnly") return CameraClearFlags::Depth;
    if (s == "Nothing" || s == "DontClear") return CameraClearFlags::Nothing;
    return std::nullopt;
}

namespace {
std::vector<Camera*>& Listed() {
    static std::vector<Camera*> v;
    return v;
}
} // namespace

void Camera::Reflect(Reflector& r) {
    r.Field("orthographic", &Camera::_orthographic)
        .Field("fieldOfView", &Camera::_fieldOfView)
        .Field("orthographicSize", &Camera::_orthographicSize)
        .Field("nearClipPlane", &Camera::_near)
        .Field("farClipPlane", &Camera::_far)
        .Field("depth", &Camera::_depth)
        .Field("clearFlags", &Camera::_clearFlags)
        .Field("backgroundColor", &Camera::_backgroundColor)
        .Field("cullingMask", &Camera::_cullingMask)
        .Field("targetTexture", &Camera::_targetTexture)
        .Field("rect", &Camera::_rect);
}

Camera::~Camera() {
    // Covers a camera destroyed while still listed, which would otherwise leave a dangling pointer
    // in the list.
    if (_listed) std::erase(Listed(), this);
}

void Camera::OnEnable() {
    if (!_listed) Listed().push_back(this);
    _listed = true;
}

void Camera::OnDisable() {
    if (_listed) std::erase(Listed(), this);
    _listed = false;
}

const std::vector<Camera*>& Camera::AllCameras() { return Listed(); }

Camera* Camera::Main() {
    // The list is in enabling order, so among several tagged cameras the one enabled longest wins;
    // disabling and enabling it again moves it to the end.
    for (Camera* c : Listed())
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

int Camera::TargetWidth() const { return _targetTexture ? _targetTexture->Width() : Screen::Width(); }
int Camera::TargetHeight() const { return _targetTexture ? _targetTexture->Height() : Screen::Height(); }

Vector4 Camera::PixelRect() const {
    float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    float x0 = Mathf::Clamp01(_rect.x), y0 = Mathf::Clamp01(_rect.y);
    // The edges are clamped rather than the size, so a rectangle reaching past the target loses
    // only the outside part: x 0.5 and width 0.75 on an 800 pixel target give x 400 and width 400.
    float x1 = Mathf::Clamp01(_rect.x + _rect.z), y1 = Mathf::Clamp01(_rect.y + _rect.w);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

float Camera::Aspect() const {
    Vector4 p = PixelRect();
    return p.w > 0.f ? p.z / p.w : 1.f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Position and rotation only: a scaled camera object does not stretch the view.
    Matrix4x4 camToWorld = glm::translate(Matrix4x4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The z flip comes after the inverse, turning +z forward into GL's -z forward. It also
    // reverses triangle winding, which is why the device sets clockwise front faces.
    return glm::scale(Matrix4x4(1.f), Vector3(1.f, 1.f, -1.f)) * glm::inverse(camToWorld);
}

Matrix4x4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (_orthographic) {
        float h = _orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, _near, _far);
    }
    return glm::perspective(glm::radians(_fieldOfView), aspect, _near, _far);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 clip = ViewProjectionMatrix() * Vector4(world, 1.f);
    const Transform& t = GetTransform();
    // Depth is measured along the forward axis, not taken from clip z, so ViewportToWorldPoint can
    // take it back as it is. It is negative behind the camera, where perspective x and y come out
    // mirrored.
    float depth = glm::dot(world - t.Position(), t.Forward());
    // In perspective, w is zero for a point in the plane through the camera, which has no finite
    // projection; the centre stands in for it.
    if (std::fabs(clip.w) < 1e-12f) return {0.5f, 0.5f, depth};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, depth};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    float nx = v.x * 2.f - 1.f, ny = v.y * 2.f - 1.f;
    float aspect = Aspect();
    Vector3 local;
    if (_orthographic) {
        local = {nx * _orthographicSize * aspect, ny * _orthographicSize, v.z};
    } else {
        float th = std::tan(glm::radians(_fieldOfView) * 0.5f);
        // th is half the picture's height at distance 1, so the offset grows with v.z: with 60
        // degrees, aspect 1 and v (1, 0.5, 10), local is about (5.77, 0, 10).
        local = {nx * th * aspect * v.z, ny * th * v.z, v.z};
    }
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Vector4 p = PixelRect();
    return {p.x + v.x * p.z, p.y + v.y * p.w, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Vector4 p = PixelRect();
    return {p.z > 0.f ? (s.x - p.x) / p.z : 0.f, p.w > 0.f ? (s.y - p.y) / p.w : 0.f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    Vector3 a = ViewportToWorldPoint({v.x, v.y, _near});
    if (_orthographic) return Ray(a, GetTransform().Forward());
    return Ray(a, a - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Render() {
    GraphicsDevice::InvalidateState(); // drawn outside the frame: others may have touched GL
    RenderSystem::RenderCamera(*this);
}

} // namespace engine
