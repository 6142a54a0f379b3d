#include "engine/i18n/LocalizedText.h"

#include "engine/core/Reflection.h"
#include "engine/i18n/I18n.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_COMPONENT(LocalizedText, Behaviour)

void LocalizedText::Reflect(Reflector& r) { r.Field("term", &LocalizedText::_term).Field("text", &LocalizedText::_text); }

void LocalizedText::Awake() {
    if (!_text) _text = GetComponent<Text>();
}

void LocalizedText::OnEnable() {
    if (!I18n::SourcesLoaded()) I18n::LoadSources();
    _subscription = I18n::OnLanguageChanged().Add([this] { Refresh(); });
    Refresh();
}

void LocalizedText::OnDisable() {
    I18n::OnLanguageChanged().Remove(_subscription);
    _subscription = 0;
}

void LocalizedText::SetTerm(std::string term) {
    _term = std::move(term);
    Refresh();
}

void LocalizedText::Refresh() {
    if (_text && !_term.empty()) _text->SetText(I18n::Translate(_term));
}

} // namespace engine
