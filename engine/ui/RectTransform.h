#pragma once
// The placement of a UI element: a rectangle inside its parent's rectangle.
// The anchors (fractions of the parent's rectangle) give the reference
// corners; the size delta is how much larger the element is than the space
// between its anchors; the anchored position is the pivot's offset from the
// anchors' reference point (z is kept as the local depth). The local position
// of the underlying Transform follows these values, and a local position set
// directly (tweens, shakes) is read back into the anchored position.
#include <array>

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace engine {

class RectTransform : public Transform {
    ENGINE_TYPE(RectTransform)

public:
    static void Reflect(Reflector& r);
    void OnAfterLoad() override;

    const Vector2& AnchorMin() const { return _anchorMin; }
    const Vector2& AnchorMax() const { return _anchorMax; }
    const Vector2& Pivot() const { return _pivot; }
    const Vector2& SizeDelta() const { return _sizeDelta; }
    const Vector2& AnchoredPosition() const { return _anchoredPosition; }
    Vector3 AnchoredPosition3D() const { return {_anchoredPosition.x, _anchoredPosition.y, LocalPosition().z}; }
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetAnchoredPosition3D(const Vector3& v);

    // Corners relative to the anchors: the lower-left corner's offset from the
    // lower-left anchor, and the upper-right corner's from the upper-right one.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Sets the size along one axis (0 = x, 1 = y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Fills the parent: anchors (0,0)-(1,1), no offsets.
    void Stretch();

    // The rectangle in local space, relative to the pivot.
    Rect GetRect() const;
    Vector2 Size() const;
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Whether a world point (z ignored, projected to this plane) lies inside.
    bool ContainsWorldPoint(const Vector2& worldPoint) const;
    Vector2 WorldToLocal(const Vector2& worldPoint) const;

    // Anchors that fit `area` (pixels, from the bottom left) inside a screen
    // of the given size: used to keep panels out of notches and system bars.
    static std::pair<Vector2, Vector2> AnchorsForArea(const Rect& area, int screenWidth, int screenHeight);
    void FitToArea(const Rect& area, int screenWidth, int screenHeight);

    // The current local position counts as derived from the anchored one
    // (after loading or copying, before the element is laid out in its parent).
    void MarkLocalPositionApplied();

    // Parent rectangle override for the root of a canvas (set by the canvas).
    void SetRootRect(const Vector2& size);

protected:
    void OnTransformChanged() override;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    // Re-derives the local position of this element and its descendants.
    void Apply();
    void ApplyTree();

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _sizeDelta{100.f};
    Vector2 _anchoredPosition{0.f};
    bool _hasRootRect = false;
    Vector2 _rootSize{0.f};
    Vector3 _applied{0.f};
    const Transform* _appliedParent = nullptr;
    bool _applying = false;
};

} // namespace engine
