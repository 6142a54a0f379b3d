/*
 * Turns the text already on a label into the key for one language entry. Start reads that key
 * first, then uses it to name the object, translate the label, pick the flag and decide whether
 * the mark shows.
 */
#include "game/ui/windows/settings/LanguageItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/i18n/I18n.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/windows/settings/ChangeLanguage.h"

namespace game {

ENGINE_COMPONENT(LanguageItem, engine::Behaviour)

void LanguageItem::Reflect(engine::Reflector& r) {
    r.Field("flagImage", &LanguageItem::flagImage)
        .Field("text", &LanguageItem::text)
        .Field("term", &LanguageItem::term)
        .Field("selectedMark", &LanguageItem::selectedMark);
}

void LanguageItem::Start() {
    // Must come before SetTextFromTerm, which overwrites the label the key is read from.
    if (text) term = text->GetText();
    for (const engine::LanguageInfo& l : engine::I18n::Languages())
        if (l.name == term) GetGameObject().SetName(NAME_PREFIX + l.code);
    SetTextFromTerm(term);
    SetFlagTerm(term);
    if (selectedMark) selectedMark->SetActive(term == engine::I18n::CurrentLanguage());
}

void LanguageItem::SetTextFromTerm(const std::string& languageTerm) {
    // The name is passed both as the term and as the language to answer in.
    if (text) text->SetText(engine::I18n::Translate(languageTerm, languageTerm));
    SetFlagTerm(languageTerm);
}

void LanguageItem::SetFlagTerm(const std::string& languageTerm) {
    if (!flagImage) return;
    // If either lookup finds nothing, the image keeps its sprite and enabled state.
    if (auto flag = engine::I18n::TryTranslate(ChangeLanguage::FLAG_TERM, languageTerm))
        if (auto sprite = engine::I18n::TranslatedSprite(*flag)) {
            flagImage->SetSprite(std::move(sprite));
            flagImage->SetEnabled(true);
        }
}

} // namespace game
