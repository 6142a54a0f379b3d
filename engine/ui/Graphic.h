#pragma once
// Base of everything a canvas draws: a colour, whether it catches pointer
// rays, and its geometry. The colour drawn is the own colour times the tint
// set by a control (pressed, disabled) times the alpha of the canvas groups
// above it. Graphics draw in hierarchy order: later siblings and children
// draw over earlier ones.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;
class UiTexture;

class Graphic : public Behaviour {
    ENGINE_TYPE(Graphic)

public:
    static void Reflect(Reflector& r);

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float Alpha() const { return _color.a; }
    // Replaces the alpha, keeping red, green and blue.
    void SetAlpha(float a) { _color.a = a; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& c) { _tint = c; }

    RectTransform* GetRectTransform() const;
    // The nearest canvas above (or on) this object; null outside a canvas.
    Canvas* GetCanvas() const;
    // The element's rectangle in its local space; empty without a RectTransform.
    Rect LocalRect() const;
    Color DrawColor() const;

    // Fills `mesh` with the geometry in local space (colour not yet applied:
    // vertex colours are multiplied by DrawColor when drawn).
    virtual void PopulateMesh(UiMesh& mesh);
    // Called for every graphic of a frame before any geometry is made: work
    // that changes a texture shared with others (a glyph atlas growing) goes
    // here, so the geometry made afterwards agrees with the texture.
    virtual void PrepareForDraw() {}
    // The pixels the geometry samples; null draws plain colour.
    virtual UiTexture* MainTexture() { return nullptr; }
    // Whether a point in world space (screen pixels for screen-space canvases)
    // hits this graphic's shape.
    virtual bool HitTest(const Vector2& worldPoint) const;

protected:
    Color _color = Color::White();
    bool _raycastTarget = true;

private:
    Color _tint = Color::White();
};

} // namespace engine
