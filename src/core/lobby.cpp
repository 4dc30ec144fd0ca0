/*
 * Runs the start screen: it turns the player's choices into stored settings and shared selections,
 * and opens, joins or returns to rooms through the room client. OnCreate connects the controls and
 * loads the stored choices; OnFirstFrame adds the pictures. A request shows the loading panel, and
 * the network callbacks then lead to the room screen or to an error text. After a lost connection
 * a delayed routine connects again, and arriving in the service's lobby leads back to the last
 * room if one is noted.
 */
#include "core/lobby.hpp"

#include <array>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <utility>

#include "core/game_props_registry.hpp"
#include "core/lobby_selections.hpp"
#include "core/player.hpp"
#include "core/room_return.hpp"
#include "core/room_table.hpp"
#include "core/screens.hpp"
#include "core/shared.hpp"
#include "core/sprites.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/utf8.hpp"
#include "extensions/list_extensions.hpp"
#include "games/game_definition.hpp"
#include "localization/text_case.hpp"
#include "localization/translate.hpp"
#include "net/room_client.hpp"
#include "services/analytics.hpp"
#include "ui/avatar_dialog.hpp"
#include "ui/country_dialog.hpp"
#include "ui/dialogs/confirm_dialog.hpp"
#include "ui/dialogs/dialog_templates.hpp"
#include "ui/dialogs/hide_object_on_escape.hpp"
#include "ui/dialogs/loading_panel.hpp"
#include "ui/rooms_dialog.hpp"
#include "utils/prefs_util.hpp"

