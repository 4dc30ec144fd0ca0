/*
 * Checks how Translate chooses, stores and switches the language, and what its table of texts must
 * hold. The first Instance() call in a test settles the language from the stored setting or the
 * locale and writes it back, so both have to be prepared before it. LoadLanguage then switches the
 * language, stores its enum name and calls the registered listeners. These tests need the
 * fixture's engine for settings, log and objects. The plain tests use static functions and the
 * table alone, and guard key names, numbers and texts against accidental changes.
 */
#include "localization/translate.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/settings_store.hpp"
#include "localization/i_translatable.hpp"
#include "localization/rules_texts.hpp"
#include "localization_fixture.hpp"

namespace {

using Localization::Translate;
using L = Translate::Language;
using T = Translate::Translation;

class TranslateTest : public LocalizationTesting::Client {};

// One start of a client: what it finds in the settings and the environment, and what it must end
// up with. A null input means the value is not set at all.
struct StartCase {
    const char* stored;  // null: nothing stored yet
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    L expected;
    // Differs from stored when the stored name is unknown or missing, since the chosen language is
    // written back.
    const char* storedAfter;

    // GoogleTest finds this through argument-dependent lookup and uses it to describe a failing
    // case instead of dumping bytes.
    friend void PrintTo(const StartCase& c, std::ostream* os) {
        // Tells an empty variable from an unset one, because one of the cases depends on an LC_ALL
        // that is set but empty.
        auto show = [](const char* s) {
            return s ? std::string(*s ? s : "empty") : std::string("unset");
        };
        *os << "stored " << show(c.stored) << ", LC_ALL " << show(c.lcAll) << ", LC_MESSAGES "
            << show(c.lcMessages) << ", LANG " << show(c.lang);
    }
};

class StartupLanguage : public LocalizationTesting::Client,
                        public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartupLanguage, ChoosesAndStoresTheLanguage) {
    const StartCase& c = GetParam();
    locale.Set("LC_ALL", c.lcAll);
    locale.Set("LC_MESSAGES", c.lcMessages);
    locale.Set("LANG", c.lang);
    // The setting is left out for null; storing an empty string would be a different case, a
    // stored name that is unknown.
    if (c.stored != nullptr)
        engine.Settings().SetString(Translate::PrefsLanguage, c.stored);

    // The language is settled here, so the variables and the setting above must already be in
    // place.
    Translate* translate = Translate::Instance();

    ASSERT_NE(translate, nullptr);
    EXPECT_EQ(translate->CurrentLanguage(), c.expected);
    EXPECT_EQ(engine.Settings().GetString(Translate::PrefsLanguage), c.storedAfter);
}

// A stored value keeps the locale out of it, even when it is no language name: "Klingon" gives
// English although LANG is Slovene, and "1" is not taken as a number. With nothing stored, LC_ALL
// comes before LC_MESSAGES and LC_MESSAGES before LANG; an empty LC_ALL is skipped, so
// "hr_HR.UTF-8" decides. Languages without texts end in English.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupLanguage,
    ::testing::Values(
        StartCase{nullptr, nullptr, nullptr, "sl_SI.UTF-8", L::Slovene, "Slovene"},
        StartCase{"Klingon", nullptr, nullptr, "sl_SI.UTF-8", L::English, "English"},
        StartCase{"1", nullptr, nullptr, nullptr, L::English, "English"},
        StartCase{"Romanian", nullptr, nullptr, "sl_SI.UTF-8", L::Romanian, "Romanian"},
        StartCase{nullptr, "ro_RO.UTF-8", "hr_HR", "sl_SI", L::Romanian, "Romanian"},
        StartCase{nullptr, "", "hr_HR.UTF-8", "sl_SI", L::SerboCroatian, "SerboCroatian"},
        StartCase{nullptr, nullptr, nullptr, "sr_RS@latin", L::SerboCroatian, "SerboCroatian"},
        StartCase{nullptr, nullptr, nullptr, "de_DE.UTF-8", L::English, "English"},
        StartCase{nullptr, nullptr, nullptr, nullptr, L::English, "English"}));

