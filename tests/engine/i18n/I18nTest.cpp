/*
 * Checks translation tables, the choice of the current language and the labels that follow it.
 * Most tests load a small table from text, while one reads the shipped resources. Loading a table
 * settles the language from a stored preference, then the system's languages, then the table's
 * first. Changing it raises an event and updates active labels. The language state is global, so
 * the fixture resets it before and after each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/i18n/I18n.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

namespace {
// Texts in a term's row follow the order of the languages list. A null marks a missing text, and a
// row may be shorter than the list: none has a third entry for Klingon.
const char* SMALL = R"({
  "languages": [ { "name": "English", "code": "en" }, { "name": "Russian", "code": "ru" },
                 { "name": "Klingon", "code": "tlh", "enabled": false } ],
  "spriteFolder": "UI/Icons",
  "terms": {
    "Play": ["Play", "Играть"],
    "Settings": ["Settings", null],
    "Only Russian": [null, "Только русский"],
    "FlagSprite": ["flag_en", "flag_ru"]
  } })";
} // namespace

class Localisation : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        I18n::Reset();
    }
    void TearDown() override {
        I18n::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(Localisation, LookupsAndFallbacks) {
    ASSERT_TRUE(I18n::LoadFromText(SMALL, "small.json"));
    EXPECT_TRUE(I18n::SourcesLoaded());
    // Klingon is left out here but still counted among the 3 languages below.
    EXPECT_EQ(I18n::EnabledLanguages(), (std::vector<std::string>{"English", "Russian"}));
    EXPECT_EQ(I18n::Languages().size(), 3u);
    struct Case {
        const char* term;
        const char* language;
        std::string want;
    };
    const Case cases[] = {
        {"Play", "Russian", "Играть"},
        {"Play", "ru", "Играть"},         // by code too
        {"Settings", "Russian", "Settings"}, // no Russian text: the first language's
        {"Only Russian", "English", "Only Russian"}, // nothing in the first language: the term
        {"Missing", "Russian", "Missing"},
        {"Play", "Elvish", "Play"},       // unknown language: the first language's
    };
    for (const Case& c : cases) EXPECT_EQ(I18n::Translate(c.term, c.language), c.want) << c.term << "/" << c.language;
    // TryTranslate reports the gap where Translate would fall back to "Settings", so a caller can
    // tell a real translation from a substitute.
    EXPECT_EQ(I18n::TryTranslate("Settings", "Russian"), std::nullopt);
    EXPECT_EQ(I18n::TryTranslate("FlagSprite", "Russian"), std::optional<std::string>("flag_ru"));
    // The row ends after two texts, so the third language has none.
    EXPECT_EQ(I18n::TryTranslate("FlagSprite", "Klingon"), std::nullopt);
}

TEST_F(Localisation, CurrentLanguageIsStoredAndRaisesOneChange) {
    // Stored before the table is loaded, since the choice is made from what the store holds by
    // then.
    Prefs::SetString(I18n::PREFS_KEY, "Russian");
    ASSERT_TRUE(I18n::LoadFromText(SMALL, "small.json"));
    EXPECT_EQ(I18n::CurrentLanguage(), "Russian"); // from the preference store
    EXPECT_EQ(I18n::Translate("Play"), "Играть");
    int changes = 0;
    auto handle = I18n::OnLanguageChanged().Add([&] { ++changes; });
    // A code is accepted, but the store receives the language's name, as checked below.
    EXPECT_TRUE(I18n::SetCurrentLanguage("en"));
    EXPECT_TRUE(I18n::SetCurrentLanguage("English")); // same language: no event
    // Russian to English is the one real change; the second call succeeds without raising
    // anything.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Prefs::GetString(I18n::PREFS_KEY), "English");
    // A refused language returns false and leaves the current one as it was.
    EXPECT_FALSE(I18n::SetCurrentLanguage("Elvish"));
    EXPECT_EQ(I18n::CurrentLanguage(), "English");
    EXPECT_TRUE(LoggedContains("Unknown language \"Elvish\"", LogLevel::Warning));
    // The handler refers to the local counter, so it must be gone before the test returns.
    I18n::OnLanguageChanged().Remove(handle);
}

TEST_F(Localisation, DefaultsToASystemLanguageTheTableHasElseTheFirst) {
    // The system's preferred locales, first choice first.
    const struct { const char* locales; const char* want; } cases[] = {
        {"ru_RU,en_GB", "Russian"}, {"en_US,ru", "English"}, {"fr_FR,ru_RU", "Russian"},
        {"fr_FR,de", "English"},    {"tlh,ru", "Russian"},  // a disabled language is passed over
        {"", "English"},
    };
    // A region is ignored in matching: for "fr_FR,ru_RU" the table has no "fr", so the next entry
    // is tried and its "ru" gives Russian.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locales);
        // The hint replaces the locales that SDL would report for the machine, so the result
        // doesn't depend on where the test runs.
        SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, c.locales);
        // Drops the language picked for the previous row, so that this load has to choose again.
        I18n::Reset();
        ASSERT_TRUE(I18n::LoadFromText(SMALL, "small.json"));
        EXPECT_EQ(I18n::CurrentLanguage(), c.want);
    }
    // Hints last for the whole process, so this one is cleared for later tests.
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, nullptr);
}

TEST_F(Localisation, DamagedTablesAreRefusedAndKeepTheOldOne) {
    ASSERT_TRUE(I18n::LoadFromText(SMALL, "small.json"));
    // In order: text that isn't JSON, no languages at all, a language without a code, a row with
    // more texts than languages, and a number in place of a text.
    const char* bad[] = {
        "{ not json",
        R"({"languages": [], "terms": {}})",
        R"({"languages": [{"name": "English"}], "terms": {}})",
        R"({"languages": [{"name": "English", "code": "en"}], "terms": {"Play": ["Play", "Extra"]}})",
        R"({"languages": [{"name": "English", "code": "en"}], "terms": {"Play": [5]}})",
    };
    for (const char* b : bad) EXPECT_FALSE(I18n::LoadFromText(b, "bad.json")) << b;
    EXPECT_TRUE(LoggedContains("Localisation table bad.json"));
    // After five refusals the first table still answers, so a load replaces the table only when
    // the new one is sound.
    EXPECT_EQ(I18n::Translate("Play", "Russian"), "Играть");
}

TEST_F(Localisation, ShippedTableCoversEveryLanguageAndFlag) {
    Resources::SetRoot(TROLLEON_TEST_RESOURCES);
    ASSERT_TRUE(I18n::LoadSources());
    auto langs = I18n::EnabledLanguages();
    // These six must be present and enabled. Further languages may be added, but the next loop
    // demands a flag and a name of each enabled one.
    for (const char* want : {"English", "Russian", "German", "Spanish", "French", "Portuguese"})
        EXPECT_NE(std::find(langs.begin(), langs.end(), want), langs.end()) << want;
    for (const std::string& l : langs) {
        auto flag = I18n::TryTranslate("FlagSprite", l);
        // Asserted rather than expected, because the flag name is dereferenced next.
        ASSERT_TRUE(flag) << l;
        auto sprite = I18n::TranslatedSprite(*flag);
        ASSERT_NE(sprite, nullptr) << *flag;
        EXPECT_EQ(sprite->Width(), 96);
        // Each language's name is itself a term and needs a text in that same language; a fallback
        // wouldn't count here.
        EXPECT_TRUE(I18n::TryTranslate(l, l)) << "the language's own name, in itself";
    }
    EXPECT_EQ(I18n::Translate("Settings", "Russian"), "Настройки");
    EXPECT_EQ(I18n::TranslatedSprite("../secrets"), nullptr);
}

TEST_F(Localisation, LocalizedLabelFollowsTheLanguage) {
    ASSERT_TRUE(I18n::LoadFromText(SMALL, "small.json"));
    I18n::SetCurrentLanguage("English");
    GameObject* go = GameObject::Create("Label");
    auto* text = go->AddComponent<Text>();
    auto* loc = go->AddComponent<LocalizedText>();
    loc->SetTerm("Play");
    // SetTerm fills the text at once, with no frame in between, and the language change below does
    // the same.
    EXPECT_EQ(text->GetText(), "Play");
    I18n::SetCurrentLanguage("Russian");
    EXPECT_EQ(text->GetText(), "Играть");
    go->SetActive(false);
    I18n::SetCurrentLanguage("English");
    EXPECT_EQ(text->GetText(), "Играть"); // switched off: not following
    // Switching on looks the term up again, which makes up for the change missed while the object
    // was off.
    go->SetActive(true);
    EXPECT_EQ(text->GetText(), "Play");   // caught up when switched on
}

TEST_F(Localisation, FirstStartTakesThePreferredSystemLanguageTheTableOffers) {
    // Each row gives the system's languages by preference, the stored choice and the expected
    // result. With "ru" from the system and "Elvish" stored, the table has no Elvish, so the
    // choice falls to "ru" and gives Russian.
    struct Case {
        std::vector<std::string> system;
        const char* stored; // "" when nothing is stored
        const char* want;
    } cases[] = {
        {{"de", "ru", "en"}, "", "Russian"}, // the first the table has
        {{"tlh", "ru"}, "", "Russian"},      // a disabled language is passed over
        {{"fr"}, "", "English"},             // none of them: the first language
        {{}, "", "English"},
        {{"ru"}, "English", "English"},      // a stored choice wins
        {{"ru"}, "Elvish", "Russian"},       // an unknown stored one counts as none
        {{"en"}, "Klingon", "English"},      // as does a disabled one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stored ") + c.stored);
        I18n::Reset();
        // Clears the choice stored for the previous row, which would otherwise win over the
        // system's languages.
        Prefs::DeleteAll();
        // An empty string leaves the key unset, as on a first start.
        if (*c.stored) Prefs::SetString(I18n::PREFS_KEY, c.stored);
        // The source refers to the current row, which lives in the local array, so it must be
        // taken out again before the test ends.
        I18n::SetSystemLanguagesSource([&c] { return c.system; });
        ASSERT_TRUE(I18n::LoadFromText(SMALL, "small.json"));
        EXPECT_EQ(I18n::CurrentLanguage(), c.want);
    }
    I18n::SetSystemLanguagesSource(nullptr);
    // Klingon is in the table but disabled, so it is refused like an unknown language, though with
    // a warning of its own.
    EXPECT_FALSE(I18n::SetCurrentLanguage("Klingon"));
    EXPECT_TRUE(LoggedContains("Disabled language \"Klingon\"", LogLevel::Warning));
}

TEST_F(Localisation, LabelWithArgumentsFollowsTheLanguage) {
    // The Russian text of the second term asks for {1}, while the label passes one argument, which
    // is {0}.
    const char* table = R"({"languages": [{"name": "English", "code": "en"}, {"name": "Russian", "code": "ru"}],
                            "terms": {"Level: {0}": ["Level: {0}", "Уровень: {0}"], "Broken {0}": ["Broken {0}", "Сломано {1}"]}})";
    ASSERT_TRUE(I18n::LoadFromText(table, "args.json"));
    I18n::SetCurrentLanguage("English");
    GameObject* go = GameObject::Create("Label");
    auto* text = go->AddComponent<Text>();
    auto* loc = go->AddComponent<LocalizedText>();
    loc->SetTerm("Level: {0}", {"4"});
    EXPECT_EQ(text->GetText(), "Level: 4");
    // The label keeps its arguments: the change puts the same "4" into the Russian pattern without
    // another SetTerm.
    I18n::SetCurrentLanguage("Russian");
    EXPECT_EQ(text->GetText(), "Уровень: 4");
    // A translation whose placeholders do not fit: the term's own form, and a warning.
    loc->SetTerm("Broken {0}", {"7"});
    // The current language is still Russian, yet the argument goes into the term "Broken {0}"
    // itself, so the label shows neither a bare placeholder nor an empty text.
    EXPECT_EQ(text->GetText(), "Broken 7");
    EXPECT_TRUE(LoggedContains("Translation of \"Broken {0}\" does not fit its arguments", LogLevel::Warning));
}
