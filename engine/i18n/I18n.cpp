/*
 * One shared Table holds the languages, the terms and the current choice. LoadFromText builds a
 * fresh table from JSON and moves it in only after every check has passed, so a damaged file
 * leaves the old one in use. Current() settles the language lazily and caches its index, and the
 * lookups use such an index to pick a text from a term's list. SetCurrentLanguage stores the
 * choice and then tells the listeners.
 */
#include "engine/i18n/I18n.h"

#include <SDL.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/ui/Sprite.h"

namespace engine {
namespace {
// Each term's list has one slot per language, in the same order as languages, so a language index
// is valid in both. An empty slot means there is no text, and a current of -1 means no language
// has been settled yet.
struct Table {
    bool loaded = false;
    std::vector<LanguageInfo> languages;
    std::string spriteFolder = "UI/Icons";
    std::map<std::string, std::vector<std::optional<std::string>>> terms;
    int current = -1;
    Event<> changed;
    std::function<std::vector<std::string>()> systemLanguages;
};
Table& T() {
    static Table t;
    return t;
}

// Matches exactly, including upper and lower case. The first match wins, and -1 means unknown.
int IndexOf(const std::string& nameOrCode) {
    const auto& l = T().languages;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].name == nameOrCode || l[i].code == nameOrCode) return int(i);
    return -1;
}

void Fail(const std::string& file, const std::string& what) {
    PlatformLog::Write(LogLevel::Error, "Localisation table " + file + ": " + what);
}

int Current() {
    Table& t = T();
    // The cached index counts only while it fits the loaded languages. The function returns -1
    // only when there are none.
    if (t.current >= 0 && t.current < int(t.languages.size())) return t.current;
    if (t.languages.empty()) return -1;
    int pick = -1;
    std::string stored = Prefs::GetString(I18n::PREFS_KEY);
    if (!stored.empty()) pick = IndexOf(stored);
    // A stored language that has since been disabled is dropped here, and the system's preferences
    // decide instead.
    if (pick >= 0 && !t.languages[size_t(pick)].enabled) pick = -1;
    if (pick < 0) {
        for (const std::string& code : I18n::SystemLanguages()) {
            int i = IndexOf(code);
            if (i >= 0 && t.languages[size_t(i)].enabled) {
                pick = i;
                break;
            }
        }
    }
    // This pick is cached but not written to the preferences, so an automatic choice is worked out
    // afresh in the next run.
    t.current = pick >= 0 ? pick : 0;
    return t.current;
}
} // namespace

bool I18n::LoadFromText(const std::string& text, const std::string& file) {
    // With exceptions turned off, the parser reports bad JSON through a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Fail(file, "malformed JSON");
        return false;
    }
    Table fresh;
    auto langs = j.find("languages");
    if (langs == j.end() || !langs->is_array() || langs->empty()) {
        Fail(file, "\"languages\" must be a non-empty array");
        return false;
    }
    for (size_t i = 0; i < langs->size(); ++i) {
        const auto& l = (*langs)[i];
        if (!l.is_object() || !l.contains("name") || !l["name"].is_string() || !l.contains("code") || !l["code"].is_string()) {
            Fail(file, "/languages/" + std::to_string(i) + " needs a \"name\" and a \"code\"");
            return false;
        }
        LanguageInfo info{l["name"].get<std::string>(), l["code"].get<std::string>(), true};
        if (l.contains("enabled") && l["enabled"].is_boolean()) info.enabled = l["enabled"].get<bool>();
        fresh.languages.push_back(std::move(info));
    }
    if (j.contains("spriteFolder") && j["spriteFolder"].is_string()) fresh.spriteFolder = j["spriteFolder"].get<std::string>();
    auto terms = j.find("terms");
    if (terms == j.end() || !terms->is_object()) {
        Fail(file, "\"terms\" must be an object");
        return false;
    }
    for (auto it = terms->begin(); it != terms->end(); ++it) {
        if (!it->is_array() || it->size() > fresh.languages.size()) {
            Fail(file, "/terms/" + it.key() + " must be an array of at most one text per language");
            return false;
        }
        // Sized by the languages and not by the array, which may be shorter. With three languages
        // and two texts, the third slot stays empty and falls back later, and lookups by language
        // index need no bounds check.
        std::vector<std::optional<std::string>> texts(fresh.languages.size());
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& v = (*it)[i];
            if (v.is_string()) {
                // An empty text counts as missing, just like null, so it triggers the fallback
                // instead of showing a blank.
                if (!v.get<std::string>().empty()) texts[i] = v.get<std::string>();
            } else if (!v.is_null()) {
                Fail(file, "/terms/" + it.key() + "/" + std::to_string(i) + " must be a text or null");
                return false;
            }
        }
        fresh.terms.emplace(it.key(), std::move(texts));
    }
    Table& t = T();
    // The choice is carried over by name because its index can change. If German moves from second
    // to first place, its index goes from 1 to 0. The name has to be copied before the languages
    // are replaced.
    std::string previous = t.current >= 0 && t.current < int(t.languages.size()) ? t.languages[size_t(t.current)].name : "";
    t.loaded = true;
    // Fields are moved one by one so that the listeners in changed and the system language source
    // survive a reload. No change event is raised here, so text already on display stays until it
    // is refreshed.
    t.languages = std::move(fresh.languages);
    t.spriteFolder = std::move(fresh.spriteFolder);
    t.terms = std::move(fresh.terms);
    t.current = previous.empty() ? -1 : IndexOf(previous);
    return true;
}

