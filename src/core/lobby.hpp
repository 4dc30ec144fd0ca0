#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/game_name.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "engine/ui/sprite.hpp"
#include "net/room_options.hpp"
#include "utils/singleton_net_component.hpp"

namespace Platform {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
class Toggle;
}  // namespace Platform

namespace Core {

// The first screen: connects to the room service, keeps the player's name, avatar and country,
// and the choice of game, room size and pace; creates, joins and finds rooms, or opens an
// offline room against computer players. The selections are per client and read by the room
// list and the room (Game, Players, Speed; the profile lives in LobbySelections).
//
// The scene sets the references below and then activates the object.
class Lobby : public Utils::SingletonNetComponent<Lobby>, public Platform::FrameHandler {
  public:
    static constexpr const char* GameVersion = "2";
    static constexpr std::size_t StoredNameLength = 20;
    // What the name field takes. More than is stored (a longer name is still used whole in the
    // next room), but bounded: the room service refuses a seat claim with an oversized name.
    static constexpr int NameCharacterLimit = 40;

    static constexpr const char* PrefsPlayerName = "playerName";
    static constexpr const char* PrefsRoomName = "roomName";
    static constexpr const char* PrefsRoomPublic = "roomPublic";
    static constexpr const char* PrefsPlayers = "roomPlayers";
    static constexpr const char* PrefsSpeed = "speed";
    static constexpr const char* PrefsGame = "game";
    static constexpr const char* PrefsAvatar = "avatar";
    static constexpr const char* PrefsCountry = "country";
    static constexpr const char* DefaultCountry = "Iceland";

    Platform::Text* VersionText = nullptr;
    Platform::Button* ExitButton = nullptr;
    Platform::Toggle* SoundToggle = nullptr;
    Platform::Image* SoundImage = nullptr;
    Platform::SpriteRef VolumeUpSprite;
    Platform::SpriteRef VolumeMuteSprite;
    Platform::Button* HelpButton = nullptr;
    Platform::GameObject* HelpDialog = nullptr;
    Platform::Toggle* FourPlayersToggle = nullptr;
    Platform::GameObject* TwoPlayersGo = nullptr;
    Platform::GameObject* FourPlayersGo = nullptr;
    Platform::Toggle* FastSpeedToggle = nullptr;
    Platform::GameObject* SpeedNormalGo = nullptr;
    Platform::GameObject* SpeedFastGo = nullptr;
    Platform::InputField* UsernameInputField = nullptr;
    Platform::Image* AvatarImage = nullptr;
    Platform::Image* CountryImage = nullptr;
    Platform::Button* CreateOfflineRoomButton = nullptr;
    Platform::GameObject* DisconnectedNotification = nullptr;
    Platform::Button* JoinRandomRoomButton = nullptr;
    Platform::Button* JoinRoomButton = nullptr;   // opens the join dialog
    Platform::Button* JoinRoomButton2 = nullptr;  // joins
    Platform::GameObject* JoinRoomDialog = nullptr;
    Platform::InputField* JoinRoomNameInputField = nullptr;
    Platform::InputField* JoinRoomCodeInputField = nullptr;  // empty for a room without one
    Platform::Text* JoinRoomErrText = nullptr;
    Platform::Button* CreateRoomButton = nullptr;   // opens the create dialog
    Platform::Button* CreateRoomButton2 = nullptr;  // creates
    Platform::GameObject* CreateRoomDialog = nullptr;
    Platform::Toggle* CreatePublicRoomToggle = nullptr;
    Platform::InputField* CreatePrivateRoomInputField = nullptr;
    Platform::Text* CreateRoomErrText = nullptr;
    Platform::GameObject* AllHeader = nullptr;
    // Each game's toggle, header and help panel, in the table of games' order.
    struct GameChoice {
        GameName game = GameName::All;
        Platform::Toggle* toggle = nullptr;
        Platform::GameObject* header = nullptr;
        Platform::GameObject* help = nullptr;
    };
    std::vector<GameChoice> GameChoices;
    // A game's controls, or null; HeaderOf(All) is AllHeader.
    Platform::Toggle* ToggleOf(GameName game) const;
    Platform::GameObject* HeaderOf(GameName game) const;
    Platform::GameObject* HelpOf(GameName game) const;

