/*
 * Builds the mesh of a picture in one of three ways: stretched, nine-sliced or partly filled.
 * PopulateMesh picks the builder by type; the builders write texture coordinates from 0 to 1
 * across the whole picture, and PopulateMesh then remaps them for a sprite that is part of a
 * shared page. Simple divides by the rectangle's height, so it relies on PopulateMesh having
 * turned away empty rectangles.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Image, Graphic)

std::optional<ImageType> EnumNames<ImageType>::Parse(const std::string& s) {
    if (s == "Simple") return ImageType::Simple;
    if (s == "Sliced") return ImageType::Sliced;
    if (s == "Filled") return ImageType::Filled;
    return std::nullopt;
}
std::optional<FillMethod> EnumNames<FillMethod>::Parse(const std::string& s) {
    if (s == "Horizontal") return FillMethod::Horizontal;
    if (s == "Vertical") return FillMethod::Vertical;
    if (s == "Radial360") return FillMethod::Radial360;
    return std::nullopt;
}

void Image::Reflect(Reflector& r) {
    r.Field("fillAmount", &Image::_fillAmount)
        .Field("sprite", &Image::_sprite)
        .Field("imageType", &Image::_type)
        .Field("fillMethod", &Image::_fillMethod)
        .Field("fillOrigin", &Image::_fillOrigin)
        .Field("fillClockwise", &Image::_fillClockwise)
        .Field("preserveAspect", &Image::_preserveAspect);
}

// Loading fills the field without the setter, so the value is clamped to 0..1 here; Filled and
// Radial count on that range.
void Image::OnAfterLoad() { SetFillAmount(_fillAmount); }

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !_sprite) return;
    Vector2 s = _sprite->Size();
    rt->SetSizeWithCurrentAnchors(0, s.x);
    rt->SetSizeWithCurrentAnchors(1, s.y);
}

void Image::PopulateMesh(UiMesh& mesh) {
    Rect r = LocalRect();
    if (r.width <= 0.f || r.height <= 0.f) return;
    // Remapping starts here, so vertices already in the mesh keep their coordinates.
    const size_t first = mesh.vertices.size();
    switch (_type) {
    case ImageType::Sliced:
        if (_sprite && _sprite->Border() != Vector4(0.f)) Sliced(mesh, r);
        else Simple(mesh, r);
        break;
    case ImageType::Filled: Filled(mesh, r); break;
    default: Simple(mesh, r); break;
    }
    // The geometry speaks of the picture; a picture on a shared page is a part of its texture.
    if (_sprite && _sprite->IsPacked())
        for (size_t i = first; i < mesh.vertices.size(); ++i) mesh.vertices[i].uv = _sprite->TextureUv(mesh.vertices[i].uv);
}

void Image::Simple(UiMesh& mesh, Rect r) const {
    if (_preserveAspect && _sprite && _sprite->Width() > 0 && _sprite->Height() > 0) {
        float aspect = float(_sprite->Width()) / float(_sprite->Height());
        // The rectangle is too wide, so the height rules: a 200x100 sprite in 300x100 is drawn 200
        // wide, moved in by 50.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    mesh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, {0.f, 0.f}, {1.f, 1.f}, Color::White());
}

void Image::Sliced(UiMesh& mesh, Rect r) const {
    Vector4 px = _sprite->Border();
    // Border pixels become canvas units: 20 pixels at 200 pixels per unit cover 10.
    Vector4 b = px * (100.f / _sprite->PixelsPerUnit());
    // A rectangle narrower than its borders shrinks them in proportion.
    float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.f;
    float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.f;
    float xs[4] = {r.x, r.x + b.x * sx, r.xMax() - b.z * sx, r.xMax()};
    float ys[4] = {r.y, r.y + b.y * sy, r.yMax() - b.w * sy, r.yMax()};
    float w = float(_sprite->Width()), h = float(_sprite->Height());
    // Texture cuts use the unscaled pixel border, so a shrunken corner still shows its whole
    // artwork.
    float us[4] = {0.f, px.x / w, 1.f - px.z / w, 1.f};
    float vs[4] = {0.f, px.y / h, 1.f - px.w / h, 1.f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0.f || ys[j + 1] - ys[j] <= 0.f) continue;
            mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, Color::White());
        }
}

void Image::Filled(UiMesh& mesh, Rect r) const {
    float f = _fillAmount;
    if (f <= 0.f) return;
    if (_fillMethod == FillMethod::Radial360) {
        Radial(mesh, r);
        return;
    }
    Vector2 mn{0.f}, mx{1.f};
    int axis = _fillMethod == FillMethod::Vertical ? 1 : 0;
    // Positions and texture coordinates share these limits, so the picture is cropped and not
    // squeezed. Origin 1 fills from the far end: a quarter covers 0.75 to 1.
    if (_fillOrigin == 1) mn[axis] = 1.f - f;
    else mx[axis] = f;
    Vector2 o{r.x, r.y}, s{r.width, r.height};
    mesh.AddQuad(o + mn * s, o + mx * s, mn, mx, Color::White());
}

void Image::Radial(UiMesh& mesh, Rect r) const {
    // Angles are measured in the unit square, so a quarter of the fill always
    // ends at a corner, whatever the rectangle's proportions.
    constexpr float TAU = 6.28318530718f;
    float f = _fillAmount;
    // Origins 0 to 3 start at the bottom, right, top and left; the double modulo wraps negatives,
    // so -1 becomes 3.
    float start = (-90.f + 90.f * float(((_fillOrigin % 4) + 4) % 4)) * Mathf::Deg2Rad;
    float dir = _fillClockwise ? -1.f : 1.f;
    float sweep = f * TAU;
    auto onSquare = [](float a) {
        Vector2 d{std::cos(a), std::sin(a)};
        // Stretches the unit direction until its longer component is 1, which puts it on the
        // square's edge.
        float t = 1.f / std::max(std::fabs(d.x), std::fabs(d.y));
        return d * t;
    };
    std::vector<Vector2> rim{onSquare(start)};
    const Vector2 corners[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    std::vector<std::pair<float, Vector2>> crossed;
    for (const Vector2& c : corners) {
        float a = std::atan2(c.y, c.x);
        // Angle travelled from the start to the corner in the fill direction; the added turns keep
        // fmod's input positive. Clockwise from the top, corner (1, 1) lies 45 degrees on.
        float delta = std::fmod(dir * (a - start) + 2.f * TAU, TAU);
        if (delta > 1e-5f && delta < sweep) crossed.emplace_back(delta, c);
    }
    // The fan needs the corners in the order the sweep passes them.
    std::sort(crossed.begin(), crossed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, c] : crossed) rim.push_back(c);
    rim.push_back(onSquare(start + dir * sweep));
    auto vertex = [&](Vector2 n) {
        Vector2 uv = (n + Vector2(1.f)) * 0.5f;
        return UiVertex{{r.x + uv.x * r.width, r.y + uv.y * r.height}, uv, Color::White()};
    };
    UiVertex centre = vertex({0.f, 0.f});
    // A clockwise quarter from the top has the rim top, corner, right: two triangles.
    for (size_t i = 0; i + 1 < rim.size(); ++i) mesh.AddTriangle(centre, vertex(rim[i]), vertex(rim[i + 1]));
}

} // namespace engine