// The whole language code has to match, not its first letters: "srd_IT" is not "sr". The codes sr,
// hr, bs and sh share one language, and anything unknown, including the empty string, gives
// English.
TEST(LanguageFromLocale, MapsTheLanguageCode) {
    const std::vector<std::pair<const char*, L>> cases = {
        {"sl", L::Slovene},       {"sl_SI.UTF-8", L::Slovene}, {"sr_RS", L::SerboCroatian},
        {"hr", L::SerboCroatian}, {"bs_BA", L::SerboCroatian}, {"sh_YU", L::SerboCroatian},
        {"ro_MD", L::Romanian},   {"sk_SK", L::English},       {"srd_IT", L::English},
        {"C", L::English},        {"POSIX", L::English},       {"", L::English},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(Translate::LanguageFromLocale(locale), expected) << locale;
}

TEST_F(TranslateTest, LoadLanguageStoresTheEnumName) {
    Translate* translate = Translate::Instance();
    translate->LoadLanguage(L::SerboCroatian);
    EXPECT_EQ(engine.Settings().GetString(Translate::PrefsLanguage), "SerboCroatian");
    // The overload with a number takes the enum value, but the setting still gets the name,
    // "Slovene" for 1.
    translate->LoadLanguage(1);
    EXPECT_EQ(translate->CurrentLanguage(), L::Slovene);
    EXPECT_EQ(engine.Settings().GetString(Translate::PrefsLanguage), "Slovene");
    translate->LoadLanguage(4);  // no such language: nothing changes
    EXPECT_EQ(translate->CurrentLanguage(), L::Slovene);
}

TEST_F(TranslateTest, RomanianShowsItsOwnTexts) {
    Translate::Instance()->LoadLanguage(L::Romanian);
    EXPECT_EQ(Translate::Get(T::ErrIllegalMove), "Mutare nepermisă");
    EXPECT_EQ(Translate::Get(T::ErrRoomFull), "Camera de joc este plină.");
    EXPECT_EQ(Translate::Get(T::SpeedNormal), "lent");
}

// A missing text gives an empty string, not the key name or the English text, and the log names
// the key. Leave is checked before and after its lookup, to show that a key with a text logs
// nothing.
TEST_F(TranslateTest, KeysWithoutAnEntryGiveNothingAndLogTheKey) {
    EXPECT_EQ(Translate::Get(T::Inviting), "");
    EXPECT_TRUE(engine.LogSink().Contains("Translation missing: Inviting"));
    EXPECT_EQ(Translate::Get(T::ErrOccured), "");
    EXPECT_TRUE(engine.LogSink().Contains("Translation missing: ErrOccured"));
    EXPECT_FALSE(engine.LogSink().Contains("Translation missing: Leave"));
    Translate::Get(T::Leave);
    EXPECT_FALSE(engine.LogSink().Contains("Translation missing: Leave"));
}

// Pins chosen keys to their numbers, so a key inserted or removed before one of them fails here.
// The names matter as well, since labels find their key by name.
TEST(TranslationKeys, KeepTheirNumbersAndNames) {
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "All"},
        {2, "SedmiceHelp"},
        {10, "Language"},
        {31, "ConfirmLeave"},
        {64, "Inviting"},
        {69, "ErrOccured"},
        {75, "ErrIllegalMove"},
        {81, "ReceivedGift"},
        {107, "Email"},
        {108, "Pin"},
        {121, "Me"},
    };
    for (const auto& [index, name] : cases) {
        EXPECT_EQ(Translate::NameOf(static_cast<T>(index)), name);
        EXPECT_EQ(Translate::ParseTranslation(name), static_cast<T>(index));
    }
    // Every number in the range must give a name that parses back to the same key. The set then
    // catches two keys sharing one name, as it would end up smaller than the count.
    std::set<std::string_view> names;
    for (int i = 0; i < Translate::TranslationCount; ++i) {
        auto key = static_cast<T>(i);
        names.insert(Translate::NameOf(key));
        EXPECT_EQ(Translate::ParseTranslation(Translate::NameOf(key)), key);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(Translate::TranslationCount));
    EXPECT_EQ(Translate::NameOf(T::Version), "Version");
    // Parsing is exact in case, and an empty name gives no key instead of the first one.
    EXPECT_EQ(Translate::ParseTranslation("sound"), std::nullopt);
    EXPECT_EQ(Translate::ParseTranslation(""), std::nullopt);
    EXPECT_EQ(Translate::ParseLanguage("SerboCroatian"), L::SerboCroatian);
    EXPECT_EQ(Translate::ParseLanguage("english"), std::nullopt);
}

