#pragma once
// Places the active children of a UI element: in a row, a column or a grid,
// inside the padding, with spacing between them and the block aligned by
// childAlignment. Children are anchored to the upper-left corner. Layout runs
// with the canvas each frame (after LateUpdate), or at once with SetLayout().
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Reflect(Reflector& r);
};

class LayoutGroup : public Behaviour {
    ENGINE_TYPE(LayoutGroup)

public:
    static void Reflect(Reflector& r);
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& p) { _padding = p; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a) { _childAlignment = a; }

    // Positions (and sizes, where the group controls them) the children; a
    // ContentSizeFitter on the same object first resizes the element to fit.
    void SetLayout();
    // Width and height the children need with padding and spacing.
    virtual Vector2 PreferredSize() const = 0;

protected:
    virtual void Arrange() = 0;
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* Self() const;
    // Places a child with its upper-left corner at (x, y) measured from the
    // element's upper-left corner (y downward).
    static void Place(RectTransform& child, float x, float y, Vector2 size);

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
};

// Horizontal (row) or vertical (column) placement.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_TYPE(HorizontalOrVerticalLayoutGroup)

public:
    static void Reflect(Reflector& r);
    float Spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; }
    void SetChildControl(bool width, bool height) {
        _childControlWidth = width;
        _childControlHeight = height;
    }
    void SetChildForceExpand(bool width, bool height) {
        _childForceExpandWidth = width;
        _childForceExpandHeight = height;
    }
    Vector2 PreferredSize() const override;

protected:
    virtual bool IsVertical() const = 0;
    void Arrange() override;

private:
    float _spacing = 0.f;
    bool _childControlWidth = false;
    bool _childControlHeight = false;
    bool _childForceExpandWidth = false;
    bool _childForceExpandHeight = false;
};

} // namespace engine
