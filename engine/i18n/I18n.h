#pragma once
// The localisation table: terms × languages, read from "I18n/terms" in the
// resources store (a JSON file: the languages with their names and codes, the
// folder translated sprite names live in, and per term its texts in the
// languages' order). The current language is kept in the preference store
// ("i18n_language") once chosen; until then, or when the stored one is not an
// enabled language of the table, it is the system's preferred language when
// the table has it, else the first language. A term without a text in a language falls
// back to the first language, then to the term itself.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Sprite;

struct LanguageInfo {
    std::string name; // "English": also a term, translated to show the language
    std::string code; // "en"
    bool enabled = true;
};

class I18n {
public:
    static constexpr const char* TABLE_PATH = "I18n/terms";
    static constexpr const char* PREFS_KEY = "i18n_language";

    // Reads the table from the resources store; false (logged) when missing or damaged.
    static bool LoadSources();
    // Reads a table from JSON text (`file` names it in messages); false (logged) when damaged.
    static bool LoadFromText(const std::string& json, const std::string& file);
    static bool SourcesLoaded();

    static const std::vector<LanguageInfo>& Languages();
    static std::vector<std::string> EnabledLanguages();
    static std::string CurrentLanguage();
    static std::string CurrentLanguageCode();
    // By name or code; unknown languages are ignored (and logged). Raises
    // OnLanguageChanged when the language changes.
    static bool SetCurrentLanguage(const std::string& nameOrCode);

    // The text of `term` in the current language (or `language`), with the fallbacks above.
    static std::string Translate(const std::string& term);
    static std::string Translate(const std::string& term, const std::string& language);
    // The text only when the language itself has one.
    static std::optional<std::string> TryTranslate(const std::string& term, const std::string& language);
    static bool HasTerm(const std::string& term);
    // The sprite a translated name refers to ("FlagSprite" → "flag_ru").
    static std::shared_ptr<Sprite> TranslatedSprite(const std::string& name);

    static Event<>& OnLanguageChanged();
    // Forgets the table and the current language (tests).
    static void Reset();

    // The system's preferred language codes, best first (SDL's preferred
    // locales unless a source is set).
    static std::vector<std::string> SystemLanguages();
    // Replaces where the system's languages come from (null: SDL's; tests).
    static void SetSystemLanguagesSource(std::function<std::vector<std::string>()> source);
};

} // namespace engine