bool I18n::LoadSources() {
    auto bytes = Resources::ReadBytes(std::string(TABLE_PATH) + ".json");
    if (!bytes) {
        Fail(std::string(TABLE_PATH) + ".json", "not found in the resources store");
        return false;
    }
    return LoadFromText(std::string(bytes->begin(), bytes->end()), std::string(TABLE_PATH) + ".json");
}

bool I18n::SourcesLoaded() { return T().loaded; }

const std::vector<LanguageInfo>& I18n::Languages() { return T().languages; }

std::vector<std::string> I18n::EnabledLanguages() {
    std::vector<std::string> v;
    for (const auto& l : T().languages)
        if (l.enabled) v.push_back(l.name);
    return v;
}

std::string I18n::CurrentLanguage() {
    int i = Current();
    return i < 0 ? std::string() : T().languages[size_t(i)].name;
}

std::string I18n::CurrentLanguageCode() {
    int i = Current();
    return i < 0 ? std::string() : T().languages[size_t(i)].code;
}

bool I18n::SetCurrentLanguage(const std::string& nameOrCode) {
    int i = IndexOf(nameOrCode);
    if (i < 0 || !T().languages[size_t(i)].enabled) {
        PlatformLog::Write(LogLevel::Warning, std::string(i < 0 ? "Unknown" : "Disabled") + " language \"" + nameOrCode +
                                                  "\"; the language stays " + CurrentLanguage());
        return false;
    }
    // The old language is resolved before the index is overwritten. Choosing the language already
    // in use still stores the preference but raises no event. Listeners run last, so they already
    // see the new language.
    int old = Current();
    T().current = i;
    Prefs::SetString(PREFS_KEY, T().languages[size_t(i)].name);
    if (old != i) T().changed.Invoke();
    return true;
}

std::optional<std::string> I18n::TryTranslate(const std::string& term, const std::string& language) {
    auto it = T().terms.find(term);
    int i = IndexOf(language);
    // The bounds are covered by the check on the language, but the slot itself may still be empty,
    // which also returns nothing.
    if (it == T().terms.end() || i < 0) return std::nullopt;
    return it->second[size_t(i)];
}

std::string I18n::Translate(const std::string& term, const std::string& language) {
    auto it = T().terms.find(term);
    if (it == T().terms.end()) return term;
    int i = IndexOf(language);
    // An unknown language skips this step and goes on to the first language's text.
    if (i >= 0 && it->second[size_t(i)]) return *it->second[size_t(i)];
    if (!it->second.empty() && it->second[0]) return *it->second[0];
    return term;
}

std::string I18n::Translate(const std::string& term) { return Translate(term, CurrentLanguage()); }

bool I18n::HasTerm(const std::string& term) { return T().terms.count(term) > 0; }

std::shared_ptr<Sprite> I18n::TranslatedSprite(const std::string& name) {
    // A name containing ".." could step out of the sprite folder, so it yields no sprite, as an
    // empty name does.
    if (name.empty() || name.find("..") != std::string::npos) return nullptr;
    return Resources::LoadShared<Sprite>(T().spriteFolder + "/" + name);
}

Event<>& I18n::OnLanguageChanged() { return T().changed; }

void I18n::Reset() {
    // Listeners, the system language source and the stored preference are left alone, so a table
    // loaded later can pick up the stored language again.
    Table& t = T();
    t.loaded = false;
    t.languages.clear();
    t.terms.clear();
    t.spriteFolder = "UI/Icons";
    t.current = -1;
}

void I18n::SetSystemLanguagesSource(std::function<std::vector<std::string>()> source) {
    T().systemLanguages = std::move(source);
}

std::vector<std::string> I18n::SystemLanguages() {
    // A source that is set replaces SDL's list completely, even when it returns nothing.
    if (T().systemLanguages) return T().systemLanguages();
    std::vector<std::string> out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null. Only the language part is kept,
        // so Brazilian Portuguese arrives as "pt" and has to match a table code written that way.
        for (SDL_Locale* l = locales; l->language; ++l) out.emplace_back(l->language);
        SDL_free(locales);
    }
    return out;
}

} // namespace engine
