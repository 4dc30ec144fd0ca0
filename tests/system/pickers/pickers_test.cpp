/*
 * Exercises the avatar and country pickers as a user would, from opening through tapping a picture
 * to the announcement of the choice, and the name filter that narrows the flags. Each dialog class
 * holds the selected picture and an OnSelected event behind static functions. The fixture
 * subscribes to both events and gathers what arrives in two vectors, which tells a choice made by
 * a tap from one stored by SetSelected, as the latter announces nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene/pickers_panel.hpp"
#include "engine/ui/toggle.hpp"
#include "system/pickers/pickers_fixture.hpp"
#include "ui/avatar_dialog.hpp"
#include "ui/country_dialog.hpp"
#include "ui/name_filter.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class PickersTest : public PickerTesting::Screen {
  protected:
    void SetUp() override {
        // The base has to run first: it creates the canvas and fills the registry that the pickers
        // are built from.
        Screen::SetUp();
        panel = App::PickersPanel::Build(canvas);
        avatarToken = UI::AvatarDialog::OnSelected().Subscribe(
            [this](Platform::SpriteRef avatar) { chosenAvatars.push_back(avatar); });
        countryToken = UI::CountryDialog::OnSelected().Subscribe(
            [this](Platform::SpriteRef country) { chosenCountries.push_back(country); });
    }

    // The pictures whose toggles are on, by name.
    static std::vector<std::string> OnToggles(const UI::PicturePicker& picker) {
        // Returned as a list so that two toggles on at once, or none, can be told from the one
        // expected.
        std::vector<std::string> names;
        for (Platform::Toggle* toggle : picker.Toggles())
            if (toggle->IsOn())
                names.push_back(picker.PictureOf(toggle)->name);
        return names;
    }

    App::PickersPanel panel;
    std::vector<Platform::SpriteRef> chosenAvatars;
    std::vector<Platform::SpriteRef> chosenCountries;
    int avatarToken = 0;
    int countryToken = 0;
};

TEST_F(PickersTest, TheBuiltPickersAreTheSingletonsAndHoldEveryPictureInOrder) {
    EXPECT_EQ(UI::AvatarDialog::Instance(), panel.Avatars);
    EXPECT_EQ(UI::CountryDialog::Instance(), panel.Countries);
    EXPECT_FALSE(panel.Avatars->IsShown());
    EXPECT_THAT(panel.Avatars->ShownNames(), ElementsAre("bear", "cat", "fox", "owl", "panda"));
    // Only the count is compared here; the empty filter in FilterCasesIncludingLettersBeyondAscii
    // compares the flags by name and order.
    EXPECT_EQ(panel.Countries->ShownNames().size(), sprites->Countries.size());
}

TEST_F(PickersTest, ChoosingAnAvatarClosesThePickerAndAnnouncesItOnce) {
    // With bear stored, the tap on owl below is a change from one picture to another.
    UI::AvatarDialog::SetSelected(sprites->GetAvatar("bear"));
    UI::AvatarDialog::Instance()->Show();
    Frames(2);
    ASSERT_TRUE(panel.Avatars->IsShown());

    Tap(panel.Avatars->ToggleOf("owl"));
    EXPECT_FALSE(panel.Avatars->IsShown());
    ASSERT_EQ(chosenAvatars.size(), 1u);
    // Compares pointers, so the announced picture must be the registry's own object and not merely
    // one of the same name.
    EXPECT_EQ(chosenAvatars[0], sprites->GetAvatar("owl"));
    EXPECT_EQ(UI::AvatarDialog::Selected(), sprites->GetAvatar("owl"));
    EXPECT_THAT(chosenCountries, IsEmpty());

    // Once unsubscribed, a later choice reaches nobody.
    UI::AvatarDialog::OnSelected().Unsubscribe(avatarToken);
    panel.Avatars->Show();
    Frames();
    Tap(panel.Avatars->ToggleOf("cat"));
    // The count stays at one while the selection moves to cat: the choice is stored whether or not
    // anybody listens.
    EXPECT_EQ(chosenAvatars.size(), 1u);
    EXPECT_EQ(UI::AvatarDialog::Selected(), sprites->GetAvatar("cat"));
}

TEST_F(PickersTest, OpeningShowsOnlyTheStoredChoiceOnAndChoosesNothingByItself) {
    // A choice made in the picker, then the stored one set by the lobby before the next opening.
    panel.Avatars->Show();
    Frames();
    Tap(panel.Avatars->ToggleOf("fox"));
    ASSERT_EQ(chosenAvatars.size(), 1u);

    UI::AvatarDialog::SetSelected(sprites->GetAvatar("panda"));
    panel.Avatars->Show();
    // Moving the group from fox to panda on opening also changes toggles. After three frames the
    // picker is still open and the count is still one, so that change did not pass for a tap.
    Frames(3);
    EXPECT_THAT(OnToggles(*panel.Avatars), ElementsAre("panda"));
    EXPECT_TRUE(panel.Avatars->IsShown());
    EXPECT_EQ(chosenAvatars.size(), 1u);

    // A stored name no picture has: nothing is on, and the picker waits for the user.
    UI::CountryDialog::SetSelected(sprites->GetCountry("Atlantis"));
    panel.Countries->Show();
    Frames(3);
    EXPECT_THAT(OnToggles(*panel.Countries), IsEmpty());
    EXPECT_TRUE(panel.Countries->IsShown());
    EXPECT_THAT(chosenCountries, IsEmpty());

    // The group keeps one on once there is a choice: tapping it again changes nothing.
    UI::CountryDialog::SetSelected(sprites->GetCountry("Slovenia"));
    // The picker is still open from the step before, and the stored choice is taken up on opening,
    // so it is closed and shown again.
    panel.Countries->Hide();
    panel.Countries->Show();
    Frames();
    Tap(panel.Countries->ToggleOf("Slovenia"));
    EXPECT_THAT(OnToggles(*panel.Countries), ElementsAre("Slovenia"));
    EXPECT_TRUE(panel.Countries->IsShown());
    EXPECT_THAT(chosenCountries, IsEmpty());
}

TEST_F(PickersTest, TypedFilterShowsTheFlagsWhoseNameContainsItInAnyCase) {
    panel.Countries->Show();
    Frames();
    // Typed text names no target of its own, so the field needs the focus this tap gives it.
    Tap(panel.Filter);
    Type("sl");
    // The text may stand anywhere in the name: it is found inside "Isle of Man" and at the second
    // word of "Marshall Islands", but "Iceland" has no s before its l. The matches keep the
    // registry's order.
    EXPECT_THAT(panel.Countries->ShownNames(),
                ElementsAre("Isle of Man", "Marshall Islands", "Slovakia", "Slovenia",
                            "Solomon Islands", "Åland Islands"));
    // Filtered flags are switched off, not destroyed, so ToggleOf still finds them.
    for (const char* hidden : {"Brazil", "Côte d'Ivoire", "Iceland"})
        EXPECT_FALSE(panel.Countries->ToggleOf(hidden)->Owner().ActiveSelf()) << hidden;

    // A shown flag is still chosen by a tap.
    Frames();
    // Tap works out the position when it is called, hence the frame between filtering and tapping.
    Tap(panel.Countries->ToggleOf("Slovenia"));
    ASSERT_EQ(chosenCountries.size(), 1u);
    EXPECT_EQ(chosenCountries[0], sprites->GetCountry("Slovenia"));
}

TEST_F(PickersTest, FilterCasesIncludingLettersBeyondAscii) {
    struct Case {
        const char* filter;
        std::vector<std::string> shown;
    };
    const std::vector<std::string> all = {"Brazil",      "Côte d'Ivoire",    "Iceland",
                                          "Isle of Man", "Marshall Islands", "Slovakia",
                                          "Slovenia",    "Solomon Islands",  "Åland Islands"};
    // Case is ignored but accents are not, so "cote" does not find "Côte d'Ivoire". All rows run
    // on one open picker, so each filter must also undo the one before: "zz" hides all nine flags
    // and the empty text brings them back.
    const std::vector<Case> cases = {
        {"SLOV", {"Slovakia", "Slovenia"}},
        {"ÅL", {"Åland Islands"}},
        {"åLAND", {"Åland Islands"}},
        {"CÔTE", {"Côte d'Ivoire"}},
        {"cote", {}},
        {"zz", {}},
        {"", all},
    };
    panel.Countries->Show();
    Frames();
    for (const Case& c : cases) {
        // No frame is run after this, so the list has to be filtered by the time SetText returns.
        panel.Filter->SetText(c.filter);
        EXPECT_THAT(panel.Countries->ShownNames(), ElementsAreArray(c.shown)) << c.filter;
    }
}

TEST(NameFilterTest, LowerCasesWholeCodePointsAndKeepsBrokenBytes) {
    struct Case {
        const char* text;
        const char* lower;
    };
    // The last row holds a byte that is not valid UTF-8: it must come through unchanged and the B
    // after it must still be lowered. Its literals are split because a hex escape takes in every
    // hex digit that follows, and B is one.
    const Case cases[] = {
        {"Åland Islands", "åland islands"},
        {"CÔTE D'IVOIRE", "côte d'ivoire"},
        {"TÜRKIYE", "türkiye"},
        {"ŠĐČĆŽ ȘȚĂÎÂ", "šđčćž șțăîâ"},
        {"ΕΛΛΆΔΑ", "ελλάδα"},
        {"SRBIJA СРБИЈА", "srbija србија"},
        {"a\xff"
         "B",
         "a\xff"
         "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI::NameFilter::Lower(c.text), c.lower) << c.text;
    // Both sides are lowered before comparing: "THÉL" becomes "thél", which occurs within "saint
    // barthélemy".
    EXPECT_TRUE(UI::NameFilter::Matches("Saint Barthélemy", "THÉL"));
    // An empty text is contained in any name, which is how an empty filter shows the whole list.
    EXPECT_TRUE(UI::NameFilter::Matches("anything", ""));
}

TEST_F(PickersTest, EscapeClosesThePickerWithoutAChoice) {
    panel.Avatars->Show();
    Frames();
    Escape();
    EXPECT_FALSE(panel.Avatars->IsShown());
    EXPECT_THAT(chosenAvatars, IsEmpty());
}

}  // namespace
