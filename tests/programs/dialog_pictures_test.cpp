// The alert, confirmation and loading dialogs as a player sees them, with the longest texts the
// program gives them in each language: every text drawn whole inside the dialog's panel, over
// nothing else and readable against it.

#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.hpp"
#include "localization/text_case.hpp"
#include "localization/translate.hpp"
#include "programs/screen_check.hpp"
#include "programs/window_camera.hpp"
#include "system/dialogs/dialog_fixture.hpp"
#include "ui/dialogs/alert_dialog.hpp"
#include "ui/dialogs/confirm_dialog.hpp"
#include "ui/dialogs/dialog_templates.hpp"
#include "ui/dialogs/loading_panel.hpp"

namespace {

using Localization::Translate;
using T = Localization::Translate::Translation;

// Joins a dialog fixture with a language parameter. WithParamInterface is used because the fixture
// already brings the test base class, which TestWithParam would add a second time.
class DialogPictures : public DialogTesting::Screen,
                       public ::testing::WithParamInterface<Translate::Language> {
  protected:
    void SetUp() override {
        // Checked before the base set-up, since the skip returns from here and leaves the dialog
        // screen unbuilt.
        if (const std::string& why = CardroomTest::Camera::Get().Problem(); !why.empty())
            GTEST_SKIP() << why;
        DialogTesting::Screen::SetUp();
    }

    std::string Text(T key) const { return Translate::Lookup(key, GetParam()); }

    // Every text below `root` inside its panel, whole, uncovered and readable; how many.
    static int ExpectReadable(const CardroomTest::Screen& s, const std::string& root) {
        const CardroomTest::Drawn* panel = s.Find(root + "/Panel");
        if (panel == nullptr) {
            ADD_FAILURE() << "no panel drawn for " << root;
            // Zero also fails the caller's minimum count, so a missing panel can't pass as a
            // dialog without texts.
            return 0;
        }
        int texts = 0;
        for (const CardroomTest::Drawn* d : s.Below(root)) {
            // Applies to pictures as well as texts, hence its place before the filter.
            EXPECT_FALSE(d->placeholder) << s.Describe(*d);
            if (!d->text || d->shown.empty())
                continue;
            // Only non-empty texts count; the total shows that the loop had something to check.
            ++texts;
            EXPECT_TRUE(panel->bounds.Contains(d->bounds, 1)) << s.Describe(*d);
            EXPECT_DOUBLE_EQ(s.VisibleFraction(*d), 1.0) << s.Describe(*d);
            EXPECT_DOUBLE_EQ(s.CoveredFraction(*d), 0.0) << s.Describe(*d);
            EXPECT_GE(s.Contrast(*d), 3.0) << s.Describe(*d);
        }
        return texts;
    }
};

TEST_P(DialogPictures, AlertConfirmAndLoadingReadInEveryLanguage) {
    // Becomes part of each picture's name, which keeps the languages apart.
    const std::string language(Translate::NameOf(GetParam()));
    UI::AlertDialog* alert = UI::DialogTemplates::AlertDialog();
    ASSERT_NE(alert, nullptr);
    alert->SetTitle(Text(T::ErrRoomNameTaken)).SetContent(Text(T::ErrRoomDoesntExist)).Show();
    Frames(2);
    // A lower bound: the title and content set above, plus at least one text the dialog brings
    // itself.
    EXPECT_GE(ExpectReadable(CardroomTest::Camera::Get().Take("alert" + language), "AlertDialog"),
              3);
    // Each dialog is hidden before the next is shown, so that it can't cover the next one's texts.
    alert->Hide();

    UI::ConfirmDialog* confirm = UI::DialogTemplates::ConfirmDialog();
    ASSERT_NE(confirm, nullptr);
    confirm->SetTitle(Text(T::Exit))
        .SetContent(Text(T::LeaveExplanation))
        .SetConfirmText(Localization::TextCase::ToUpper(Text(T::Leave)))
        .Show();
    Frames(2);
    // Title, content and confirm text are set here; the fourth comes from the dialog.
    EXPECT_GE(
        ExpectReadable(CardroomTest::Camera::Get().Take("confirm" + language), "ConfirmDialog"), 4);
    confirm->Hide();

    UI::LoadingPanel* loading = UI::DialogTemplates::LoadingPanel();
    ASSERT_NE(loading, nullptr);
    loading->Show(Text(T::Loading));
    Frames(2);
    EXPECT_GE(
        ExpectReadable(CardroomTest::Camera::Get().Take("loading" + language), "LoadingPanel"), 2);
}

// A new language is only checked once it is listed here. The name of each language becomes the
// test's suffix, so it must be unique and made of letters, digits or underscores, as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(
    Languages, DialogPictures,
    ::testing::Values(Translate::Language::English, Translate::Language::Slovene,
                      Translate::Language::SerboCroatian, Translate::Language::Romanian),
    [](const auto& info) { return std::string(Translate::NameOf(info.param)); });

}  // namespace