    // This client's selections.
    static GameName Game();
    static int Players();
    static int Speed();

    // Selects a game; a value that is neither All nor a game of the table of games throws
    // std::out_of_range ("game" out of range).
    void SetGame(GameName game);
    // The options of a room created from the lobby, or nothing (logged) when the selected game
    // is not built in. Besides the countries, "game" and "speed", the room list can read the
    // seat holders (player{s}-ID), so that it counts the seats bots hold.
    std::optional<Net::RoomOptions> GetRoomOptions() const;
    // The same for a room online: the server runs the game where this build's table can play
    // such a room.
    std::optional<Net::RoomOptions> GetOnlineRoomOptions() const;

    void CreateRoom();
    void CreateRoom(bool isPublic, const std::string& roomName);
    void JoinRoom();
    // `code`: the private room's join code, empty for a room without one.
    void JoinRoom(const std::string& roomName, const std::string& code = {});
    void JoinRandomRoom();
    void CreateOfflineRoom();
    void ShowHelp();
    void OnExit();

    // The pickers' choices (given a picture).
    void SetAvatar(const Platform::SpriteRef& avatar);
    void SetCountry(const Platform::SpriteRef& country);
    const Platform::SpriteRef& AvatarPicture() const { return _avatar; }
    const Platform::SpriteRef& CountryPicture() const { return _country; }

    // Control handlers.
    void OnUsernameChanged(const std::string& username);
    void OnCreateRoomPublicToggleChanged(bool publicRoom);
    void OnCreatePrivateRoomInputFieldChanged(const std::string& roomName);
    void OnCreatePrivateRoomInputFieldEndEdit(const std::string& roomName);
    void OnCreateRoomClicked();
    void OnJoinRoomClicked();
    void OnJoinRoomInputFieldChanged(const std::string& roomName);
    void OnJoinRoomInputFieldEndEdit(const std::string& roomName);
    void OnFourPlayersToggleChanged(bool fourPlayers);
    void FastSpeedToggleChanged(bool fastSpeed);
    void OnSoundToggleChanged(bool hasSound);

    // Room service notifications.
    void OnLobbyJoined() override;
    void OnDisconnected(const std::string& reason) override;
    void OnRoomCreated() override;
    void OnCreateRoomFailed(Net::ErrorCode code, const std::string& message) override;
    void OnJoinRoomFailed(Net::ErrorCode code, const std::string& message) override;
    void OnJoinRandomFailed(Net::ErrorCode code, const std::string& message) override;
    void OnRoomJoined() override;

    // Raised when the user confirms stopping the game; the program ends its run.
    static Platform::Event<>& QuitRequested();

  protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

  private:
    Platform::Routine Reconnect();
    Platform::Routine OpenOfflineRoom(Net::RoomOptions options);
    void StartReconnecting();
    void ShowLoading();
    static void HideLoading();
    void RefreshCreateRoomDialog();
    void ShowPlayersChoice();
    void ShowSpeedChoice();
    void ShowSoundChoice(bool hasSound);
    const GameChoice* ChoiceOf(GameName game) const;
    // The stored "game" when it names a game, else the first game.
    static GameName StoredGame();
    void ShowHeader(GameName game);

    Platform::SpriteRef _avatar;
    Platform::SpriteRef _country;
    Platform::RoutineHandle _reconnect;
    // The pickers' choice events, subscribed on the first frame.
    Platform::Event<Platform::SpriteRef>::Token _avatarChoice = 0;
    Platform::Event<const std::string&>::Token _roomChoice = 0;
    Platform::Event<Platform::SpriteRef>::Token _countryChoice = 0;
    bool _activatedBefore = false;
    // Joining the room the player was in (RoomReturn): a refusal is not shown.
    bool _returning = false;
};

}  // namespace Core
