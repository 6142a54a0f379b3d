#pragma once
// A slider that tells its handle ("Handle Slide Area/Handle") while the
// finger holds it.
#include "engine/ui/Slider.h"

namespace game {

class SliderHandle;

class CustomSlider : public engine::Slider {
    ENGINE_TYPE(CustomSlider)
public:
    static void Reflect(engine::Reflector&) {}
    static constexpr const char* HANDLE_PATH = "Handle Slide Area/Handle";

    SliderHandle* Handle() const { return _handle.Get(); }
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

protected:
    void Awake() override;

private:
    engine::Ref<SliderHandle> _handle;
};

} // namespace game
