#pragma once
// The language list of the settings: a drop-down of every enabled language,
// the current one chosen; choosing an entry switches the game's language at
// once. Beside it the current language's own name and flag.
#include "engine/core/Behaviour.h"

namespace engine {
class Dropdown;
class Image;
class Text;
} // namespace engine

namespace game {

class ChangeLanguage : public engine::Behaviour {
    ENGINE_TYPE(ChangeLanguage)
public:
    static constexpr const char* FLAG_TERM = "FlagSprite";
    static void Reflect(engine::Reflector& r);

    void OnValueChanged(int index);
    void UpdateActiveItem();

    engine::Text* ActiveItemText() const { return activeItemText.Get(); }
    engine::Image* ActiveItemImg() const { return activeItemImg.Get(); }

protected:
    // Each time it is switched on the list is filled anew.
    void OnEnable() override;
    void Start() override;

private:
    engine::Ref<engine::Text> activeItemText;
    engine::Ref<engine::Image> activeItemImg;
};

} // namespace game
