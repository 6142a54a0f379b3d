/*
 * Computes where a UI element sits from its parent's rectangle, and keeps that in step with the
 * Transform's local position in both directions. Setters store a layout value and call Apply or
 * ApplyTree, which derive the local position; OnTransformChanged goes the other way and turns a
 * position set from outside into an anchored position. _applied and _appliedParent hold the last
 * position and parent already accounted for, and _applying marks writes made by the class itself,
 * so the two directions don't feed each other. A root rectangle switches the derivation off for
 * that element.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(RectTransform, Transform)

void RectTransform::Reflect(Reflector& r) {
    r.Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("pivot", &RectTransform::_pivot)
        .Field("sizeDelta", &RectTransform::_sizeDelta)
        .Field("anchoredPosition", &RectTransform::_anchoredPosition);
}

namespace {
// Loaded or copied positions came with their anchored positions, which hold:
// marking the tree changed must not read the positions back into them (a
// copy's parent rectangle is not yet the one it will sit in).
void MarkApplied(Transform& t) {
    // The walk goes through plain Transforms too, so a RectTransform below one of them is also
    // marked.
    if (auto* rt = dynamic_cast<RectTransform*>(&t)) rt->MarkLocalPositionApplied();
    for (Transform* c : t.Children()) MarkApplied(*c);
}
} // namespace

void RectTransform::MarkLocalPositionApplied() {
    _applied = LocalPosition();
    _appliedParent = Parent();
}

void RectTransform::OnAfterLoad() {
    // Marking comes before the base call: a change notice raised there then finds the local
    // position equal to _applied and leaves the loaded anchored position alone. Apply can then
    // derive the real position from it.
    MarkApplied(*this);
    Transform::OnAfterLoad();
    Apply();
}

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(Parent())) return p->GetRect();
    return {};
}

Vector2 RectTransform::Size() const {
    if (_hasRootRect) return _rootSize;
    Rect p = ParentRect();
    Vector2 span{p.width * (_anchorMax.x - _anchorMin.x), p.height * (_anchorMax.y - _anchorMin.y)};
    // With a parent 200 wide, anchors at 0.25 and 0.75 and a size delta of 10, the width is 200 *
    // 0.5 + 10 = 110.
    return span + _sizeDelta;
}

Rect RectTransform::GetRect() const {
    Vector2 s = Size();
    // The pivot is the local origin: a width of 100 with pivot 0.25 runs from x = -25 to 75.
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
    Rect p = ParentRect();
    Vector2 pMin{p.x + p.width * _anchorMin.x, p.y + p.height * _anchorMin.y};
    Vector2 pMax{p.x + p.width * _anchorMax.x, p.y + p.height * _anchorMax.y};
    // The pivot also picks the point between the two anchors. In a parent from -100 to 100 with
    // anchors 0.25 and 0.75, the anchors lie at -50 and 50, so pivot 0 refers to -50 and pivot 0.5
    // to 0.
    return pMin + (pMax - pMin) * _pivot;
}

void RectTransform::Apply() {
    _appliedParent = Parent();
    if (_hasRootRect) {
        // A root's position is not derived from anchors; it is only recorded, so that it doesn't
        // count as a direct move later.
        _applied = LocalPosition();
        return;
    }
    Vector2 ref = AnchorReference();
    Vector3 want{ref.x + _anchoredPosition.x, ref.y + _anchoredPosition.y, LocalPosition().z};
    _applied = want;
    if (want != LocalPosition()) {
        // SetLocalPosition can call back into OnTransformChanged; the flag stops that call from
        // treating this write as an outside move.
        _applying = true;
        SetLocalPosition(want);
        _applying = false;
    }
}

void RectTransform::ApplyTree() {
    Apply();
    // Descends only through RectTransform children, since each one's place depends on its direct
    // parent's rectangle.
    for (Transform* c : Children())
        if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->ApplyTree();
}

void RectTransform::OnTransformChanged() {
    if (_applying) return;
    Vector3 local = LocalPosition();
    if (_hasRootRect) {
        _applied = local;
        return;
    }
    // A changed position wins over a changed parent: it is read back against the new parent's
    // rectangle. Only when the position is the same does a new parent cause a fresh layout from
    // the anchored values.
    if (local != _applied) {
        // Moved directly: the new place becomes the anchored position.
        Vector2 ref = AnchorReference();
        _anchoredPosition = Vector2(local.x, local.y) - ref;
        _applied = local;
        _appliedParent = Parent();
    } else if (Parent() != _appliedParent) {
        ApplyTree();
    }
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    _anchorMin = v;
    ApplyTree();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    _anchorMax = v;
    ApplyTree();
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    _anchorMin = min;
    _anchorMax = max;
    ApplyTree();
}
void RectTransform::SetPivot(const Vector2& v) {
    _pivot = v;
    ApplyTree();
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    _sizeDelta = v;
    ApplyTree();
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    _anchoredPosition = v;
    // Children are placed relative to this rectangle, whose size and pivot don't change here, so
    // their layout needn't be redone.
    Apply();
}
void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    _anchoredPosition = {v.x, v.y};
    Vector3 l = LocalPosition();
    // Apply keeps the current z, so z has to be written first. Without the flag, this write could
    // be taken for a direct move and replace the x and y just stored.
    if (l.z != v.z) {
        l.z = v.z;
        _applying = true;
        SetLocalPosition(l);
        _applying = false;
    }
    Apply();
}

Vector2 RectTransform::OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
Vector2 RectTransform::OffsetMax() const { return _anchoredPosition + _sizeDelta * (Vector2(1.f) - _pivot); }

void RectTransform::SetOffsetMin(const Vector2& v) {
    // Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size
    // delta 100 and anchored position 0 the offsets are -50 and 50; setting the minimum to -30
    // gives d = 20, size delta 80 and position 10, so the maximum stays 10 + 40 = 50.
    Vector2 d = v - OffsetMin();
    _sizeDelta -= d;
    _anchoredPosition += d * (Vector2(1.f) - _pivot);
    ApplyTree();
}
void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 d = v - OffsetMax();
    _sizeDelta += d;
    _anchoredPosition += d * _pivot;
    ApplyTree();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect p = ParentRect();
    float span = axis == 0 ? p.width * (_anchorMax.x - _anchorMin.x) : p.height * (_anchorMax.y - _anchorMin.y);
    // Size is anchor span plus size delta, solved here for the delta: a span of 150 and a wanted
    // size of 100 give -50.
    _sizeDelta[axis] = size - span;
    ApplyTree();
}

void RectTransform::Stretch() {
    _anchorMin = Vector2(0.f);
    _anchorMax = Vector2(1.f);
    _sizeDelta = Vector2(0.f);
    _anchoredPosition = Vector2(0.f);
    ApplyTree();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = GetRect();
    const Matrix4x4& m = LocalToWorldMatrix();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0.f, 1.f)); };
    return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

Vector2 RectTransform::WorldToLocal(const Vector2& p) const {
    Vector3 w = Position();
    Vector3 l = InverseTransformPoint(Vector3(p.x, p.y, w.z));
    return {l.x, l.y};
}

bool RectTransform::ContainsWorldPoint(const Vector2& p) const {
    Vector2 l = WorldToLocal(p);
    Rect r = GetRect();
    return l.x >= r.x && l.x <= r.xMax() && l.y >= r.y && l.y <= r.yMax();
}

std::pair<Vector2, Vector2> RectTransform::AnchorsForArea(const Rect& a, int w, int h) {
    // Without a usable screen size the anchors cover the whole parent, which also avoids dividing
    // by zero.
    if (w <= 0 || h <= 0) return {Vector2(0.f), Vector2(1.f)};
    return {Vector2(a.x / float(w), a.y / float(h)), Vector2(a.xMax() / float(w), a.yMax() / float(h))};
}

void RectTransform::FitToArea(const Rect& area, int w, int h) {
    auto [mn, mx] = AnchorsForArea(area, w, h);
    SetAnchors(mn, mx);
}

void RectTransform::SetRootRect(const Vector2& size) {
    bool changed = !_hasRootRect || size != _rootSize;
    _hasRootRect = true;
    _rootSize = size;
    // Only the children are laid out again, and only when the size is new, so repeated calls with
    // the same size cost little.
    if (changed)
        for (Transform* c : Children())
            if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->ApplyTree();
}

} // namespace engine
