#pragma once
// One entry of the language list: the language's flag and its name as the
// language itself writes it ("Deutsch", "Français"), whatever language the
// game is in, so a player can find their own. The entry is named
// "Language:<code>" ("Language:de") for scripts and tests; the entry of the
// current language shows its mark.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class LanguageItem : public engine::Behaviour {
    ENGINE_TYPE(LanguageItem)
public:
    static constexpr const char* NAME_PREFIX = "Language:";
    static void Reflect(engine::Reflector& r);

    void SetTextFromTerm(const std::string& term);
    void SetFlagTerm(const std::string& term);
    const std::string& Term() const { return term; }

protected:
    // The label holds the language's name (the list's option text) by now.
    void Start() override;

private:
    engine::Ref<engine::Image> flagImage;
    engine::Ref<engine::Text> text;
    std::string term;
    engine::Ref<engine::GameObject> selectedMark;
};

} // namespace game
