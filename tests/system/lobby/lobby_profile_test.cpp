// The player's name, avatar and country, the stored choices, Escape and the version label.

#include <optional>
#include <string>
#include <tuple>

#include "core/lobby_selections.hpp"
#include "core/player.hpp"
#include "engine/ui/image.hpp"
#include "localization/translate.hpp"
#include "system/lobby/lobby_world.hpp"
#include "ui/dialogs/confirm_dialog.hpp"
#include "ui/picture_picker.hpp"
#include "ui/settings_dialog.hpp"

namespace {

using LobbyWorld::Client;
using LobbyWorld::Fixture;
using LobbyWorld::StoredValues;

// Checks what a player sets up in the lobby: name, pictures, game, room choices and sound, and how
// panels open and close. Most tests act through clicks or typing, then compare the widget with the
// client's stored values and, where it matters, with the properties of the room entered next.
// Starting values are planted by passing StoredValues to AddClient, and a restart is a second
// client given what the first one had stored. Calls to statics such as Core::Lobby::Game run
// inside the In of the client they concern.
class LobbyProfile : public Fixture {};

// Fails loudly instead of returning an empty text: at throws when the key is missing, and std::get
// throws when the value has another type, such as the int kept under "game".
std::string StoredString(Client& client, const std::string& key) {
    return std::get<std::string>(client.Stored().at(key));
}

TEST_F(LobbyProfile, FirstStartStoresARandomAvatarAndIcelandAndKeepsThemAfterwards) {
    Client& first = AddClient("first");
    Core::Lobby& lobby = first.Lobby();
    const std::string avatar = StoredString(first, "avatar");
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with the prefix.
    EXPECT_EQ(avatar.rfind("avatar", 0), 0u) << avatar;  // one of the registry's avatars
    EXPECT_EQ(StoredString(first, "country"), "Iceland");
    ASSERT_NE(lobby.AvatarImage->GetSprite(), nullptr);
    EXPECT_EQ(lobby.AvatarImage->GetSprite()->name, avatar);
    ASSERT_NE(lobby.CountryImage->GetSprite(), nullptr);
    EXPECT_EQ(lobby.CountryImage->GetSprite()->name, "Iceland");
    // A fresh name was offered and stored, and the nickname is an identifier of its own.
    EXPECT_EQ(StoredString(first, "playerName").rfind("Guest", 0), 0u);
    EXPECT_EQ(first.room->Nickname().size(), 36u);

    // The next start shows what was stored, and goes online under the same nickname.
    StoredValues stored = first.Stored();
    stored["avatar"] = std::string("avatar7");
    // Changed away from Iceland, the first-start value, so a client that ignored its stored
    // country would be noticed.
    stored["country"] = std::string("si");
    // The name and nickname are copied out before the client is erased. The references first and
    // lobby are dead after that, which is why the checks below go through again.
    const std::string playerName = StoredString(first, "playerName");
    const std::string nickname = first.room->Nickname();
    std::erase_if(clients, [&](const auto& c) { return c.get() == &first; });
    Client& again = AddClient("again", stored);
    EXPECT_EQ(again.Lobby().AvatarImage->GetSprite()->name, "avatar7");
    EXPECT_EQ(again.Lobby().CountryImage->GetSprite()->name, "si");
    EXPECT_EQ(again.Lobby().UsernameInputField->GetText(), playerName);
    EXPECT_EQ(again.room->Nickname(), nickname);
    EXPECT_EQ(again.In([] { return Core::LobbySelections::Current().CountryName; }), "si");

    // A picker's choice is shown and stored.
    again.In([&] {
        again.Lobby().SetCountry(App::LobbyScene::Named("hr"));
        return 0;
    });
    EXPECT_EQ(StoredString(again, "country"), "hr");
    EXPECT_EQ(again.In([] { return Core::LobbySelections::Current().CountryName; }), "hr");
}

TEST_F(LobbyProfile, NameFieldRefillsWhenEmptiedAndStoresTwentyCharacters) {
    Client& anna = AddClient("anna");
    Core::Lobby& lobby = anna.Lobby();
    Platform::InputField* field = lobby.UsernameInputField;

    Type(anna, field, "");
    const std::string refilled = field->GetText();
    EXPECT_EQ(refilled.rfind("Guest", 0), 0u) << refilled;
    EXPECT_EQ(StoredString(anna, "playerName"), refilled);
    // The bare prefix would pass the check above, so this one asks for something after it.
    EXPECT_NE(refilled, "Guest");

    // Emptying the field refills it, so a new name is typed over all but its first letter.
    const std::string longName = refilled.substr(0, 1) + "abcdefghijklmnopqrstuvwx";
    // One kept letter and 24 typed ones. At 25 the name is longer than the 20 characters that are
    // stored but shorter than the 40 that the field takes, so the two limits can be told apart.
    ASSERT_EQ(longName.size(), 25u);
    Click(anna, field);
    // Starts at 1 to leave the first letter standing. An offered name of 9 characters gets 8
    // presses of Backspace, which relies on the caret being at the end after the click.
    for (std::size_t i = 1; i < refilled.size(); ++i)
        Key(anna, Platform::Key::Backspace);
    anna.In([&] {
        // The first letter is left out because it is still in the field.
        Platform::Input::InjectText(longName.substr(1));
        return 0;
    });
    // Lets the field take in the injected text before Enter ends the editing.
    Step();
    Key(anna, Platform::Key::Enter);
    EXPECT_EQ(field->GetText(), longName);
    // The field keeps all 25 characters while the store gets the first 20, here the kept letter
    // and a to s.
    EXPECT_EQ(StoredString(anna, "playerName"), longName.substr(0, 20));

    // The whole text is the name in the next room.
    Click(anna, lobby.CreateOfflineRoomButton);
    ASSERT_TRUE(InRoom(anna));
    ASSERT_TRUE(RunUntil([&] { return anna.In([] { return Core::RoomTable::Me() != nullptr; }); }, 5));
    // The property names below are built from the seat number, so the seat has to be claimed
    // before they can be looked up.
    const int seat = anna.In([] { return Core::RoomTable::Me()->Seat; });
    EXPECT_EQ(anna.CurrentRoom()->properties.at(Core::Player::PropName(seat)).AsString(), longName);
    EXPECT_EQ(anna.CurrentRoom()->properties.at(Core::Player::PropCountry(seat)).AsString(),
              "Iceland");
}

TEST_F(LobbyProfile, TheNameFieldTakesFortyCharacters) {
    Client& anna = AddClient("anna");
    Platform::InputField* field = anna.Lobby().UsernameInputField;
    // Typed after the offered name.
    const std::string typed = field->GetText() + std::string(60, 'n');
    Click(anna, field);
    anna.In([&] {
        Platform::Input::InjectText(std::string(60, 'n'));
        return 0;
    });
    Step();
    Key(anna, Platform::Key::Enter);
    // With an offered name of 9 characters, 69 are attempted: the field keeps the name and 31 of
    // the added letters, and the store keeps the name and 11.
    EXPECT_EQ(field->GetText(), typed.substr(0, 40));
    EXPECT_EQ(StoredString(anna, "playerName"), typed.substr(0, 20));
}

TEST_F(LobbyProfile, TheLastChosenGameIsRestoredAtStart) {
    struct Case {
        std::optional<int> stored;  // nothing: a first start
        Core::GameName game;
    };
    // Each row pairs a stored number with the game it must select. A missing value and the unknown
    // numbers -1 and 9 fall back to Sdm. The stored number 1, for Tbl, is covered by
    // StoredChoicesAreShownAtStart.
    const Case cases[] = {{std::nullopt, Core::GameName::Sdm},
                          {2, Core::GameName::Mau},
                          {3, Core::GameName::Cre},
                          {4, Core::GameName::Rem},
                          {-1, Core::GameName::Sdm},
                          {9, Core::GameName::Sdm}};
    int n = 0;
    for (const Case& c : cases) {
        StoredValues stored;
        if (c.stored)
            stored["game"] = *c.stored;
        Client& client = AddClient("player" + std::to_string(n++), stored);
        Core::Lobby& lobby = client.Lobby();
        const std::string shown = c.stored ? std::to_string(*c.stored) : "nothing";
        EXPECT_EQ(client.In([] { return Core::Lobby::Game(); }), c.game) << shown;
        const std::tuple<Platform::Toggle*, Platform::GameObject*, Core::GameName> games[] = {
            {lobby.ToggleOf(Core::GameName::Sdm), lobby.HeaderOf(Core::GameName::Sdm),
             Core::GameName::Sdm},
            {lobby.ToggleOf(Core::GameName::Tbl), lobby.HeaderOf(Core::GameName::Tbl),
             Core::GameName::Tbl},
            {lobby.ToggleOf(Core::GameName::Mau), lobby.HeaderOf(Core::GameName::Mau),
             Core::GameName::Mau},
            {lobby.ToggleOf(Core::GameName::Cre), lobby.HeaderOf(Core::GameName::Cre),
             Core::GameName::Cre},
            {lobby.ToggleOf(Core::GameName::Rem), lobby.HeaderOf(Core::GameName::Rem),
             Core::GameName::Rem}};
        // Goes through all five games, so it also proves that the other four toggles are off and
        // their headers hidden.
        for (auto [toggle, header, game] : games) {
            EXPECT_EQ(toggle->IsOn(), game == c.game) << shown;
            EXPECT_EQ(header->ActiveSelf(), game == c.game) << shown;
        }
        // The store is brought in line with the game in use: a stored 9 is replaced by the number
        // of Sdm, and a first start writes that number too.
        EXPECT_EQ(std::get<int>(client.Stored().at("game")), static_cast<int>(c.game)) << shown;
        // Creating a room takes the restored game.
        auto options = client.In([&] { return lobby.GetRoomOptions(); });
        ASSERT_TRUE(options.has_value()) << shown;
        EXPECT_EQ(options->properties.at("game"), Net::Value(static_cast<int>(c.game))) << shown;
    }
}

TEST_F(LobbyProfile, StoredChoicesAreShownAtStart) {
    // Players, speed, visibility and game all differ from what an untouched lobby starts with, so
    // a value that was not read would show up as the default.
    StoredValues stored{{"roomPlayers", 2}, {"speed", 1},
                        {"roomPublic", 1},  {"roomName", std::string("club")},
                        {"game", 1},        {"sound", 0}};
    Client& anna = AddClient("anna", stored);
    Core::Lobby& lobby = anna.Lobby();
    // The toggle has two meanings: on is four players, off is two.
    EXPECT_FALSE(lobby.FourPlayersToggle->IsOn());
    EXPECT_TRUE(lobby.TwoPlayersGo->ActiveSelf());
    EXPECT_TRUE(lobby.FastSpeedToggle->IsOn());
    EXPECT_TRUE(lobby.CreatePublicRoomToggle->IsOn());
    EXPECT_EQ(lobby.CreatePrivateRoomInputField->GetText(), "club");
    EXPECT_EQ(lobby.JoinRoomNameInputField->GetText(), "club");
    // The restored name alone must enable the button, without any typing.
    EXPECT_TRUE(lobby.JoinRoomButton2->Interactable());
    EXPECT_FALSE(lobby.SoundToggle->IsOn());
    EXPECT_EQ(lobby.SoundImage->GetSprite(), lobby.VolumeMuteSprite);
    anna.In([&] {
        EXPECT_EQ(Core::Lobby::Game(), Core::GameName::Tbl);
        EXPECT_EQ(Core::Lobby::Players(), 2);
        EXPECT_EQ(Core::Lobby::Speed(), 1);
        return 0;
    });
    EXPECT_TRUE(lobby.ToggleOf(Core::GameName::Tbl)->IsOn());
    EXPECT_FALSE(lobby.ToggleOf(Core::GameName::Sdm)->IsOn());
    EXPECT_EQ(lobby.VersionText->GetText(), "Version 2");
    // The label has to follow a change of language while the lobby is open, not just at the next
    // start.
    anna.In([] {
        Localization::Translate::Instance()->LoadLanguage(
            Localization::Translate::Language::Romanian);
        return 0;
    });
    EXPECT_EQ(lobby.VersionText->GetText(), "Versiunea 2");

    Click(anna, lobby.SoundToggle);
    EXPECT_EQ(std::get<int>(anna.Stored().at("sound")), 1);
    EXPECT_EQ(lobby.SoundImage->GetSprite(), lobby.VolumeUpSprite);
}

TEST_F(LobbyProfile, EscapeClosesTheTopPanelFirstAndOnlyThenAsksToStop) {
    Client& anna = AddClient("anna");
    Core::Lobby& lobby = anna.Lobby();
    int quits = 0;
    // Counts the requests to quit instead of ending the program, so the test can tell a cancelled
    // question from a confirmed one.
    anna.In([&] { return Core::Lobby::QuitRequested().Subscribe([&] { ++quits; }); });
    auto confirmShown = [&] {
        return anna.In([] {
            // The dialog may be null as long as no question has been asked, and that counts as not
            // shown.
            UI::ConfirmDialog* dialog = UI::DialogTemplates::ConfirmDialog();
            return dialog != nullptr && dialog->IsShown();
        });
    };

    // The help opens over the join dialog.
    Click(anna, lobby.JoinRoomButton);
    ASSERT_TRUE(lobby.JoinRoomDialog->ActiveSelf());
    anna.In([&] {
        lobby.ShowHelp();
        return 0;
    });
    Step();
    // One press may close one panel only: first the help, then the join dialog beneath it. The
    // third press finds nothing open and brings up the question.
    Key(anna, Platform::Key::Escape);
    EXPECT_FALSE(lobby.HelpDialog->ActiveSelf());
    EXPECT_TRUE(lobby.JoinRoomDialog->ActiveSelf());
    EXPECT_FALSE(confirmShown());
    Key(anna, Platform::Key::Escape);
    EXPECT_FALSE(lobby.JoinRoomDialog->ActiveSelf());
    EXPECT_FALSE(confirmShown());

    Key(anna, Platform::Key::Escape);
    ASSERT_TRUE(confirmShown());
    UI::ConfirmDialog* dialog = anna.In([] { return UI::DialogTemplates::ConfirmDialog(); });
    EXPECT_EQ(dialog->ContentText->GetText(), "Do you want to stop the game?");
    EXPECT_EQ(dialog->ConfirmText->GetText(), "STOP");
    // Escape on the question only cancels it.
    Key(anna, Platform::Key::Escape);
    EXPECT_FALSE(confirmShown());
    EXPECT_EQ(quits, 0);

    // The exit button asks the same question as Escape. The dialog pointer fetched earlier is used
    // again, so this relies on the same dialog object being shown.
    Click(anna, lobby.ExitButton);
    Click(anna, dialog->ConfirmButton.Get());
    // Exactly 1, as the question cancelled with Escape must not have counted.
    EXPECT_EQ(quits, 1);
}

TEST_F(LobbyProfile, HelpShowsTheSelectedGamesPanelOnTop) {
    Client& anna = AddClient("anna");
    Core::Lobby& lobby = anna.Lobby();
    Click(anna, lobby.ToggleOf(Core::GameName::Cre));
    Click(anna, lobby.HelpButton);
    ASSERT_TRUE(lobby.HelpDialog->ActiveSelf());
    // The last child is drawn over its siblings, so the panel of the chosen game must have the
    // highest index. Among five children that is 4.
    const Platform::GameObject* parent = lobby.HelpOf(Core::GameName::Cre)->Parent();
    EXPECT_EQ(lobby.HelpOf(Core::GameName::Cre)->GetSiblingIndex(),
              static_cast<int>(parent->ChildCount()) - 1);
}

// One run of the picker test. The key also selects the picker: "avatar" means the avatars,
// anything else the countries. start and chosen must differ, or an unchanged picture would pass as
// a new choice.
struct PickerCase {
    const char* stored;  // settings key
    const char* start;   // stored at the start
    const char* chosen;
};

class LobbyPickers : public Fixture, public ::testing::WithParamInterface<PickerCase> {};

// The picture opens its picker on the stored choice; a new choice closes the picker, shows and
// stores the picture, and is what the next seat claim carries.
TEST_P(LobbyPickers, ThePictureOpensItsPickerAndAChoiceIsShownStoredAndUsed) {
    const PickerCase c = GetParam();
    const bool avatar = std::string(c.stored) == "avatar";
    Client& anna = AddClient("anna", {{c.stored, std::string(c.start)}});
    App::LobbyScene& scene = anna.lobbyScene;
    // The cast gives both arms of the conditional the same pointer type, so one variable can serve
    // either picker.
    UI::PicturePicker* picker =
        avatar ? static_cast<UI::PicturePicker*>(scene.Pickers.Avatars) : scene.Pickers.Countries;
    Platform::Image* picture = avatar ? anna.Lobby().AvatarImage : anna.Lobby().CountryImage;

    Click(anna, avatar ? scene.AvatarButton : scene.CountryButton);
    ASSERT_TRUE(picker->IsShown());
    EXPECT_TRUE(picker->ToggleOf(c.start)->IsOn());
    Click(anna, picker->ToggleOf(c.chosen));
    // The click on a picture is the whole choice; no separate button confirms it.
    EXPECT_FALSE(picker->IsShown());
    ASSERT_NE(picture->GetSprite(), nullptr);
    EXPECT_EQ(picture->GetSprite()->name, c.chosen);
    EXPECT_EQ(StoredString(anna, c.stored), c.chosen);

    Click(anna, anna.Lobby().CreateOfflineRoomButton);
    ASSERT_TRUE(InRoom(anna));
    ASSERT_TRUE(RunUntil([&] { return anna.In([] { return Core::RoomTable::Me() != nullptr; }); }, 5));
    const int seat = anna.In([] { return Core::RoomTable::Me()->Seat; });
    // The property names carry the seat, so they can be formed only after the wait for Me above.
    const std::string key =
        avatar ? Core::Player::PropAvatar(seat) : Core::Player::PropCountry(seat);
    EXPECT_EQ(anna.CurrentRoom()->properties.at(key).AsString(), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Pictures, LobbyPickers,
                         ::testing::Values(PickerCase{"avatar", "avatar2", "avatar5"},
                                           PickerCase{"country", "si", "hr"}));

TEST_F(LobbyProfile, TheSettingsButtonOpensTheSettingsAndEscapeClosesThemFirst) {
    Client& anna = AddClient("anna");
    UI::SettingsDialog* settings = anna.lobbyScene.Settings.Dialog;
    Click(anna, anna.lobbyScene.SettingsButton);
    ASSERT_TRUE(settings->IsShown());
    // With no panel open the same key asks whether to stop the game, so the settings must use up
    // this press.
    Key(anna, Platform::Key::Escape);
    EXPECT_FALSE(settings->IsShown());
    EXPECT_FALSE(anna.In([] { return UI::DialogTemplates::ConfirmDialog()->IsShown(); }))
        << "the press closed the settings only";
}

}  // namespace
