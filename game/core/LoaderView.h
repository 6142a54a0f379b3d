#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The loading bar: the filler image's fill amount is the shown progress,
// and the optional label beside it says it in whole percent ("45%").
class LoaderView : public engine::Behaviour {
    ENGINE_TYPE(LoaderView)
public:
    static void Reflect(engine::Reflector& r);
    void Fill(float value);
    float Amount() const;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Image> _filler;
    engine::Ref<engine::Text> _percent;
};

} // namespace game
