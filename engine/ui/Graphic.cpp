/*
 * Supplies the defaults that concrete graphics inherit: a mesh of one quad over the whole
 * rectangle, and a hit test against that rectangle. Both go through GetRectTransform, so without a
 * RectTransform the quad is empty and nothing is hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_ABSTRACT_COMPONENT(Graphic, Behaviour)

void Graphic::Reflect(Reflector& r) {
    r.Field("color", &Graphic::_color).Field("raycastTarget", &Graphic::_raycastTarget);
}

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

Canvas* Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(); }

Rect Graphic::LocalRect() const {
    if (RectTransform* rt = GetRectTransform()) return rt->GetRect();
    return {};
}

Color Graphic::DrawColor() const {
    // Alphas multiply: 0.8 own, 0.5 tint and 0.5 from the groups give 0.2.
    Color c{_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
    c.a *= CanvasGroup::AlphaFor(GetTransform());
    return c;
}

void Graphic::PopulateMesh(UiMesh& mesh) {
    Rect r = LocalRect();
    mesh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, {0.f, 0.f}, {1.f, 1.f}, Color::White());
}

bool Graphic::HitTest(const Vector2& p) const {
    RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsWorldPoint(p);
}

} // namespace engine
