#pragma once
// Base of the controls: an interactable switch (also off while a canvas group
// above is not interactable), and a target graphic tinted by state — normal,
// pressed, disabled. The tint multiplies the graphic's own colour.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    static void Reflect(Reflector& r);
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    ENGINE_TYPE(Selectable)

public:
    static void Reflect(Reflector& r);

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v);
    // Interactable here and not locked by a canvas group.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& c) { _colors = c; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void UpdateTint();

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    ColorBlock _colors;
    bool _pressed = false;
};

} // namespace engine
