#pragma once
// An on/off control: a click flips it; `graphic` (a check mark) is shown
// while it is on. OnValueChanged carries the new state.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_TYPE(Toggle)

public:
    static void Reflect(Reflector& r);
    Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* g) {
        _graphic = g;
        UpdateGraphic();
    }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    void UpdateGraphic();
    bool _isOn = true;
    Ref<Graphic> _graphic;
};

} // namespace engine
