#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_name.hpp"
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
// when every seat is taken, offers leaving, reacts to pauses, master changes and disconnection,
// and holds the room-wide state the games read (Players, Me, Speed, CardTime, BotTime).
class Rum : public Utils::SingletonNetComponent<Rum> {
  public:
    static constexpr const char* PropGame = "game";
    static constexpr const char* PropSpeed = "speed";
    static constexpr const char* GiftReceivedMethod = "GiftReceived";
    static constexpr std::size_t RoomTextMaxLength = 20;  // in characters; longer private names are not shown

    // The five game controllers, each under its own (inactive) table object; may be null.
    Games::GameBase* SdmGame = nullptr;
    Games::GameBase* TblGame = nullptr;
    Games::GameBase* MauGame = nullptr;
    Games::GameBase* CreGame = nullptr;
    Games::GameBase* RemGame = nullptr;

    // Builds one Player object (inactive parent allowed); the Player component on its root.
    Platform::Template PlayerTemplate;

    Platform::Button* ExitButton = nullptr;
    Platform::Button* AddBotButton = nullptr;
    Platform::Toggle* SoundToggle = nullptr;
    Platform::Image* SoundImage = nullptr;
    Platform::SpriteRef VolumeUpSprite;
    Platform::SpriteRef VolumeMuteSprite;
    Platform::Text* RoomText = nullptr;

    // Room state, per client.
    static std::vector<Player*>& Players();
    static Player* Me();
    static std::vector<int>& SeatsAvailable();
    static Games::GameBase* Game();
    static int Speed();
    static float CardTime();
    static float BotTime();
    // Whether the room's game has been started on this client (the room was full).
    static bool Playing();
    // A full room in which this client holds no seat.
    static bool Spectating();

    static Player& Right(const Player& player);
    static Player& Left(const Player& player);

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

    // The room state behind the static accessors.
    struct State {
        std::vector<Player*> players;
        Platform::Ref<Player> me;
        std::vector<int> seatsAvailable;
        bool hasSeats = false;  // SeatsAvailable exists (the room screen is open)
        Games::GameBase* game = nullptr;
        int speed = 0;
        float cardTime = 0.6f;
        float botTime = 1.5f;
        bool playing = false;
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
    void OnPause(bool paused) override;

  private:
    Platform::Routine StartGameWhenFull();
    Platform::Routine HideAddBotButtonRoutine();
    void BackToLobby();
    static int RoomSize();
    static bool RoomFull();

    std::map<GameName, Games::GameBase*> _games;
    int _seatRequested = -1;
};

}  // namespace Core
