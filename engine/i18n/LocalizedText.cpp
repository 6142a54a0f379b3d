/*
 * Enabling the component loads the table if needed, subscribes to language changes and writes the
 * label. SetTerm and the change event both end in Refresh, which translates the term and fills in
 * its arguments.
 */
#include "engine/i18n/LocalizedText.h"

#include "engine/core/PlatformLog.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringFormat.h"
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
    // The callback captures this, so OnDisable has to remove it before the object can go away.
    _subscription = I18n::OnLanguageChanged().Add([this] { Refresh(); });
    Refresh();
}

void LocalizedText::OnDisable() {
    I18n::OnLanguageChanged().Remove(_subscription);
    _subscription = 0;
}

void LocalizedText::SetTerm(std::string term) { SetTerm(std::move(term), {}); }

void LocalizedText::SetTerm(std::string term, std::vector<std::string> args) {
    _term = std::move(term);
    _args = std::move(args);
    // Before a label is known this only stores the term, and OnEnable writes it later.
    Refresh();
}

void LocalizedText::Refresh() {
    if (!_text || _term.empty()) return;
    // Without arguments the text skips formatting, so any braces in it are shown as written.
    if (_args.empty()) return _text->SetText(I18n::Translate(_term));
    try {
        _text->SetText(FormatIndexed(I18n::Translate(_term), _args));
    } catch (const std::exception&) {
        // A translation with placeholders the term does not have: the term's own form.
        PlatformLog::Write(LogLevel::Warning, "Translation of \"" + _term + "\" does not fit its arguments");
        try {
            _text->SetText(FormatIndexed(_term, _args));
        } catch (const std::exception&) {
            // If even the term's own placeholders do not fit, it is shown unformatted.
            _text->SetText(_term);
        }
    }
}

} // namespace engine