TEST(TranslationTable, EveryKeyHasATextInEveryLanguage) {
    const auto& table = Translate::Translations();
    // These keys must have no entry at all. Once one gets its texts, it has to leave this set or
    // the test fails.
    const std::set<T> withoutEntry = {T::Inviting, T::ErrOccured};
    for (int i = 0; i < Translate::TranslationCount; ++i) {
        const auto key = static_cast<T>(i);
        const std::string_view name = Translate::NameOf(key);
        auto entry = table.find(key);
        if (withoutEntry.count(key)) {
            EXPECT_EQ(entry, table.end()) << name;
            continue;
        }
        // Stops the test here, because the lines below dereference the iterator.
        ASSERT_NE(entry, table.end()) << name;
        // English is the reference for the placeholder check below, which compares whether {0}
        // occurs in each text, not how often or where.
        const std::string& english = entry->second.at(L::English);
        for (L language : {L::English, L::Slovene, L::SerboCroatian, L::Romanian}) {
            auto text = entry->second.find(language);
            ASSERT_NE(text, entry->second.end()) << name << " in " << Translate::NameOf(language);
            EXPECT_FALSE(text->second.empty()) << name << " in " << Translate::NameOf(language);
            // A message filled at run time keeps its place for the value.
            EXPECT_EQ(text->second.find("{0}") != std::string::npos,
                      english.find("{0}") != std::string::npos)
                << name << " in " << Translate::NameOf(language);
        }
    }
}

// Catches an English text copied into another language and left there. A key listed as the same
// everywhere is skipped for all three languages, so a word that matches English in just one of
// them would exempt the others too.
TEST(TranslationTable, NoLanguageLeavesEnglishInPlace) {
    // Names that read the same in every language.
    const std::set<T> sameEverywhere = {T::All, T::Mau, T::Pin, T::Email, T::Tbl};
    for (const auto& [key, texts] : Translate::Translations()) {
        if (sameEverywhere.count(key))
            continue;
        for (L language : {L::Slovene, L::SerboCroatian, L::Romanian})
            EXPECT_NE(texts.at(language), texts.at(L::English))
                << Translate::NameOf(key) << " in " << Translate::NameOf(language);
    }
}

// Compares whole strings, so spelling, capitals and spaces count. The space after "srpskohrvatski"
// is part of the text and also shows up in the label tests.
TEST(TranslationTable, KeepsTheGivenTextsExactly) {
    struct Cell {
        T key;
        L language;
        const char* text;  // null: the language has no text of its own
    };
    const std::vector<Cell> cells = {
        {T::Public, L::Romanian, "Pentru toți"},
        {T::Name, L::Romanian, "Nume"},
        {T::Version, L::Slovene, "Različica {0}"},
        {T::Language, L::English, "english"},
        {T::Language, L::SerboCroatian, "srpskohrvatski "},
        {T::Language, L::Romanian, "română"},
        {T::Sdm, L::Romanian, "Septica"},
        {T::Tbl, L::SerboCroatian, "Tablic"},
        {T::Join, L::SerboCroatian, "Udji"},
        {T::LeaveExplanation, L::Slovene, "Res želiš zapustiti sobo?"},
        {T::Exit, L::English, "Stop"},
        {T::ErrRoomNameTaken, L::SerboCroatian, "Soba sa tem imenom več postoji."},
        {T::CoinsAmount, L::Slovene, "{0} žetonov"},
        {T::ReceivedGift, L::English, "User {0} sent you a gift."},
        {T::SpeedFast, L::Romanian, "rapid"},
        {T::SpeedNormal, L::Slovene, "počasna"},
        {T::All, L::English, "cardroom"},
    };
    const auto& table = Translate::Translations();
    for (const Cell& cell : cells) {
        const auto& texts = table.at(cell.key);
        auto found = texts.find(cell.language);
        if (cell.text == nullptr) {
            EXPECT_EQ(found, texts.end()) << Translate::NameOf(cell.key);
        } else {
            // Stops before found is dereferenced when the language has no text for this key.
            ASSERT_NE(found, texts.end()) << Translate::NameOf(cell.key);
            EXPECT_EQ(found->second, cell.text);
        }
    }
}

