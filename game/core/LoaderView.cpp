/*
 * Passes a progress value to the filler image and shows what the image reports back as the label's
 * whole percent.
 */
#include "game/core/LoaderView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Reflection.h"

namespace game {

ENGINE_COMPONENT(LoaderView, engine::Behaviour)

void LoaderView::Reflect(engine::Reflector& r) {
    r.Field("_filler", &LoaderView::_filler).Field("_percent", &LoaderView::_percent);
}

void LoaderView::Awake() { Fill(0.f); }

void LoaderView::Fill(float value) {
    if (_filler) _filler->SetFillAmount(value);
    // Reading the image back keeps label and bar in step. Without an image the value is clamped
    // here, so 1.7 shows as 100%.
    const float shown = _filler ? _filler->FillAmount() : std::clamp(value, 0.f, 1.f);
    if (_percent) _percent->SetText(std::to_string(static_cast<int>(std::lround(shown * 100.f))) + "%");
}

float LoaderView::Amount() const { return _filler ? _filler->FillAmount() : 0.f; }

} // namespace game
