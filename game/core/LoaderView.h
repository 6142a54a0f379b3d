#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

namespace game {

// The loading bar: the filler image's fill amount is the shown progress.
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
};

} // namespace game