namespace Core {

namespace {

using Localization::Translate;
using T = Translate::Translation;

// In seconds; Reconnect waits this long before its attempt.
constexpr double ReconnectDelay = 2.0;

// "Sevens", "Tablanet", ... for messages.
std::string_view DisplayName(GameName game) {
    if (game == GameName::All)
        return "All";
    const Games::GameDefinition* definition = Games::GameDefinition::Find(game);
    // A game without a definition still gets a text, because the messages also report values that
    // were not found.
    return definition ? definition->displayName : "unknown game";
}

// Parts of the screen may be unassigned, so the helpers here take null and do nothing.
void Show(Platform::GameObject* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

// Switches the whole object that carries the component, not the component alone.
void Show(Platform::Component* component, bool shown) {
    if (component != nullptr)
        component->Owner().SetActive(shown);
}

void SetUsable(Platform::Button* button, bool usable) {
    if (button != nullptr)
        button->SetInteractable(usable);
}

std::string TextOf(const Platform::InputField* field) {
    return field != nullptr ? field->GetText() : std::string();
}

// A version 4 identifier: the nickname must differ from every other client's, on any machine.
std::string NewUniqueId() {
    std::random_device device;
    // Two draws from the device fill the upper and the lower half of the 64-bit seed.
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::array<unsigned char, 16> bytes{};
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random());
    // The upper four bits become 4, the version: 0xab turns into 0x4b.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    // The upper two bits become 10, the variant: 0xff turns into 0xbf.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    std::string id;
    // Room for two digits and the closing zero that snprintf writes.
    char hex[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            id += '-';
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        id += hex;
    }
    return id;
}

// Kept in the current engine's statics and not in the component, so QuitRequested works without a
// Lobby.
struct LobbyEvents {
    Platform::Event<> quit;
};

}  // namespace

// Game, Players and Speed read the shared selections and not the controls, so a missing control
// does not matter to them.
GameName Lobby::Game() {
    return LobbySelections::Current().Game;
}
int Lobby::Players() {
    return LobbySelections::Current().RoomSize;
}
int Lobby::Speed() {
    return LobbySelections::Current().Speed;
}

Platform::Event<>& Lobby::QuitRequested() {
    return Platform::Engine::Current().Statics<LobbyEvents>().quit;
}

// Apart from the game toggles, a control with a stored value is subscribed first and set second,
// so a value that changes the control runs the same handler as a tap. The refreshing calls after
// that cover a control that is missing or already had the value.
void Lobby::OnCreate() {
    Instance();  // this component is the one instance, whatever the screen shows later
    // The event belongs to the dialog and not to this screen, so the id is kept for OnDestroyed to
    // unsubscribe.
    _roomChoice = UI::RoomsDialog::JoinRequested().Subscribe(
        [this](const std::string& name) { JoinRoom(name); });
    LobbySelections& selections = LobbySelections::Current();

    if (Net::RoomClient* client = Client()) {
        // Comes before Connect, so that what it restores on the client is there when the
        // connection is made.
        RoomReturn::Restore(*client, NewUniqueId());
        client->Connect(GameVersion);
    } else {
        Platform::Log::Error("The lobby has no room service client");
    }
    if (VersionText != nullptr)
        VersionText->SetText(Localization::Translate::Fill(
            Localization::Translate::Get(Localization::Translate::Translation::Version),
            GameVersion));

    if (UsernameInputField != nullptr) {
        // A limit of 0 counts as not set; one already given to the field is kept.
        if (UsernameInputField->CharacterLimit() == 0)
            UsernameInputField->SetCharacterLimit(NameCharacterLimit);
        UsernameInputField->OnValueChanged().Subscribe(
            [this](const std::string& name) { OnUsernameChanged(name); });
        // A first start gets a random name, which OnUsernameChanged stores once the field reports
        // it.
        const std::string stored = Platform::Prefs::HasKey(PrefsPlayerName)
                                       ? Platform::Prefs::GetString(PrefsPlayerName)
                                       : Player::GetRandomName();
        UsernameInputField->SetText(stored);
        // An unchanged field raised nothing; the room still takes its text.
        if (!UsernameInputField->GetText().empty())
            selections.UserName = UsernameInputField->GetText();
        else
            OnUsernameChanged("");
    }

    if (CreatePublicRoomToggle != nullptr) {
        CreatePublicRoomToggle->OnValueChanged().Subscribe(
            [this](bool on) { OnCreateRoomPublicToggleChanged(on); });
        CreatePublicRoomToggle->SetIsOn(Utils::PrefsUtil::GetBoolean(PrefsRoomPublic, false));
    }

    if (CreateRoomButton != nullptr)
        CreateRoomButton->OnClick().Subscribe([this] { OnCreateRoomClicked(); });
    // One setting fills both fields, and both end-of-edit handlers write it, so the name last used
    // for creating is also offered for joining, and the other way round.
    const std::string roomName = Platform::Prefs::GetString(PrefsRoomName);
    if (CreatePrivateRoomInputField != nullptr) {
        CreatePrivateRoomInputField->OnValueChanged().Subscribe(
            [this](const std::string& name) { OnCreatePrivateRoomInputFieldChanged(name); });
        CreatePrivateRoomInputField->OnEndEdit().Subscribe(
            [this](const std::string& name) { OnCreatePrivateRoomInputFieldEndEdit(name); });
        CreatePrivateRoomInputField->SetText(roomName);
    }
    if (JoinRoomNameInputField != nullptr) {
        JoinRoomNameInputField->OnValueChanged().Subscribe(
            [this](const std::string& name) { OnJoinRoomInputFieldChanged(name); });
        JoinRoomNameInputField->OnEndEdit().Subscribe(
            [this](const std::string& name) { OnJoinRoomInputFieldEndEdit(name); });
        JoinRoomNameInputField->SetText(roomName);
    }
    if (JoinRoomButton != nullptr)
        JoinRoomButton->OnClick().Subscribe([this] { OnJoinRoomClicked(); });
    // A toggle or field set to the value it already had reports no change, so the dialog is
    // brought into line here.
    RefreshCreateRoomDialog();
    SetUsable(JoinRoomButton2, !TextOf(JoinRoomNameInputField).empty());

    if (FourPlayersToggle != nullptr)
        FourPlayersToggle->OnValueChanged().Subscribe(
            [this](bool on) { OnFourPlayersToggleChanged(on); });
    const int players = Platform::Prefs::GetInt(PrefsPlayers, 4);
    if (players != 2 && players != 4)
        Platform::Log::Warning("Stored room size " + std::to_string(players) + " is not 2 or 4");
    // Anything but 2 becomes 4: a stored 3 gives the warning above and a room for four.
    selections.RoomSize = players == 2 ? 2 : 4;
    // The selection is already set, so a handler that runs because of this writes back the same
    // value.
    if (FourPlayersToggle != nullptr)
        FourPlayersToggle->SetIsOn(selections.RoomSize == 4);
    ShowPlayersChoice();

    if (FastSpeedToggle != nullptr)
        FastSpeedToggle->OnValueChanged().Subscribe(
            [this](bool on) { FastSpeedToggleChanged(on); });
    // Any stored value but 0 means fast, so Speed is either 0 or 1.
    selections.Speed = Platform::Prefs::GetInt(PrefsSpeed, 0) != 0 ? 1 : 0;
    if (FastSpeedToggle != nullptr)
        FastSpeedToggle->SetIsOn(selections.Speed != 0);
    ShowSpeedChoice();

    Shared* shared = Shared::Instance();
    // Without a Shared object the sound counts as on.
    const bool hasSound = shared == nullptr || shared->HasSound();
    if (SoundToggle != nullptr) {
        SoundToggle->OnValueChanged().Subscribe([this](bool on) { OnSoundToggleChanged(on); });
        SoundToggle->SetIsOn(hasSound);
    }
    ShowSoundChoice(hasSound);

    if (HelpButton != nullptr)
        HelpButton->OnClick().Subscribe([this] { ShowHelp(); });
    if (ExitButton != nullptr)
        ExitButton->OnClick().Subscribe([this] { OnExit(); });
    if (JoinRandomRoomButton != nullptr)
        JoinRandomRoomButton->OnClick().Subscribe([this] { JoinRandomRoom(); });
    if (CreateRoomButton2 != nullptr)
        CreateRoomButton2->OnClick().Subscribe([this] { CreateRoom(); });
    if (JoinRoomButton2 != nullptr)
        JoinRoomButton2->OnClick().Subscribe([this] { JoinRoom(); });
    if (CreateOfflineRoomButton != nullptr)
        CreateOfflineRoomButton->OnClick().Subscribe([this] { CreateOfflineRoom(); });

    for (const GameChoice& choice : GameChoices) {
        if (choice.toggle == nullptr)
            continue;
        // The game is copied into each handler. Only switching on counts, because the toggle that
        // loses its mark reports a change too.
        choice.toggle->OnValueChanged().Subscribe([this, game = choice.game](bool on) {
            if (on)
                SetGame(game);
        });
    }

    // The last game chosen; on first, so that a group keeping one toggle on lets the others go.
    const GameName game = StoredGame();
    for (const GameChoice& choice : GameChoices) {
        if (choice.toggle != nullptr && choice.game == game)
            choice.toggle->SetIsOnWithoutNotify(true);
    }
    for (const GameChoice& choice : GameChoices) {
        if (choice.toggle != nullptr && choice.game != game)
            choice.toggle->SetIsOnWithoutNotify(false);
    }
    // The toggles were set without notice, so the choice takes effect here, once, whatever state
    // they started in.
    SetGame(game);
}

GameName Lobby::StoredGame() {
    // The list needs at least one entry, as front() on an empty one is undefined.
    const GameName first = Games::GameDefinition::All().front().name;
    if (!Platform::Prefs::HasKey(PrefsGame))
        return first;
    const int value = Platform::Prefs::GetInt(PrefsGame, static_cast<int>(first));
    // The cast alone accepts any number; this lookup is what turns away a stored 99 and leads to
    // the first game.
    if (Games::GameDefinition::Find(static_cast<GameName>(value)) == nullptr) {
        Platform::Log::Warning("Stored game " + std::to_string(value) + " is none of the games; " +
                               std::string(DisplayName(first)) + " instead");
        return first;
    }
    return static_cast<GameName>(value);
}

namespace {

void WarnUnknownPicture(const char* key, const std::string& stored, const std::string& instead) {
    Platform::Log::Warning(std::string("the \"") + key + "\" setting names no picture: \"" +
                           stored + "\"; using \"" + instead + "\"");
}

}  // namespace

// Turns the stored avatar and country names into pictures for the boxes, the selections and the
// pickers. Without Sprites both pictures stay null and the selections get empty names, but a
// missing country setting is still filled in.
void Lobby::OnFirstFrame() {
    Sprites* sprites = Sprites::Instance();
    LobbySelections& selections = LobbySelections::Current();

    // A stored name that no picture has (a hand-edited file, a picture set of another version)
    // gets the first start's default, stored in its place, rather than a blank box.
    const bool avatarStored = Platform::Prefs::HasKey(PrefsAvatar);
    const std::string storedAvatar = avatarStored ? Platform::Prefs::GetString(PrefsAvatar) : "";
    _avatar = sprites ? sprites->GetAvatar(storedAvatar) : nullptr;
    if (_avatar == nullptr && sprites != nullptr && !sprites->Avatars.empty()) {
        _avatar = Extensions::ListExtensions::RandomOne(sprites->Avatars);
        if (_avatar) {
            // A first start takes the random picture too, so the warning is kept for a name that
            // was really stored.
            if (avatarStored)
                WarnUnknownPicture(PrefsAvatar, storedAvatar, _avatar->name);
            Platform::Prefs::SetString(PrefsAvatar, _avatar->name);
        }
    }
    if (AvatarImage != nullptr)
        AvatarImage->SetSprite(_avatar);
    selections.AvatarName = _avatar ? _avatar->name : std::string();

    const bool countryStored = Platform::Prefs::HasKey(PrefsCountry);
    const std::string storedCountry =
        countryStored ? Platform::Prefs::GetString(PrefsCountry) : DefaultCountry;
    _country = sprites ? sprites->GetCountry(storedCountry) : nullptr;
    // A first start stores the default whether or not a picture exists for it. A stored country is
    // replaced only if the default has a picture; otherwise the setting stays as it is.
    if (!countryStored) {
        Platform::Prefs::SetString(PrefsCountry, storedCountry);
    } else if (_country == nullptr && sprites != nullptr && sprites->GetCountry(DefaultCountry)) {
        _country = sprites->GetCountry(DefaultCountry);
        WarnUnknownPicture(PrefsCountry, storedCountry, DefaultCountry);
        Platform::Prefs::SetString(PrefsCountry, DefaultCountry);
    }
    if (CountryImage != nullptr)
        CountryImage->SetSprite(_country);
    selections.CountryName = _country ? _country->name : std::string();
    // Writes both settings at once.
    Platform::Prefs::Save();

    // The pickers open on the stored choices and report new ones here.
    UI::AvatarDialog::SetSelected(_avatar);
    UI::CountryDialog::SetSelected(_country);
    // An id of 0 means not subscribed, so a second run would not add the handler twice.
    if (_avatarChoice == 0)
        _avatarChoice = UI::AvatarDialog::OnSelected().Subscribe(
            [this](const Platform::SpriteRef& avatar) { SetAvatar(avatar); });
    if (_countryChoice == 0)
        _countryChoice = UI::CountryDialog::OnSelected().Subscribe(
            [this](const Platform::SpriteRef& country) { SetCountry(country); });
}

// The handlers hold a pointer to this lobby and hang on events that do not belong to it. Left
// subscribed, they would call a destroyed object at the next choice in a dialog.
void Lobby::OnDestroyed() {
    Utils::SingletonNetComponent<Lobby>::OnDestroyed();
    // Still 0 if the lobby goes before its first frame; _roomChoice needs no such test, since
    // OnCreate sets it.
    if (_avatarChoice != 0)
        UI::AvatarDialog::OnSelected().Unsubscribe(_avatarChoice);
    if (_countryChoice != 0)
        UI::CountryDialog::OnSelected().Unsubscribe(_countryChoice);
    _avatarChoice = _countryChoice = 0;
    UI::RoomsDialog::JoinRequested().Unsubscribe(_roomChoice);
}

// No picture empties the box and the selection but leaves the stored name, so the next start comes
// back to the last real choice.
void Lobby::SetAvatar(const Platform::SpriteRef& avatar) {
    _avatar = avatar;
    if (AvatarImage != nullptr)
        AvatarImage->SetSprite(avatar);
    LobbySelections::Current().AvatarName = avatar ? avatar->name : std::string();
    if (avatar) {
        Platform::Prefs::SetString(PrefsAvatar, avatar->name);
        Platform::Prefs::Save();
    }
}

// Keeps the rule of SetAvatar: without a picture the selection is emptied and the setting stays.
void Lobby::SetCountry(const Platform::SpriteRef& country) {
    _country = country;
    if (CountryImage != nullptr)
        CountryImage->SetSprite(country);
    LobbySelections::Current().CountryName = country ? country->name : std::string();
    if (country) {
        Platform::Prefs::SetString(PrefsCountry, country->name);
        Platform::Prefs::Save();
    }
}

// Runs each time the screen is shown, so it catches up with what happened elsewhere: the sound may
// have been switched, an offline game has to give way to the online service, and a lost connection
// has to be restored.
void Lobby::OnActivate() {
    Net::CallbackComponent::OnActivate();
    if (Shared* shared = Shared::Instance()) {
        // If this moves the toggle, OnSoundToggleChanged hands Shared the value it already has.
        if (SoundToggle != nullptr)
            SoundToggle->SetIsOn(shared->HasSound());
        ShowSoundChoice(shared->HasSound());
    }
    Net::RoomClient* client = Client();
    if (client != nullptr && client->IsOffline()) {
        // Back from an offline game.
        client->Disconnect();
        // The order matters: the offline room is left while the mode is still on, and Connect
        // comes after it is off so that it reaches the online service.
        client->SetOfflineMode(false);
        client->Connect(GameVersion);
    } else if (client != nullptr && _activatedBefore && !client->IsConnected()) {
        // The room screen gave way because the connection was lost; the lobby did not hear it.
        Show(DisconnectedNotification, true);
        StartReconnecting();
    }
    // Still false the first time, when a client without a connection has not lost one but is only
    // starting.
    _activatedBefore = true;
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogScreen("Lobby");
}

void Lobby::OnFrame() {
    // Escape goes through the button's own press, so both ways of leaving end in the same
    // question.
    if (UI::HideObjectOnEscape::ClaimEscape(nullptr) && ExitButton != nullptr)
        ExitButton->Press();
}

void Lobby::OnExit() {
    UI::ConfirmDialog* dialog = UI::DialogTemplates::ConfirmDialog();
    if (dialog == nullptr)
        return;
    // Confirming only emits QuitRequested; ending the program is up to those who subscribed.
    dialog->SetContent(Translate::Get(T::ExitExplanation))
        .SetConfirmText(Localization::TextCase::ToUpper(Translate::Get(T::Exit)))
        .SetConfirmCb([] { QuitRequested().Emit(); })
        .SetCancelCb({})
        .Show();
}

void Lobby::SetGame(GameName game) {
    const int value = static_cast<int>(game);
    // Checked before anything changes, so a value without a definition throws with the setting,
    // the selection and the header as they were.
    if (game != GameName::All && Games::GameDefinition::Find(game) == nullptr)
        throw std::out_of_range("\"game\" out of range: " + std::to_string(value));
    Platform::Prefs::SetInt(PrefsGame, value);
    LobbySelections::Current().Game = game;
    ShowHeader(game);
    // All has a header of its own, but no rooms to make and no help page.
    if (game == GameName::All)
        return;
    // The choice stands all the same: JoinRandomRoom needs only the game's number, while
    // GetRoomOptions will return nothing for it.
    if (!GamePropsRegistry::Has(game))
        Platform::Log::Warning(std::string(DisplayName(game)) +
                               " is not built in: its rooms cannot be created here");
    // The last sibling is drawn on top, so ShowHelp opens on the page of the chosen game.
    if (Platform::GameObject* help = HelpOf(game))
        help->SetAsLastSibling();
}

// The result points into GameChoices and holds only while that list is unchanged. A game without
// an entry gives null, which the lookups below pass on.
const Lobby::GameChoice* Lobby::ChoiceOf(GameName game) const {
    for (const GameChoice& choice : GameChoices)
        if (choice.game == game)
            return &choice;
    return nullptr;
}

Platform::Toggle* Lobby::ToggleOf(GameName game) const {
    const GameChoice* choice = ChoiceOf(game);
    return choice != nullptr ? choice->toggle : nullptr;
}

Platform::GameObject* Lobby::HeaderOf(GameName game) const {
    // The header for All is a member of its own, as it does not come from GameChoices.
    if (game == GameName::All)
        return AllHeader;
    const GameChoice* choice = ChoiceOf(game);
    return choice != nullptr ? choice->header : nullptr;
}

Platform::GameObject* Lobby::HelpOf(GameName game) const {
    const GameChoice* choice = ChoiceOf(game);
    return choice != nullptr ? choice->help : nullptr;
}

// One header at a time: the chosen game's.
void Lobby::ShowHeader(GameName game) {
    Show(AllHeader, game == GameName::All);
    for (const GameChoice& choice : GameChoices)
        Show(choice.header, choice.game == game);
}

void Lobby::ShowHelp() {
    Show(HelpDialog, true);
}

void Lobby::ShowPlayersChoice() {
    // One of the two markers shows at a time; any size but 4 shows the one for two players.
    const bool four = Players() == 4;
    Show(FourPlayersGo, four);
    Show(TwoPlayersGo, !four);
}

void Lobby::ShowSpeedChoice() {
    const bool fast = Speed() != 0;
    Show(SpeedFastGo, fast);
    Show(SpeedNormalGo, !fast);
}

void Lobby::ShowSoundChoice(bool hasSound) {
    if (SoundImage != nullptr)
        SoundImage->SetSprite(hasSound ? VolumeUpSprite : VolumeMuteSprite);
}

void Lobby::FastSpeedToggleChanged(bool fastSpeed) {
    // Set first, because ShowSpeedChoice and the stored value below both read it back through
    // Speed().
    LobbySelections::Current().Speed = fastSpeed ? 1 : 0;
    ShowSpeedChoice();
    Platform::Prefs::SetInt(PrefsSpeed, Speed());
    Platform::Prefs::Save();
}

void Lobby::OnFourPlayersToggleChanged(bool fourPlayers) {
    // As with the speed, the selection leads: Players() returns this size to the two uses below.
    LobbySelections::Current().RoomSize = fourPlayers ? 4 : 2;
    ShowPlayersChoice();
    Platform::Prefs::SetInt(PrefsPlayers, Players());
    Platform::Prefs::Save();
}

void Lobby::OnSoundToggleChanged(bool hasSound) {
    ShowSoundChoice(hasSound);
    // Shared keeps the choice, and OnActivate reads it back from there.
    if (Shared* shared = Shared::Instance())
        shared->SetHasSound(hasSound);
}

void Lobby::OnUsernameChanged(const std::string& username) {
    if (username.empty()) {
        // Refilled at once; the field calls this again with the new name.
        if (UsernameInputField != nullptr)
            UsernameInputField->SetText(Player::GetRandomName());
        return;
    }
    // The selection takes the whole name; only the stored copy is cut to StoredNameLength.
    LobbySelections::Current().UserName = username;
    Platform::Prefs::SetString(PrefsPlayerName,
                               Platform::Utf8::Truncate(username, StoredNameLength));
    Platform::Prefs::Save();
}

// Fits the dialog to the toggle. A public room needs no name, so the field hides and the button
// works; a private one needs some text first. A missing toggle counts as private.
void Lobby::RefreshCreateRoomDialog() {
    const bool isPublic = CreatePublicRoomToggle != nullptr && CreatePublicRoomToggle->IsOn();
    Show(CreatePrivateRoomInputField, !isPublic);
    SetUsable(CreateRoomButton2, isPublic || !TextOf(CreatePrivateRoomInputField).empty());
}

void Lobby::OnCreateRoomClicked() {
    Show(CreateRoomErrText, false);
    Show(CreateRoomDialog, true);
    // Asked after the dialog is shown. For a public room the field is hidden and must not take the
    // focus.
    if (CreatePrivateRoomInputField != nullptr && CreatePrivateRoomInputField->GetText().empty() &&
        CreatePrivateRoomInputField->Owner().ActiveInHierarchy())
        CreatePrivateRoomInputField->Focus();
}

void Lobby::OnCreateRoomPublicToggleChanged(bool publicRoom) {
    Utils::PrefsUtil::SetBoolean(PrefsRoomPublic, publicRoom);
    Platform::Prefs::Save();
    // An error from the last attempt says nothing about the new choice.
    Show(CreateRoomErrText, false);
    RefreshCreateRoomDialog();
}

void Lobby::OnCreatePrivateRoomInputFieldChanged(const std::string& roomName) {
    // The name decides only for a private room; for a public one the button stays usable whatever
    // the hidden field holds.
    if (CreatePublicRoomToggle == nullptr || !CreatePublicRoomToggle->IsOn())
        SetUsable(CreateRoomButton2, !roomName.empty());
}

void Lobby::OnCreatePrivateRoomInputFieldEndEdit(const std::string& roomName) {
    Show(CreateRoomErrText, false);
    Platform::Prefs::SetString(PrefsRoomName, roomName);
    Platform::Prefs::Save();
}

void Lobby::OnJoinRoomClicked() {
    Show(JoinRoomErrText, false);
    Show(JoinRoomDialog, true);
    if (JoinRoomNameInputField != nullptr && JoinRoomNameInputField->GetText().empty())
        JoinRoomNameInputField->Focus();
}

void Lobby::OnJoinRoomInputFieldChanged(const std::string& roomName) {
    SetUsable(JoinRoomButton2, !roomName.empty());
}

void Lobby::OnJoinRoomInputFieldEndEdit(const std::string& roomName) {
    Show(JoinRoomErrText, false);
    Platform::Prefs::SetString(PrefsRoomName, roomName);
    Platform::Prefs::Save();
}

// Builds the part that online and offline rooms share, or nothing when the game has no registered
// properties, in which case the caller must give up. For two players the lobby sees six
// properties: two countries, the game, the speed and two seat ids.
std::optional<Net::RoomOptions> Lobby::GetRoomOptions() const {
    const GameName game = Game();
    const GamePropsRegistry::Getter* gameProps = GamePropsRegistry::Find(game);
    if (gameProps == nullptr) {
        Platform::Log::Error("No room can be made for " + std::string(DisplayName(game)) +
                             ": the game is not built in");
        return std::nullopt;
    }
    const int players = Players();
    Net::RoomOptions options;
    // The cast fixes the type of the value; JoinRandomRoom sends the same std::int32_t to be
    // compared with it.
    options.properties[RoomTable::PropGame] = static_cast<std::int32_t>(game);
    options.properties[RoomTable::PropSpeed] = Speed();
    for (int seat = 0; seat < players; ++seat)
        options.lobbyProperties.push_back(Player::PropCountry(seat));
    options.lobbyProperties.push_back(RoomTable::PropGame);
    options.lobbyProperties.push_back(RoomTable::PropSpeed);
    // The seat holders too, so that the room list counts bots as taken seats.
    for (int seat = 0; seat < players; ++seat)
        options.lobbyProperties.push_back(Player::PropId(seat));
    // The getter is called for each new room. Its values come after the game and the speed, so a
    // game's own value for the same key wins; the seats emptied below win over it in turn.
    for (auto& [key, value] : (*gameProps)())
        options.properties[key] = value;
    // Every seat free.
    for (int seat = 0; seat < players; ++seat)
        options.properties[Player::PropId(seat)] = Net::Value();
    options.maxPlayers = players;
    // CreateRoom changes this for a private room; offline rooms and those opened after a failed
    // random join keep it.
    options.visible = true;
    return options;
}

std::optional<Net::RoomOptions> Lobby::GetOnlineRoomOptions() const {
    std::optional<Net::RoomOptions> options = GetRoomOptions();
    const Games::GameDefinition* game = Games::GameDefinition::Find(Game());
    // Only games marked servedOnline add the authority request, with their code and the chosen
    // speed. Offline rooms take GetRoomOptions directly and go without it.
    if (options && game != nullptr && game->servedOnline)
        options->authority = Net::Messages::AuthorityRequest{std::string(game->code), Speed()};
    return options;
}

// Shown before a request goes out. It is hidden again by the room callbacks, or at once by the
// caller when the client turns the request down.
void Lobby::ShowLoading() {
    if (UI::LoadingPanel* loading = UI::DialogTemplates::LoadingPanel())
        loading->Show(Translate::Get(T::Loading));
}

void Lobby::HideLoading() {
    if (UI::LoadingPanel* loading = UI::DialogTemplates::LoadingPanel())
        loading->Hide();
}

void Lobby::CreateRoom() {
    const bool isPublic = CreatePublicRoomToggle != nullptr && CreatePublicRoomToggle->IsOn();
    CreateRoom(isPublic, TextOf(CreatePrivateRoomInputField));
}

void Lobby::CreateRoom(bool isPublic, const std::string& roomName) {
    std::optional<Net::RoomOptions> options = GetOnlineRoomOptions();
    Net::RoomClient* client = Client();
    if (!options || client == nullptr)
        return;
    options->visible = isPublic;
    ShowLoading();
    // A public room goes without a name, even if the hidden field still holds one.
    const std::optional<std::string> name =
        isPublic ? std::nullopt : std::optional<std::string>(roomName);
    // False is the client's own immediate refusal; a refusal that comes later arrives in
    // OnCreateRoomFailed.
    if (!client->CreateRoom(name, *options)) {
        Platform::Log::Warning("Creating a room is not possible now (not connected)");
        HideLoading();
    }
}

void Lobby::JoinRoom() {
    JoinRoom(TextOf(JoinRoomNameInputField), TextOf(JoinRoomCodeInputField));
}

// Joins by name meet here: the button, the room list and the return to the last room in
// OnLobbyJoined.
void Lobby::JoinRoom(const std::string& roomName, const std::string& code) {
    Net::RoomClient* client = Client();
    if (client == nullptr)
        return;
    ShowLoading();
    if (!client->JoinRoom(roomName, code)) {
        Platform::Log::Warning("Joining a room is not possible now (not connected)");
        HideLoading();
    }
}

void Lobby::JoinRandomRoom() {
    Net::RoomClient* client = Client();
    if (client == nullptr)
        return;
    ShowLoading();
    // Game and speed have to match the properties that GetRoomOptions gave the room; the number of
    // players is passed separately. If no room fits, OnJoinRandomFailed opens one.
    const Net::PropertySet expected{{RoomTable::PropGame, static_cast<std::int32_t>(Game())},
                                    {RoomTable::PropSpeed, Speed()}};
    if (!client->JoinRandomRoom(expected, Players())) {
        Platform::Log::Warning("Joining a room is not possible now (not connected)");
        HideLoading();
    }
}

void Lobby::OnJoinRandomFailed(Net::ErrorCode /*code*/, const std::string& /*message*/) {
    // The first player to look opens the room the next ones find.
    std::optional<Net::RoomOptions> options = GetOnlineRoomOptions();
    Net::RoomClient* client = Client();
    // The loading panel from JoinRandomRoom stays up while the new room is made, and goes here
    // only if that cannot start. The room has no name and stays visible, so the next random search
    // can find it.
    if (!options || client == nullptr || !client->CreateRoom(std::nullopt, *options))
        HideLoading();
}

void Lobby::CreateOfflineRoom() {
    std::optional<Net::RoomOptions> options = GetRoomOptions();
    Net::RoomClient* client = Client();
    if (!options || client == nullptr)
        return;
    if (client->IsConnected())
        client->Disconnect();
    // Set before the disconnection is reported, so OnDisconnected finds the client offline and
    // starts no reconnecting.
    client->SetOfflineMode(true);
    ShowLoading();
    // The online side reports its disconnection on the next frame; the room waits for it, so
    // that the room screen does not take it for the loss of the offline room.
    StopRoutine(_reconnect);
    StartRoutine(OpenOfflineRoom(std::move(*options)));
}

// Takes the options by value: the caller has returned by the time the routine goes on, and a
// reference to its options would be left hanging.
Platform::Routine Lobby::OpenOfflineRoom(Net::RoomOptions options) {
    co_await Platform::Wait::NextFrame();
    // Fetched again after the wait, as the client may have gone or left offline mode in that
    // frame.
    Net::RoomClient* client = Client();
    if (client == nullptr || !client->IsOffline() || !client->CreateRoom(std::nullopt, options))
        HideLoading();
}

void Lobby::OnRoomCreated() {
    Show(CreateRoomDialog, false);
}

void Lobby::OnCreateRoomFailed(Net::ErrorCode /*code*/, const std::string& /*message*/) {
    if (CreateRoomErrText != nullptr) {
        CreateRoomErrText->SetText(Translate::Get(T::ErrRoomNameTaken));
        Show(CreateRoomErrText, true);
    }
    HideLoading();
}

void Lobby::OnJoinRoomFailed(Net::ErrorCode code, const std::string& /*message*/) {
    // Read and cleared in one step, so that only the failure of the automatic return stays silent.
    // The next join that the player asks for shows its error again.
    if (std::exchange(_returning, false)) {
        // The room the player was in is gone: back to the lobby, with nothing to say.
        LobbySelections::Current().Returning = false;
        // Otherwise each later arrival in the lobby would try the same lost room again.
        RoomReturn::Forget();
        HideLoading();
        return;
    }
    if (JoinRoomErrText != nullptr) {
        std::string text;
        if (code == Net::ErrorCode::NoSuchRoom)
            text = Translate::Get(T::ErrRoomDoesntExist);
        else if (code == Net::ErrorCode::RoomFull)
            text = Translate::Get(T::ErrRoomFull);
        JoinRoomErrText->SetText(text);
        Show(JoinRoomErrText, true);
    }
    HideLoading();
}

void Lobby::OnRoomJoined() {
    // The return, if this was one, has succeeded; a later failure belongs to a join of the
    // player's own.
    _returning = false;
    Net::RoomClient* client = Client();
    // An offline room is not noted for a return, as OnActivate ends it when the lobby shows again.
    if (client != nullptr && !client->IsOffline() && client->CurrentRoom() != nullptr)
        RoomReturn::Entered(client->CurrentRoom()->name, client->CurrentRoom()->joinCode);
    HideLoading();
    // Closed before the switch, so that the dialog is not still open when the player comes back
    // from the room.
    Show(JoinRoomDialog, false);
    if (Screens* screens = Screens::Instance())
        screens->SwitchToRoom();
}

void Lobby::OnLobbyJoined() {
    Show(DisconnectedNotification, false);
    Net::RoomClient* client = Client();
    if (client == nullptr)
        return;
    RoomReturn::KeepToken(*client);
    // Still in a room when the program stopped or the connection was lost: go back to it.
    const std::string room = RoomReturn::LastRoom();
    // A hidden lobby does not pull the player into a room, and a client already in one stays
    // there.
    if (!room.empty() && IsActiveAndEnabled() && client->CurrentRoom() == nullptr) {
        // Set before the request, so that OnJoinRoomFailed can tell this attempt from one the
        // player made.
        _returning = true;
        LobbySelections::Current().Returning = true;
        JoinRoom(room, RoomReturn::LastRoomCode());
    }
}

void Lobby::OnDisconnected(const std::string& /*reason*/) {
    Show(DisconnectedNotification, true);
    Net::RoomClient* client = Client();
    if (client != nullptr && !client->IsOffline())
        StartReconnecting();
}

void Lobby::StartReconnecting() {
    // Each disconnection starts the wait afresh.
    StopRoutine(_reconnect);
    // A hidden lobby starts no wait; OnActivate does so when the screen comes back and the
    // connection is still missing.
    if (IsActiveAndEnabled())
        _reconnect = StartRoutine(Reconnect());
}

// Makes one attempt for each run; the next disconnection reported to OnDisconnected starts
// another.
Platform::Routine Lobby::Reconnect() {
    co_await Platform::Wait::Seconds(ReconnectDelay);
    Net::RoomClient* client = Client();
    // Tested after the wait, during which the player may have begun an offline game that Connect
    // must not disturb.
    if (client != nullptr && !client->IsOffline())
        client->Connect(GameVersion);
}

}  // namespace Core
