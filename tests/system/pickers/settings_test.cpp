/*
 * Checks the settings dialog from the user's side: taps go to the controls of the built panel, and
 * the results are read from the objects behind it, the settings store and the visible caption.
 * Each test calls Build itself instead of leaving it to SetUp, so that it can store settings
 * before the dialog reads them.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/scene/settings_panel.hpp"
#include "core/shared.hpp"
#include "engine/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "localization/translate.hpp"
#include "system/pickers/pickers_fixture.hpp"

namespace {

using Localization::Translate;

class SettingsTest : public PickerTesting::Screen {
  protected:
    void Build() {
        panel = App::SettingsPanel::Build(canvas);
        panel.Dialog->Show();
        Frames(2);
    }
    std::string LanguageCaption() {
        // The results of both lookups are used unchecked, so the button must keep a child of this
        // name with a Text on it.
        auto* label = panel.LanguageButton->Owner().FindChild("LanguageLabel");
        return label->GetComponent<Platform::Text>()->GetText();
    }

    App::SettingsPanel panel;
};

TEST_F(SettingsTest, ConfirmationToggleShowsAndWritesTheStoredSetting) {
    Build();
    EXPECT_FALSE(panel.ConfirmLeaveToggle->IsOn());
    // Showing the dialog must not write the default: the key appears only once the user taps.
    EXPECT_FALSE(engine.Settings().HasKey(Core::Shared::PrefsConfirm));

    Tap(panel.ConfirmLeaveToggle);
    EXPECT_TRUE(Core::Shared::Instance()->HasConfirmation());
    EXPECT_EQ(engine.Settings().GetInt(Core::Shared::PrefsConfirm, -1), 1);

    Tap(panel.ConfirmLeaveToggle);
    EXPECT_FALSE(Core::Shared::Instance()->HasConfirmation());
    // The fallback of -1 is neither stored value, so a 0 proves that off was written and not that
    // the key is absent.
    EXPECT_EQ(engine.Settings().GetInt(Core::Shared::PrefsConfirm, -1), 0);
}

TEST_F(SettingsTest, ConfirmationToggleStartsOnWhenTheUserAskedForIt) {
    // Has to come before Build, because the toggle takes its first state from the store.
    engine.Settings().SetInt(Core::Shared::PrefsConfirm, 1);
    Build();
    EXPECT_TRUE(panel.ConfirmLeaveToggle->IsOn());
}

TEST_F(SettingsTest, EachLanguageButtonSwitchesTheLanguageAndClosesThePicker) {
    Build();
    struct Case {
        // A pointer to a member lets each row name its button before any dialog exists; it is
        // applied to panel.Languages at the tap.
        Platform::Button* UI::LanguagesDialog::*button;
        Translate::Language language;
        const char* stored;
        const char* caption;
    };
    // Captions are compared exactly, including the space that ends the Serbo-Croatian one.
    const Case cases[] = {
        {&UI::LanguagesDialog::SlovenianButton, Translate::Language::Slovene, "Slovene",
         "slovenščina"},
        {&UI::LanguagesDialog::RomanianButton, Translate::Language::Romanian, "Romanian", "română"},
        {&UI::LanguagesDialog::SerboCroatianButton, Translate::Language::SerboCroatian,
         "SerboCroatian", "srpskohrvatski "},
        {&UI::LanguagesDialog::EnglishButton, Translate::Language::English, "English", "english"},
    };
    for (const Case& c : cases) {
        Tap(panel.LanguageButton);
        ASSERT_TRUE(panel.Languages->IsShown()) << c.stored;
        Tap(panel.Languages->*c.button);
        EXPECT_EQ(Translate::Instance()->CurrentLanguage(), c.language);
        EXPECT_EQ(engine.Settings().GetString(Translate::PrefsLanguage), c.stored);
        EXPECT_FALSE(panel.Languages->IsShown()) << c.stored;
        // Only the picker closes. The settings stay open beneath it, and the next round needs that
        // to tap the language button again.
        EXPECT_TRUE(panel.Dialog->IsShown()) << c.stored;
        EXPECT_EQ(LanguageCaption(), c.caption);
    }
}

TEST_F(SettingsTest, EscapeClosesTheLanguagePickerFirstThenTheSettings) {
    Build();
    Tap(panel.LanguageButton);
    ASSERT_TRUE(panel.Languages->IsShown());
    // One key press may close one dialog only, so the settings must outlast the first.
    Escape();
    EXPECT_FALSE(panel.Languages->IsShown());
    EXPECT_TRUE(panel.Dialog->IsShown());
    Escape();
    EXPECT_FALSE(panel.Dialog->IsShown());
}

}  // namespace
