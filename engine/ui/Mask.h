#pragma once
// Clips the element's children to its rectangle (scroll views): they are
// drawn and hit only inside it. showMaskGraphic false hides the element's own
// graphic while it still clips.
#include "engine/core/Behaviour.h"
#include "engine/platform/Screen.h"

namespace engine {

class Mask final : public Behaviour {
    ENGINE_TYPE(Mask)

public:
    static void Reflect(Reflector& r);
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool v) { _showMaskGraphic = v; }

    // The world-space clip rectangle over `t` (the intersection of its masks'
    // bounds, children of a mask only); false when nothing clips it.
    static bool ClipRectFor(const Transform& t, Rect& out);
    static bool IsClipped(const Transform& t, const Vector2& worldPoint);

private:
    bool _showMaskGraphic = true;
};

} // namespace engine
