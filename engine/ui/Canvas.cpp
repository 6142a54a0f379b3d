/*
 * Keeps the list of enabled canvases, fits root canvases to the screen and gives the order in
 * which canvases are drawn. Settings are taken from the root: a nested canvas uses its root's
 * scale, and its sorting order too unless it overrides it. UpdateLayout sizes the root first and
 * then runs the layout groups below it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/platform/Screen.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Canvas, Behaviour)

std::optional<CanvasRenderMode> EnumNames<CanvasRenderMode>::Parse(const std::string& s) {
    if (s == "ScreenSpaceOverlay") return CanvasRenderMode::ScreenSpaceOverlay;
    if (s == "ScreenSpaceCamera") return CanvasRenderMode::ScreenSpaceCamera;
    if (s == "WorldSpace") return CanvasRenderMode::WorldSpace;
    return std::nullopt;
}

namespace {
// A function-local static is built on first use, so it exists whenever the first canvas is
// enabled.
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> v;
    return v;
}
uint64_t g_serial = 0;
} // namespace

void Canvas::Reflect(Reflector& r) {
    r.Field("renderMode", &Canvas::_renderMode)
        .Field("planeDistance", &Canvas::_planeDistance)
        .Field("sortingOrder", &Canvas::_sortingOrder)
        .Field("overrideSorting", &Canvas::_overrideSorting)
        .Field("referenceResolution", &Canvas::_referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("expand", &Canvas::_expand);
}

void Canvas::OnEnable() {
    // A fresh number at each enable, so a canvas switched off and on again sorts after others of
    // equal order.
    _enableSerial = ++g_serial;
    Live().push_back(this);
}
void Canvas::OnDisable() { std::erase(Live(), this); }

// This is the live list itself: enabling or disabling a canvas changes it, so copy it before a
// loop that may do so.
const std::vector<Canvas*>& Canvas::All() { return Live(); }

bool Canvas::IsRootCanvas() const {
    // Starts at the parent so that the canvas does not find itself.
    const Transform* p = GetTransform().Parent();
    return !p || !p->GetGameObject().GetComponentInParent<Canvas>();
}

// A canvas that is not a root has a parent with a canvas at or above it, so neither step of the
// climb can be null.
Canvas* Canvas::RootCanvas() {
    Canvas* c = this;
    while (!c->IsRootCanvas()) c = c->GetTransform().Parent()->GetGameObject().GetComponentInParent<Canvas>();
    return c;
}

int Canvas::SortingOrder() const {
    if (IsRootCanvas() || _overrideSorting) return _sortingOrder;
    return const_cast<Canvas*>(this)->RootCanvas()->_sortingOrder;
}

// Match 0 follows the width and 1 the height. For a 1600x600 screen and an 800x600 reference, lw
// is 1 and lh is 0; match 0.5 gives 2^0.5, about 1.41. Sizes of zero or less return 1, as they
// have no usable logarithm.
float Canvas::ScaleFor(int w, int h, const Vector2& ref, float match) {
    if (w <= 0 || h <= 0 || ref.x <= 0.f || ref.y <= 0.f) return 1.f;
    // Blend in log space so that halfway between doubling the width and
    // doubling the height is the same either way round.
    float lw = std::log2(float(w) / ref.x), lh = std::log2(float(h) / ref.y);
    return std::exp2(lw + (lh - lw) * std::clamp(match, 0.f, 1.f));
}

// Takes the smaller ratio, so the canvas is never smaller than the reference on either axis:
// 1600x600 against 800x600 gives 1, leaving 1600x600 units.
float Canvas::ExpandScaleFor(int w, int h, const Vector2& ref) {
    if (w <= 0 || h <= 0 || ref.x <= 0.f || ref.y <= 0.f) return 1.f;
    return std::min(float(w) / ref.x, float(h) / ref.y);
}

float Canvas::ScaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    if (root->_renderMode == CanvasRenderMode::WorldSpace) return 1.f;
    if (root->_expand) return ExpandScaleFor(Screen::Width(), Screen::Height(), root->_referenceResolution);
    return ScaleFor(Screen::Width(), Screen::Height(), root->_referenceResolution, root->_matchWidthOrHeight);
}

RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

void Canvas::UpdateLayout() {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    // World-space and nested canvases keep their own transform; their layout groups still run.
    if (IsRootCanvas() && _renderMode != CanvasRenderMode::WorldSpace) {
        float s = ScaleFactor();
        float w = float(Screen::Width()), h = float(Screen::Height());
        // Only real changes touch the transform: its version tells renderers
        // and physics what moved.
        Vector3 scale{s, s, 1.f}, pos{rt->Pivot().x * w, rt->Pivot().y * h, 0.f};
        if (rt->LocalScale() != scale) rt->SetLocalScale(scale);
        if (rt->LocalRotation() != Quat::Identity()) rt->SetLocalRotation(Quat::Identity());
        if (rt->LocalPosition() != pos) rt->SetLocalPosition(pos);
        // Dividing by the scale gives the size in canvas units, so the scaled rectangle covers the
        // screen. It comes before the layout groups, which arrange themselves inside it.
        rt->SetRootRect({w / s, h / s});
    }
    for (LayoutGroup* g : GetGameObject().GetComponentsInChildren<LayoutGroup>()) g->SetLayout();
}

// Lowest sorting order first, ties by enabling order: orders 0, 5, 0 come out as first, third,
// second. Nested canvases without their own sorting are left out.
std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> v;
    for (Canvas* c : Live())
        if (c->IsActiveAndEnabled() && (c->IsRootCanvas() || c->_overrideSorting)) v.push_back(c);
    std::stable_sort(v.begin(), v.end(), [](Canvas* a, Canvas* b) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->_enableSerial < b->_enableSerial;
    });
    return v;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : Live())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) c->UpdateLayout();
}

} // namespace engine
