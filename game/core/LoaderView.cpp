#include "game/core/LoaderView.h"

#include "engine/core/Reflection.h"

namespace game {

ENGINE_COMPONENT(LoaderView, engine::Behaviour)

void LoaderView::Reflect(engine::Reflector& r) { r.Field("_filler", &LoaderView::_filler); }

void LoaderView::Awake() { Fill(0.f); }

void LoaderView::Fill(float value) {
    if (_filler) _filler->SetFillAmount(value);
}

float LoaderView::Amount() const { return _filler ? _filler->FillAmount() : 0.f; }

} // namespace game
