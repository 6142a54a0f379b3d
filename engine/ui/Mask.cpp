/*
 * Finds the clip rectangle of an element by walking up its parents and intersecting the bounds of
 * each active mask that has a RectTransform. IsClipped tests a point against the result.
 */
#include "engine/ui/Mask.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Mask, Behaviour)

void Mask::Reflect(Reflector& r) { r.Field("showMaskGraphic", &Mask::_showMaskGraphic); }

bool Mask::ClipRectFor(const Transform& t, Rect& out) {
    bool any = false;
    // Starts at the parent, so a mask does not clip its own element.
    for (const Transform* cur = t.Parent(); cur; cur = cur->Parent()) {
        auto* m = cur->GetGameObject().GetComponent<Mask>();
        auto* rt = dynamic_cast<const RectTransform*>(cur);
        if (!m || !m->IsActiveAndEnabled() || !rt) continue;
        auto c = rt->GetWorldCorners();
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        // Takes the bounds of the corners, so a rotated mask clips by its enclosing upright
        // rectangle.
        for (auto& p : c) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        if (any) {
            float nx0 = std::max(out.x, x0), ny0 = std::max(out.y, y0);
            float nx1 = std::min(out.xMax(), x1), ny1 = std::min(out.yMax(), y1);
            // Masks that don't overlap give zero size and still count as clipping.
            out = {nx0, ny0, std::max(0.f, nx1 - nx0), std::max(0.f, ny1 - ny0)};
        } else {
            out = {x0, y0, x1 - x0, y1 - y0};
            any = true;
        }
    }
    return any;
}

bool Mask::IsClipped(const Transform& t, const Vector2& p) {
    Rect r;
    if (!ClipRectFor(t, r)) return false;
    return !(p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax());
}

} // namespace engine