// Fixes the layout of the rules: the text starts with the rules heading on its own line, has the
// scoring and special cards headings each between blank lines, and ends with the source line. A
// heading word inside a sentence does not pass.
TEST(TranslationTable, RulesTextsHaveTheirSectionsInEveryLanguage) {
    for (T key : {T::SedmiceHelp, T::TblHelp, T::MauHelp, T::CreHelp, T::RemHelp}) {
        const auto& texts = Translate::Translations().at(key);
        for (L language : {L::English, L::Slovene, L::SerboCroatian, L::Romanian}) {
            const std::string& text = texts.at(language);
            // Headings are looked up per language, so a rules text with the headings of another
            // language fails.
            const auto headings = Localization::RulesTexts::HeadingsOf(language);
            EXPECT_EQ(text.rfind(std::string(headings.rules) + "\n", 0), 0u)
                << Translate::NameOf(key) << " in " << Translate::NameOf(language);
            for (std::string_view part : {headings.scoring, headings.specialCards})
                EXPECT_NE(text.find("\n\n" + std::string(part) + "\n\n"), std::string::npos)
                    << Translate::NameOf(key) << " in " << Translate::NameOf(language) << ": "
                    << part;
            EXPECT_TRUE(text.ends_with("\n\n" + std::string(headings.source)))
                << Translate::NameOf(key) << " in " << Translate::NameOf(language);
        }
    }
    // The loop takes its headings from the code under test, so these literals tie the English ones
    // to fixed words.
    EXPECT_EQ(Localization::RulesTexts::HeadingsOf(L::English).rules, "RULES");
    EXPECT_EQ(Localization::RulesTexts::HeadingsOf(L::English).source, "cardroom rules");
}

// A listener that notes its refreshes, and may fail.
class Recorder : public Platform::Component, public Localization::ITranslatable {
  public:
    // Points to the test's own vector and must be set before a language is loaded, as the refresh
    // writes through it unchecked.
    std::vector<std::string>* log = nullptr;
    bool fails = false;
    void UpdateTranslation() override {
        // The name is noted before the throw, so a failing listener still appears in the log and
        // proves that it was called.
        log->push_back(Owner().Name());
        if (fails)
            throw std::runtime_error("broken label");
    }
};

// Listeners are called in the order they registered. Of the four, "gone" is skipped, "broken"
// throws after noting its name, and "last" must still be reached, which leaves three names.
TEST_F(TranslateTest, RefreshSkipsDestroyedListenersAndSurvivesFailingOnes) {
    std::vector<std::string> log;
    Translate* translate = Translate::Instance();
    std::vector<Recorder*> recorders;
    for (const char* name : {"first", "gone", "broken", "last"}) {
        auto* r = Platform::GameObject::Create(name, canvas)->AddComponent<Recorder>();
        r->log = &log;
        translate->RegisterListener(r);
        recorders.push_back(r);
    }
    recorders[2]->fails = true;
    // Destroys the whole object without unregistering its listener, so dropping it is left to
    // Translate. After the next frame recorders[1] dangles and must not be used.
    Platform::GameObject::Destroy(&recorders[1]->Owner());
    Frames();  // the destroyed object is freed at the end of the frame

    translate->LoadLanguage(L::Slovene);

    EXPECT_EQ(log, (std::vector<std::string>{"first", "broken", "last"}));
    // The exception does not leave LoadLanguage; its message goes to the log instead.
    EXPECT_TRUE(engine.LogSink().Contains("broken label"));
}

}  // namespace
