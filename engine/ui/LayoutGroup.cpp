/*
 * Arranges the active children of an element, and holds the shared row and column algorithm.
 * SetLayout is the entry: it optionally resizes the element to PreferredSize, then calls Arrange,
 * which reads the element's size again, so the fit has to come first. Subclasses supply both
 * virtual methods, or just IsVertical for a row or column. Rows and columns share one code path by
 * indexing vectors with axis, where 0 is x and 1 is y.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_ABSTRACT_COMPONENT(LayoutGroup, Behaviour)
ENGINE_ABSTRACT_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)

void RectOffset::Reflect(Reflector& r) {
    r.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

void LayoutGroup::Reflect(Reflector& r) {
    r.Field("padding", &LayoutGroup::_padding).Field("childAlignment", &LayoutGroup::_childAlignment);
}

RectTransform* LayoutGroup::Self() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> v;
    // Hierarchy order is layout order. Only the child's own active flag counts, so a layout under
    // an inactive parent still sees its children.
    for (Transform* c : GetTransform().Children())
        if (auto* rt = dynamic_cast<RectTransform*>(c); rt && c->GetGameObject().ActiveSelf()) v.push_back(rt);
    return v;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, Vector2 size) {
    // Both anchors sit on the upper-left point, so the size delta is the full size.
    child.SetAnchors({0.f, 1.f}, {0.f, 1.f});
    child.SetSizeDelta(size);
    Vector2 p = child.Pivot();
    // The anchored position locates the pivot, y up: x 10, y 20, size 100x40 and a centred pivot
    // give (60, -40).
    child.SetAnchoredPosition({x + size.x * p.x, -y - size.y * (1.f - p.y)});
}

void LayoutGroup::SetLayout() {
    RectTransform* self = Self();
    if (!self) return;
    if (auto* fit = GetComponent<ContentSizeFitter>(); fit && fit->Enabled()) {
        Vector2 want = PreferredSize();
        if (fit->FitsWidth()) self->SetSizeWithCurrentAnchors(0, want.x);
        if (fit->FitsHeight()) self->SetSizeWithCurrentAnchors(1, want.y);
    }
    Arrange();
}

void HorizontalOrVerticalLayoutGroup::Reflect(Reflector& r) {
    r.Field("spacing", &HorizontalOrVerticalLayoutGroup::_spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::_childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::_childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::_childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::_childForceExpandHeight);
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    int axis = IsVertical() ? 1 : 0;
    Vector2 s{0.f};
    auto kids = LayoutChildren();
    for (RectTransform* c : kids) {
        Vector2 cs = c->Size();
        // Lengths add up along the axis and the largest counts across it: 50x40 and 70x30 in a row
        // with spacing 10 need 130x40.
        s[axis] += cs[axis];
        s[1 - axis] = std::max(s[1 - axis], cs[1 - axis]);
    }
    if (!kids.empty()) s[axis] += _spacing * float(kids.size() - 1);
    return s + Vector2(_padding.left + _padding.right, _padding.top + _padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    RectTransform* self = Self();
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    int axis = IsVertical() ? 1 : 0;
    Vector2 inner = self->Size() - Vector2(_padding.left + _padding.right, _padding.top + _padding.bottom);
    bool controlMain = axis == 0 ? _childControlWidth : _childControlHeight;
    bool expandMain = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    bool controlCross = axis == 0 ? _childControlHeight : _childControlWidth;
    bool expandCross = axis == 0 ? _childForceExpandHeight : _childForceExpandWidth;
    // Three children in 320 with spacing 10 get 300 / 3 = 100 each.
    float share = (inner[axis] - _spacing * float(kids.size() - 1)) / float(kids.size());

    std::vector<Vector2> sizes;
    float total = 0.f;
    for (RectTransform* c : kids) {
        Vector2 s = c->Size();
        // A child is resized only when control and expand are both set for that direction;
        // otherwise it keeps its size.
        if (controlMain && expandMain) s[axis] = share;
        if (controlCross && expandCross) s[1 - axis] = inner[1 - axis];
        sizes.push_back(s);
        total += s[axis];
    }
    total += _spacing * float(kids.size() - 1);
    float alignMain = axis == 0 ? AnchorColumn(_childAlignment) : AnchorRow(_childAlignment);
    float alignCross = axis == 0 ? AnchorRow(_childAlignment) : AnchorColumn(_childAlignment);
    // Sizes were gathered first because the start depends on their total. Where the children take
    // equal shares, nothing is left over and the alignment has no effect along the axis.
    float cursor = (inner[axis] - total) * alignMain;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 s = sizes[i];
        float cross = (inner[1 - axis] - s[1 - axis]) * alignCross;
        Vector2 at = axis == 0 ? Vector2(cursor, cross) : Vector2(cross, cursor);
        Place(*kids[i], _padding.left + at.x, _padding.top + at.y, s);
        cursor += s[axis] + _spacing;
    }
}

} // namespace engine
