/*
 * Fills the language dropdown and applies the player's choice. OnEnable rebuilds the options from
 * the enabled languages, selects the current one and attaches OnValueChanged, which sets the
 * language. Both then call UpdateActiveItem to refresh the caption and flag from the language in
 * force.
 */
#include "game/ui/windows/settings/ChangeLanguage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/i18n/I18n.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_COMPONENT(ChangeLanguage, engine::Behaviour)

void ChangeLanguage::Reflect(engine::Reflector& r) {
    r.Field("activeItemText", &ChangeLanguage::activeItemText).Field("activeItemImg", &ChangeLanguage::activeItemImg);
}

void ChangeLanguage::OnEnable() {
    auto* dropdown = GetComponent<engine::Dropdown>();
    if (!dropdown) return;
    // The sources are loaded before the list of languages is read from them.
    if (!engine::I18n::SourcesLoaded()) engine::I18n::LoadSources();
    const std::string current = engine::I18n::CurrentLanguage();
    const std::vector<std::string> languages = engine::I18n::EnabledLanguages();
    std::vector<engine::OptionData> options;
    for (const std::string& l : languages) options.push_back({l, nullptr});
    dropdown->SetOptions(std::move(options));
    auto at = std::find(languages.begin(), languages.end(), current);
    // The selection is set silently, so that opening the screen does not count as a choice. A
    // current language missing from the list shows entry 0, yet the language itself stays
    // unchanged.
    dropdown->SetValueWithoutNotify(at == languages.end() ? 0 : static_cast<int>(at - languages.begin()));
    // Removing before adding leaves one handler however often the object is enabled.
    dropdown->OnValueChanged.Remove(this, &ChangeLanguage::OnValueChanged);
    dropdown->OnValueChanged.Add(this, &ChangeLanguage::OnValueChanged);
    UpdateActiveItem();
}

void ChangeLanguage::Start() { UpdateActiveItem(); }

void ChangeLanguage::OnValueChanged(int index) {
    auto* dropdown = GetComponent<engine::Dropdown>();
    if (!dropdown || dropdown->Options().empty()) return;
    if (index < 0) {
        dropdown->SetValueWithoutNotify(0);
        index = 0;
    }
    // An index past the end falls back to the last entry: 7 among 5 options becomes 4. The empty
    // check above keeps this from giving -1.
    index = std::min(index, static_cast<int>(dropdown->Options().size()) - 1);
    engine::I18n::SetCurrentLanguage(dropdown->Options()[static_cast<size_t>(index)].text);
    UpdateActiveItem();
}

void ChangeLanguage::UpdateActiveItem() {
    const std::string current = engine::I18n::CurrentLanguage();
    // The language name itself serves as the term to translate.
    if (activeItemText) activeItemText->SetText(engine::I18n::Translate(current));
    if (activeItemImg) {
        // The flag term yields the name by which the sprite is looked up. If either lookup fails,
        // the image keeps its previous state.
        if (auto flag = engine::I18n::TryTranslate(FLAG_TERM, current))
            if (auto sprite = engine::I18n::TranslatedSprite(*flag)) {
                activeItemImg->SetSprite(std::move(sprite));
                activeItemImg->SetEnabled(true);
            }
    }
}

} // namespace game
