#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: its
// rectangle is the screen measured in canvas units, where the reference
// resolution (360 x 640 for this portrait game) maps onto the real screen by
// a scale factor blended between matching the width (0) and the height (1).
// World positions of its elements are screen pixels from the bottom left.
// Canvases draw after the cameras, in ascending sorting order; a nested canvas
// with overrideSorting draws its branch in its own slot (drop-down lists).
// In camera mode the plane distance is the depth at which the camera would
// see the canvas; it is kept as data, but every canvas draws over the scene
// (the game puts nothing of the scene in front of its screens).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Math.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
template <> struct EnumNames<CanvasRenderMode> {
    static std::optional<CanvasRenderMode> Parse(const std::string& s);
};

class RectTransform;
class Component;

class Canvas : public Behaviour {
    ENGINE_TYPE(Canvas)

public:
    static constexpr float REFERENCE_WIDTH = 360.f;
    static constexpr float REFERENCE_HEIGHT = 640.f;

    static void Reflect(Reflector& r);

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode m) { _renderMode = m; }
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) { _planeDistance = d; }
    int SortingOrder() const;
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool v) { _overrideSorting = v; }
    const Vector2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& r) { _referenceResolution = r; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { _matchWidthOrHeight = m; }
    // The camera that draws this canvas in camera mode (the renderer's camera
    // component); the canvas is drawn over that camera's picture.
    Component* WorldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(Component* camera) { _worldCamera = camera; }

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // Canvas units → screen pixels.
    float ScaleFactor() const;
    static float ScaleFor(int screenWidth, int screenHeight, const Vector2& reference, float match);
    // The largest scale at which the whole reference resolution fits: the
    // canvas is then at least the reference in both directions, wider on
    // tablets and taller on long phones, so nothing laid out for the
    // reference is pushed off the screen or onto its neighbours.
    static float ExpandScaleFor(int screenWidth, int screenHeight, const Vector2& reference);
    bool Expand() const { return _expand; }
    void SetExpand(bool v) { _expand = v; }
    RectTransform* GetRectTransform() const;

    // Sizes the root to the screen and lays out the layout groups below.
    void UpdateLayout();
    // Canvases that draw a branch of their own, in drawing order.
    static std::vector<Canvas*> DrawOrder();
    static void ForceUpdateCanvases();
    static const std::vector<Canvas*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceCamera;
    float _planeDistance = 100.f;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    Vector2 _referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
    float _matchWidthOrHeight = 0.f;
    bool _expand = false;
    Ref<Component> _worldCamera;
    uint64_t _enableSerial = 0;
};

} // namespace engine
