#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_name.hpp"
#include "core/room_table.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "engine/template.hpp"
#include "engine/ui/sprite.hpp"
#include "services/ads.hpp"
#include "utils/singleton_net_component.hpp"

namespace Platform {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace Platform

namespace Games {
class GameBase;
}

namespace Core {

class Player;

// The room screen: seats the local user, lets the master fill seats with bots, starts the game
// when every seat is taken, offers leaving, reacts to pauses, master changes and disconnection.
// The table it fills (the players, this client's player, the pace) is the RoomTable, which the
// games and dialogs read.
class Rum : public Utils::SingletonNetComponent<Rum>, public Platform::FrameHandler {
  public:
    // In characters; longer private names are not shown.
    static constexpr std::size_t RoomTextMaxLength = 20;

    // The game controllers by game, each under its own (inactive) table object.
    std::map<GameName, Games::GameBase*> GameControllers;

    // Builds one Player object (inactive parent allowed); the Player component on its root.
    Platform::Template PlayerTemplate;

    Platform::Button* ExitButton = nullptr;
    Platform::Button* AddBotButton = nullptr;
    Platform::Toggle* SoundToggle = nullptr;
    Platform::Image* SoundImage = nullptr;
    Platform::SpriteRef VolumeUpSprite;
    Platform::SpriteRef VolumeMuteSprite;
    Platform::Text* RoomText = nullptr;

    // The controller of the room's game, under its table object; null outside a room.
    static Games::GameBase* Game();

    // Buttons and actions.
    void AddBot();
    static void AddBot(int seat);
    void SelectSeat();
    void RequestSeat(int seat);
    void OnExit();
    void LeaveRoom();
    void OnSoundToggleChanged(bool hasSound);
    void GiftReceived(const std::string& username, const Net::Member& sender);
    static void ShowAd();
    // Longest the advertisement holds a human's turn while other humans are in the room, so
    // that one player's advertisement does not stall the others for long.
    static constexpr double AdHoldSeconds = 10;
    // Whether the advertisement shown between games still covers the table, so the human's
    // turn timer must not run yet: for as long as it is up when this client plays alone
    // (only bots wait), for at most AdHoldSeconds with other humans in the room.
    static bool AdHoldsTurn();
    void LogRoomProps();

    int SeatRequested() const { return _seatRequested; }

    // Raised when the room screen gives way to the lobby (left or disconnected). The screen
    // switcher subscribes; with nobody subscribed the room screen just hides itself.
    static Platform::Event<>& SwitchToLobby();
    // Raised with every short notice the room shows (a received gift): its text and seconds.
    static Platform::Event<const std::string&, float>& PopupRequested();

    void OnPropertiesChanged(const Net::PropertySet& changed) override;
    void OnMasterSwitched(const Net::Member& newMaster) override;
    void OnDisconnected(const std::string& reason) override;
    void OnRoomLeft() override;
    void OnRemoteCall(const Net::RemoteCall& call) override;

    // What the room screen keeps beside the table, per client.
    struct State {
        Games::GameBase* game = nullptr;
        std::unique_ptr<Services::Ads::Ad> ad;
        std::unique_ptr<Services::Ads::Ad> shownAd;  // on screen until closed or replaced
        double adShownAt = 0;
        Platform::Event<> switchToLobby;
        Platform::Event<const std::string&, float> popup;
    };
    static State& Current();

  protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    void OnPause(bool paused) override;

  private:
    Platform::Routine StartGameWhenFull();
    Platform::Routine HideAddBotButtonRoutine();
    void BackToLobby();
    static int RoomSize();
    static bool RoomFull();

    int _seatRequested = -1;
    Platform::Event<>::Token _presenceToken = 0;
    Platform::Event<>::Token _gameEndedToken = 0;
    Platform::Event<int>::Token _seatChosenToken = 0;
};

}  // namespace Core
