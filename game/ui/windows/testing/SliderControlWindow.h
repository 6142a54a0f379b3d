#pragma once
// Shows a step slider over the given states and passes the state the
// player picks on to OnButtonClick (a tester's window: nothing in a
// player's way opens it).
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "game/ui/framework/Window.h"

namespace engine {
class Button;
}

namespace game {

class SliderControl;

class SliderControlWindow : public ParameterWindow<std::vector<uint32_t>> {
    ENGINE_TYPE(SliderControlWindow)
public:
    static void Reflect(engine::Reflector& r);
    static constexpr const char* CONTROL_PATH = "View/SliderControl";

    engine::Event<uint32_t> OnButtonClick;

    int ZOrder() const override { return 4; }
    SliderControl* Control() const { return _control.Get(); }

protected:
    void OnInit() override;
    void OnShow(std::vector<uint32_t> states) override;
    void OnHided() override;

private:
    void OnSelectedState(uint32_t state) { OnButtonClick.Invoke(state); }

    engine::Ref<SliderControl> _control;
    engine::Ref<engine::Button> _closeButton;
};

} // namespace game
