#include "localization/translate.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/settings_store.hpp"
#include "localization/i_translatable.hpp"
#include "localization_fixture.hpp"

namespace {

using Localization::Translate;
using L = Translate::Language;
using T = Translate::Translation;

class TranslateTest : public LocalizationTesting::Client {};

struct StartCase {
    const char* stored;  // null: nothing stored yet
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    L expected;
    const char* storedAfter;

    friend void PrintTo(const StartCase& c, std::ostream* os) {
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
    if (c.stored != nullptr)
        engine.Settings().SetString(Translate::PrefsLanguage, c.stored);

    Translate* translate = Translate::Instance();

    ASSERT_NE(translate, nullptr);
    EXPECT_EQ(translate->CurrentLanguage(), c.expected);
    EXPECT_EQ(engine.Settings().GetString(Translate::PrefsLanguage), c.storedAfter);
}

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
    translate->LoadLanguage(1);
    EXPECT_EQ(translate->CurrentLanguage(), L::Slovene);
    EXPECT_EQ(engine.Settings().GetString(Translate::PrefsLanguage), "Slovene");
    translate->LoadLanguage(4);  // no such language: nothing changes
    EXPECT_EQ(translate->CurrentLanguage(), L::Slovene);
}

TEST_F(TranslateTest, RomanianFallsBackToEnglishWhereItHasNoText) {
    Translate::Instance()->LoadLanguage(L::Romanian);
    EXPECT_EQ(Translate::Get(T::ErrIllegalMove), "Move not allowed");
    EXPECT_EQ(Translate::Get(T::ErrRoomFull), "Camera de joc este plină.");
    EXPECT_EQ(Translate::Get(T::Tbl), "Tablanet");
}

TEST_F(TranslateTest, KeysWithoutAnEntryGiveNothingAndLogTheKey) {
    EXPECT_EQ(Translate::Get(T::Inviting), "");
    EXPECT_TRUE(engine.LogSink().Contains("Translation missing: Inviting"));
    EXPECT_EQ(Translate::Get(T::ErrOccured), "");
    EXPECT_TRUE(engine.LogSink().Contains("Translation missing: ErrOccured"));
    EXPECT_FALSE(engine.LogSink().Contains("Translation missing: Leave"));
    Translate::Get(T::Leave);
    EXPECT_FALSE(engine.LogSink().Contains("Translation missing: Leave"));
}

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
    std::set<std::string_view> names;
    for (int i = 0; i < Translate::TranslationCount; ++i) {
        auto key = static_cast<T>(i);
        names.insert(Translate::NameOf(key));
        EXPECT_EQ(Translate::ParseTranslation(Translate::NameOf(key)), key);
    }
    EXPECT_EQ(names.size(), 122u);
    EXPECT_EQ(Translate::ParseTranslation("sound"), std::nullopt);
    EXPECT_EQ(Translate::ParseTranslation(""), std::nullopt);
    EXPECT_EQ(Translate::ParseLanguage("SerboCroatian"), L::SerboCroatian);
    EXPECT_EQ(Translate::ParseLanguage("english"), std::nullopt);
}

TEST(TranslationTable, HasTheLanguagesItShould) {
    const auto& table = Translate::Translations();
    EXPECT_EQ(table.size(), 120u);
    EXPECT_FALSE(table.count(T::Inviting));
    EXPECT_FALSE(table.count(T::ErrOccured));
    const std::set<T> englishOnly = {T::SedmiceHelp, T::TblHelp, T::MauHelp, T::CreHelp,
                                     T::Mau,         T::Cre,     T::Email,   T::Pin};
    int romanian = 0;
    for (const auto& [key, texts] : table) {
        std::string_view name = Translate::NameOf(key);
        ASSERT_TRUE(texts.count(L::English)) << name;
        EXPECT_FALSE(texts.at(L::English).empty()) << name;
        bool local = !englishOnly.count(key);
        EXPECT_EQ(texts.count(L::Slovene) == 1, local) << name;
        EXPECT_EQ(texts.count(L::SerboCroatian) == 1, local) << name;
        romanian += static_cast<int>(texts.count(L::Romanian));
    }
    EXPECT_EQ(romanian, 39);
}

TEST(TranslationTable, KeepsTheGivenTextsExactly) {
    struct Cell {
        T key;
        L language;
        const char* text;  // null: the language has no text of its own
    };
    const std::vector<Cell> cells = {
        {T::Language, L::English, "english"},
        {T::Language, L::SerboCroatian, "srpskohrvatski "},
        {T::Language, L::Romanian, "română"},
        {T::Sdm, L::Romanian, "Septica"},
        {T::Tbl, L::SerboCroatian, "Tablic"},
        {T::Tbl, L::Romanian, nullptr},
        {T::Join, L::SerboCroatian, "Udji"},
        {T::LeaveExplanation, L::Slovene, "Res želiš zapustiti sobo?"},
        {T::Exit, L::English, "Stop"},
        {T::ErrRoomNameTaken, L::SerboCroatian, "Soba sa tem imenom več postoji."},
        {T::ErrIllegalMove, L::Romanian, nullptr},
        {T::CoinsAmount, L::Slovene, "{0} žetonov"},
        {T::ReceivedGift, L::English, "User {0} sent you a gift."},
        {T::SpeedFast, L::Romanian, "rapid"},
        {T::SpeedNormal, L::Slovene, "počasna"},
        {T::Public, L::Romanian, nullptr},
        {T::All, L::English, "cardroom"},
    };
    const auto& table = Translate::Translations();
    for (const Cell& cell : cells) {
        const auto& texts = table.at(cell.key);
        auto found = texts.find(cell.language);
        if (cell.text == nullptr) {
            EXPECT_EQ(found, texts.end()) << Translate::NameOf(cell.key);
        } else {
            ASSERT_NE(found, texts.end()) << Translate::NameOf(cell.key);
            EXPECT_EQ(found->second, cell.text);
        }
    }
}

TEST(TranslationTable, RulesTextsHaveTheirSections) {
    for (T key : {T::SedmiceHelp, T::TblHelp, T::MauHelp, T::CreHelp}) {
        const std::string& text = Translate::Translations().at(key).at(L::English);
        for (const char* heading : {"RULES\n", "SCORING\n", "SPECIAL CARDS\n", "cardroom rules"})
            EXPECT_NE(text.find(heading), std::string::npos) << Translate::NameOf(key);
    }
}

// A listener that notes its refreshes, and may fail.
class Recorder : public Platform::Component, public Localization::ITranslatable {
  public:
    std::vector<std::string>* log = nullptr;
    bool fails = false;
    void UpdateTranslation() override {
        log->push_back(Owner().Name());
        if (fails)
            throw std::runtime_error("broken label");
    }
};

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
    Platform::GameObject::Destroy(&recorders[1]->Owner());
    Frames();  // the destroyed object is freed at the end of the frame

    translate->LoadLanguage(L::Slovene);

    EXPECT_EQ(log, (std::vector<std::string>{"first", "broken", "last"}));
    EXPECT_TRUE(engine.LogSink().Contains("broken label"));
}

}  // namespace
