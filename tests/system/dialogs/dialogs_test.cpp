/*
 * Exercises the shared dialogs, popups, spinner and button through simulated frames, clicks and
 * key presses. A typical dialog test takes a dialog from DialogTemplates, sets its content and
 * callbacks, shows it, runs a frame and then closes it by a button or Escape. Panels that are
 * shown also enter the HideObjectOnEscape stack, which decides who receives Escape. Popups and the
 * spinner depend on elapsed time instead, so their tests advance the virtual clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "dialog_fixture.hpp"
#include "engine/game_object.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/translate.hpp"
#include "ui/dialogs/alert_dialog.hpp"
#include "ui/dialogs/confirm_dialog.hpp"
#include "ui/dialogs/dialog_templates.hpp"
#include "ui/dialogs/hide_object_on_escape.hpp"
#include "ui/dialogs/loading_panel.hpp"
#include "ui/dialogs/material_button.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/spinner.hpp"

namespace {

using Localization::Translate;
using UI::DialogTemplates;
using UI::HideObjectOnEscape;

// Googletest constructs a new fixture for each TEST_F, so every test starts with its own engine
// and canvas.
class Dialogs : public DialogTesting::Screen {};

// Stands for a screen that reacts to Escape only when no panel takes it.
class ScreenBehind : public Platform::Component, public Platform::FrameHandler {
  public:
    int escapes = 0;

  protected:
    void OnFrame() override {
        // The null argument claims the key for no panel. The count rises once per frame in which
        // the claim succeeds, so one press can add only one.
        if (HideObjectOnEscape::ClaimEscape(nullptr))
            ++escapes;
    }
};

TEST_F(Dialogs, EscapeCancelsAConfirmationOnce) {
    int cancelled = 0, confirmed = 0;
    UI::ConfirmDialog* dialog = DialogTemplates::ConfirmDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->SetContent("Sure?")
        .SetConfirmCb([&] { ++confirmed; })
        .SetCancelCb([&] { ++cancelled; })
        .Show();
    Frames();
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_EQ(HideObjectOnEscape::Stack().size(), 1u);

    Escape();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(HideObjectOnEscape::Stack().empty());

    // With the stack empty, a second press must reach neither callback.
    Escape();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(confirmed, 0);
}

// A callback is dropped once it has run, while the one not chosen survives hiding. Over three
// showings the clicks are Confirm, Confirm, Cancel: the first logs "confirm", the second logs
// nothing, and the third still logs "cancel 1".
TEST_F(Dialogs, ConfirmRunsItsCallbackAndKeepsTheUntakenOne) {
    std::vector<std::string> calls;
    UI::ConfirmDialog* dialog = DialogTemplates::ConfirmDialog();
    dialog->SetConfirmCb([&] { calls.push_back("confirm"); })
        .SetCancelCb([&] { calls.push_back("cancel 1"); })
        .Show();
    Frames();
    Click(dialog->ConfirmButton.Get());
    EXPECT_EQ(calls, (std::vector<std::string>{"confirm"}));
    EXPECT_FALSE(dialog->IsShown());

    // Shown again without new callbacks: Confirm is gone, the old Cancel still stands.
    dialog->Show();
    Frames();
    Click(dialog->ConfirmButton.Get());
    dialog->Show();
    Frames();
    Click(dialog->CancelButton.Get());
    EXPECT_EQ(calls, (std::vector<std::string>{"confirm", "cancel 1"}));
}

// A custom confirm label lasts for one showing. Hiding brings back the default in the language
// loaded at that moment, and from then on the label follows language changes again.
TEST_F(Dialogs, ConfirmTextHoldsUntilTheDialogIsHidden) {
    UI::ConfirmDialog* dialog = DialogTemplates::ConfirmDialog();
    dialog->Show();
    Frames();
    EXPECT_EQ(dialog->ConfirmText->GetText(), "CONFIRM");

    dialog->SetConfirmText("LEAVE").Show();
    Frames();
    // The language changes while the custom label is up, which must not overwrite it.
    Translate::Instance()->LoadLanguage(Translate::Language::Slovene);
    EXPECT_EQ(dialog->ConfirmText->GetText(), "LEAVE");

    Click(dialog->CancelButton.Get());
    // Slovene is still loaded when the dialog hides, so the restored default is the Slovene word.
    EXPECT_EQ(dialog->ConfirmText->GetText(), "POTRDI");
    Translate::Instance()->LoadLanguage(Translate::Language::English);
    EXPECT_EQ(dialog->ConfirmText->GetText(), "CONFIRM");
}

TEST_F(Dialogs, EmptyTitleHidesTheTitleLabel) {
    UI::AlertDialog* alert = DialogTemplates::AlertDialog();
    alert->SetTitle("").SetContent("Room is full.").Show();
    Frames();
    // ActiveSelf shows that the label itself is switched off, not merely hidden by an inactive
    // parent.
    EXPECT_FALSE(alert->TitleText->Owner().ActiveSelf());
    EXPECT_TRUE(alert->ContentText->Owner().ActiveInHierarchy());

    // Setting a title on an open dialog brings the label back without another Show.
    alert->SetTitle("Sorry");
    EXPECT_TRUE(alert->TitleText->Owner().ActiveInHierarchy());
    EXPECT_EQ(alert->TitleText->GetText(), "Sorry");
}

// Hiding clears the title but leaves the content, so a caller that shows the dialog again must set
// the title again if it wants one.
TEST_F(Dialogs, ReshownDialogKeepsItsContentButNotItsTitle) {
    UI::AlertDialog* alert = DialogTemplates::AlertDialog();
    alert->SetTitle("Note").SetContent("Move not allowed").Show();
    Frames();
    Click(alert->CloseButton.Get());
    EXPECT_FALSE(alert->IsShown());

    alert->Show();
    Frames();
    EXPECT_EQ(alert->ContentText->GetText(), "Move not allowed");
    EXPECT_TRUE(alert->ContentText->Owner().ActiveInHierarchy());
    EXPECT_FALSE(alert->TitleText->Owner().ActiveInHierarchy());
}

// Both ways of closing use up the same callback. The click makes closed 1, and the Escape after
// the second Show finds no callback left.
TEST_F(Dialogs, CloseCallbackRunsOnceWhetherClickedOrEscaped) {
    int closed = 0;
    UI::AlertDialog* alert = DialogTemplates::AlertDialog();
    alert->SetCloseCb([&] { ++closed; }).Show();
    Frames();
    Click(alert->CloseButton.Get());
    alert->Show();
    Frames();
    Escape();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(alert->IsShown());

    // Adding 10 tells the callbacks apart: 11 means the new one ran once and the old one did not
    // run again.
    alert->SetCloseCb([&] { closed += 10; }).Show();
    Frames();
    Escape();
    EXPECT_EQ(closed, 11);
}

// Panels stack in the order they were shown, and one press closes just the top one. The
// confirmation was shown last, so it goes first.
TEST_F(Dialogs, EscapeClosesTheTopPanelFirstAndOnlyThen) {
    std::vector<std::string> calls;
    UI::AlertDialog* alert = DialogTemplates::AlertDialog();
    alert->SetContent("first").SetCloseCb([&] { calls.push_back("alert"); }).Show();
    UI::ConfirmDialog* confirm = DialogTemplates::ConfirmDialog();
    confirm->SetContent("second").SetCancelCb([&] { calls.push_back("confirm"); }).Show();
    // Runs after both panels in every frame, as a screen created later would.
    auto* screen = canvas->AddComponent<ScreenBehind>();
    Frames();
    ASSERT_EQ(HideObjectOnEscape::Stack().size(), 2u);
    EXPECT_EQ(HideObjectOnEscape::Top()->Owner().Name(), "ConfirmDialog");

    Escape();
    EXPECT_EQ(calls, (std::vector<std::string>{"confirm"}));
    EXPECT_TRUE(alert->IsShown());
    EXPECT_FALSE(confirm->IsShown());

    // The alert closes earlier in this frame than the screen's handler runs, so the stack is
    // already empty when the screen asks. The claim must still fail, because the press has been
    // used.
    Escape();
    EXPECT_EQ(calls, (std::vector<std::string>{"confirm", "alert"}));
    EXPECT_FALSE(alert->IsShown());
    EXPECT_EQ(screen->escapes, 0);  // the press that closed the last panel was not passed on

    // No panel is open before this press, so the screen behind can claim it.
    Escape();
    EXPECT_EQ(screen->escapes, 1);
}

// A panel can leave from the middle of the stack. Removing the loading panel from alert, loading,
// confirm leaves alert at index 0 and confirm on top.
TEST_F(Dialogs, ClosingAPanelBelowTheTopLeavesTheStackInOrder) {
    UI::AlertDialog* alert = DialogTemplates::AlertDialog();
    alert->Show();
    UI::LoadingPanel* loading = DialogTemplates::LoadingPanel();
    loading->Show("Connecting...");
    UI::ConfirmDialog* confirm = DialogTemplates::ConfirmDialog();
    confirm->Show();
    Frames();
    ASSERT_EQ(HideObjectOnEscape::Stack().size(), 3u);

    loading->Hide();
    ASSERT_EQ(HideObjectOnEscape::Stack().size(), 2u);
    EXPECT_EQ(HideObjectOnEscape::Stack()[0].Get(),
              alert->Owner().GetComponent<HideObjectOnEscape>());
    EXPECT_EQ(HideObjectOnEscape::Top(), confirm->Owner().GetComponent<HideObjectOnEscape>());
}

TEST_F(Dialogs, LoadingPanelCancelsOnEscape) {
    int cancelled = 0;
    UI::LoadingPanel* loading = DialogTemplates::LoadingPanel();
    loading->Show("Connecting...", [&] { ++cancelled; });
    Frames();
    EXPECT_EQ(loading->MessageText->GetText(), "Connecting...");
    Escape();
    // The second press shows that the cancel callback does not run again once the panel is hidden.
    Escape();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(loading->IsShown());
}

// The sibling index on Show is the canvas child count less the panels already open. The second
// panel therefore goes in at 2 and pushes the alert from 2 to 3.
TEST_F(Dialogs, ShowPutsThePanelUnderTheCanvasBelowOpenPanels) {
    Platform::GameObject::Create("Lobby", canvas);
    Platform::GameObject::Create("Room", canvas);
    UI::AlertDialog* alert = DialogTemplates::AlertDialog();
    // Read before Show, because Show moves the panel to a new parent and must not change its size.
    const Platform::Vec2 size = alert->Transform().SizeDelta();
    alert->Show();
    EXPECT_EQ(alert->Owner().Parent(), canvas);
    EXPECT_EQ(alert->Owner().GetSiblingIndex(), 2);  // 2 children, no open panel
    EXPECT_EQ(alert->Transform().SizeDelta(), size);

    UI::ConfirmDialog* confirm = DialogTemplates::ConfirmDialog();
    confirm->Show();  // 3 children, 1 open panel
    EXPECT_EQ(confirm->Owner().GetSiblingIndex(), 2);
    EXPECT_EQ(alert->Owner().GetSiblingIndex(), 3);
}

TEST_F(Dialogs, TemplatesMakeEachDialogOnceAndNoneAfterQuit) {
    UI::AlertDialog* alert = DialogTemplates::AlertDialog();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->Owner().SurvivesScreenChange());
    EXPECT_FALSE(alert->IsShown());
    // Clearing the scene spares the dialogs, so the next request returns the same pointer rather
    // than a new dialog.
    engine.ClearScene();
    Frames();
    EXPECT_EQ(DialogTemplates::AlertDialog(), alert);
    EXPECT_NE(DialogTemplates::LoadingPanel(), nullptr);

    // Destroying the templates object stands for quitting. The alert existed before and the
    // confirmation was never requested, so the two null results cover both an old dialog and a
    // first request.
    Platform::GameObject::Destroy(&DialogTemplates::Instance()->Owner());
    Frames();
    EXPECT_EQ(DialogTemplates::AlertDialog(), nullptr);
    EXPECT_EQ(DialogTemplates::ConfirmDialog(), nullptr);
}

// The copy has its own labels and visibility, so changing or showing it leaves the source dialog
// alone.
TEST_F(Dialogs, CloneIsASeparateDialog) {
    UI::AlertDialog* alert = DialogTemplates::AlertDialog();
    alert->SetContent("original");
    UI::AlertDialog* copy = alert->Clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, alert);
    copy->SetContent("copy").Show();
    Frames();
    EXPECT_EQ(alert->ContentText->GetText(), "original");
    EXPECT_TRUE(copy->IsShown());
    EXPECT_FALSE(alert->IsShown());
}

TEST_F(Dialogs, PopupsStackDownwardAndExpireOnTheirOwn) {
    int expired = 0;
    UI::Popup* first = UI::Popup::ShowNew("one", UI::Popup::DefaultVisibleTime, [&] { ++expired; });
    ASSERT_NE(first, nullptr);
    // Taken right after ShowNew, before any frame runs, so the lifetime is measured from the
    // moment of showing.
    const double shownFirst = Platform::Time::SinceStart();
    driver.RunFor(1);
    UI::Popup* second = UI::Popup::ShowNew("two");
    const double shownSecond = Platform::Time::SinceStart();
    // A popup destroys itself on expiry. These references then test false, whereas the raw
    // pointers would dangle.
    Platform::Ref<UI::Popup> a(first), b(second);

    EXPECT_EQ(second->Label->GetText(), "two");
    EXPECT_EQ(a->Owner().Parent(), canvas);
    const float height = a->Transform().Size().y;
    // The second popup sits one popup height plus a gap of 10 below the first.
    EXPECT_FLOAT_EQ(b->Transform().AnchoredPosition().y,
                    a->Transform().AnchoredPosition().y - (height + 10));
    EXPECT_FLOAT_EQ(b->Transform().AnchoredPosition().x, a->Transform().AnchoredPosition().x);

    EXPECT_TRUE(driver.RunUntil([&] { return !a; }, 10));
    // Expiry is noticed only at a frame, hence the small tolerance around 3 seconds.
    EXPECT_NEAR(Platform::Time::SinceStart() - shownFirst, 3, 0.02);
    EXPECT_EQ(expired, 1);
    // The second was shown a second later, so it must outlive the first by about that long.
    EXPECT_TRUE(b);
    EXPECT_TRUE(driver.RunUntil([&] { return !b; }, 10));
    EXPECT_NEAR(Platform::Time::SinceStart() - shownSecond, 3, 0.02);

    // With the screen clear again the next popup takes the top place.
    UI::Popup* third = UI::Popup::ShowNew("three");
    EXPECT_FLOAT_EQ(third->Transform().AnchoredPosition().y, -24);
}

// Notices that come and go at their own times never lie over one another: one that went early
// leaves its place to the next.
TEST_F(Dialogs, PopupsShownWhileOthersExpireNeverOverlap) {
    std::vector<Platform::Ref<UI::Popup>> shown;
    // Even notices last 1 second and odd ones 3, so places free up out of order: notice 1 runs
    // from 0.5 to 3.5 s, notice 2 only from 1 to 2 s.
    for (int i = 0; i < 8; ++i) {
        // Short and long ones interleaved, a new one every half second.
        shown.emplace_back(UI::Popup::ShowNew("notice " + std::to_string(i), i % 2 == 0 ? 1 : 3));
        driver.RunFor(0.5);
        std::vector<const UI::Popup*> live;
        // Expired notices stay in the list as empty references and are skipped here.
        for (const auto& popup : shown)
            if (popup)
                live.push_back(popup.Get());
        for (std::size_t a = 0; a < live.size(); ++a) {
            for (std::size_t b = a + 1; b < live.size(); ++b) {
                const float apart = std::abs(live[a]->Transform().AnchoredPosition().y -
                                             live[b]->Transform().AnchoredPosition().y);
                // The difference of the anchors has to cover one full popup height as well as the
                // gap; Gap alone would still let them overlap.
                EXPECT_GE(apart, live[a]->Transform().Size().y + UI::Popup::Gap)
                    << live[a]->Label->GetText() << " and " << live[b]->Label->GetText();
            }
        }
    }
}

TEST_F(Dialogs, SpinnerTurnsWithFrameTime) {
    auto* object = Platform::GameObject::Create("Spinner", canvas);
    auto* image = object->AddComponent<Platform::Image>();
    image->SetType(Platform::Image::Type::Filled);
    // Half a second per turn, so a frame of 0.125 s adds 0.125 / 0.5 = 0.25 to the fill.
    object->AddComponent<UI::Spinner>()->Time = 0.5f;
    std::vector<float> fills;
    for (int i = 0; i < 8; ++i) {
        driver.RunFrames(1, 0.125f);
        fills.push_back(image->FillAmount());
    }
    EXPECT_FLOAT_EQ(fills[0], 0.25f);
    EXPECT_FLOAT_EQ(fills[2], 0.75f);
    EXPECT_FLOAT_EQ(fills[3], 0.0f);  // a full turn starts over
    EXPECT_FLOAT_EQ(fills[4], 0.25f);
}

// The button's target graphic depends on its state: the text while disabled, the image while
// enabled. Each switch also has to set the colour of the text.
TEST_F(Dialogs, MaterialButtonRecoloursItsTextWhenDisabled) {
    auto* object = Platform::GameObject::Create("Button", canvas);
    auto* image = object->AddComponent<Platform::Image>();
    auto* button = object->AddComponent<UI::MaterialButton>();
    auto* text = Platform::GameObject::Create("Text", object)->AddComponent<Platform::Text>();
    button->ButtonImage = image;
    button->ButtonText = text;
    button->TextDisabledColor = {0.5f, 0.5f, 0.5f, 1};
    button->TextNormalColor = {0, 0, 0, 1};

    button->SetInteractable(false);
    EXPECT_EQ(button->TargetGraphic(), text);
    EXPECT_EQ(text->GetColor(), button->TextDisabledColor);

    button->SetInteractable(true);
    EXPECT_EQ(button->TargetGraphic(), image);
    EXPECT_EQ(text->GetColor(), button->TextNormalColor);
    // The image must also have its normal tint again once it is the target.
    EXPECT_EQ(image->Tint(), button->Colors().normal);
}

}  // namespace
