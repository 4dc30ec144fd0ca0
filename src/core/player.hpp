#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/team.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "net/callback_component.hpp"
#include "net/property_set.hpp"

namespace Platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Platform

namespace Cards {
class CardStack;
}

namespace Core {

// One occupied seat: shows its name, score, avatar, country, gifts and turn colour, owns the
// seat's hand (and team pile), and mirrors the seat's data from the room ("player{s}-...").
// Each client sees every seat as its own (Me), a computer player (Bot) or another human (Other).
class Player : public Net::CallbackComponent {
  public:
    Platform::Color DefaultColor{0.784f, 0.455f, 0.471f, 1};
    Platform::Color OnTurnColor{0, 1, 1, 1};
    Platform::Color WinnerColor{1, 0.92156863f, 0.015686275f, 1};

    // Scene references, set by the player template.
    Platform::Text* ScoreText = nullptr;
    Platform::Text* NameText = nullptr;
    Platform::Image* OfflineImage = nullptr;
    Platform::Image* StateImage = nullptr;
    Platform::Image* AvatarImage = nullptr;
    Platform::Image* CountryImage = nullptr;
    Platform::Button* ReplaceWithBotButton = nullptr;
    Platform::Button* GiftButton = nullptr;
    Platform::Text* GiftText = nullptr;
    Platform::GameObject* GiftParent = nullptr;
    // Shown beside the box while the seat is on turn, and while it is the winner: told by more
    // than the frame's colour. Optional.
    Platform::GameObject* TurnMarker = nullptr;
    Platform::GameObject* WinnerMarker = nullptr;

    Cards::CardStack* Hand = nullptr;
    Cards::CardStack* Pile = nullptr;
    Core::Team Team = Core::Team::First;

    static constexpr const char* BotId = "-1";
    static constexpr const char* Prop = "player{0}-{1}";

    std::string Id;
    std::string Username;
    int Points = 0;
    std::string AvatarUrl;
    std::optional<bool> Vote;
    int Seat = 0;
    int RelSeat = 0;
    bool Me = false;
    bool Bot = false;
    bool Other = false;
    // A human's seat whose holder is not in the room (the offline mark shows).
    bool Absent = false;
    // Absent for longer than the grace time: the master client's bot plays the seat until the
    // holder comes back.
    bool StandIn = false;

    // Seconds an absent holder keeps the seat to itself: the "absentSeatGrace" setting (30 by
    // default), half of it in a fast room.
    static constexpr const char* PrefsAbsentGrace = "absentSeatGrace";
    static constexpr int DefaultAbsentGrace = 30;
    static float AbsentGrace(int speed);

    // Decides as a computer player: a bot, or a human's seat played for its absent holder.
    bool PlaysAsBot() const { return Bot || StandIn; }
    // Acts for this seat: its own, or a bot's (or a stand-in's) on the master client.
    bool Local() const;

    static std::string PropId(int seat);
    static std::string PropName(int seat);
    static std::string PropPoints(int seat);
    static std::string PropAvatar(int seat);
    static std::string PropCountry(int seat);
    static std::string PropVote(int seat);
    static std::string PropGifts(int seat);

    static const std::array<const char*, 164> BotNames;

    // Sets the seat and applies the whole room as if it had just changed.
    void Init(int seat);

    void ApplyId(const std::string& newId);
    void ApplyUsername(const std::string& newUsername);
    void ApplyPoints(int newPoints);
    void ApplyAvatar(const std::string& newAvatarUrl);
    void ApplyCountry(const std::string& country);  // empty: none
    void ApplyGifts(const std::vector<std::string>& gifts);

    // Also write player{Seat}-Points without expected values; no write for an unchanged value.
    void SetPoints(int newPoints);
    void AddPoints(int pointsDiff) { SetPoints(Points + pointsDiff); }
    void DeductPoints(int pointsToDeduct) { SetPoints(Points - pointsToDeduct); }

    void ResetColor() { Colorize(DefaultColor); }
    void ColorAsOnTurn() { Colorize(OnTurnColor); }
    void ColorAsWinner() { Colorize(WinnerColor); }
    void Colorize(Platform::Color color);

    // Puts this component on its screen seat ("Seat0".."Seat3") relative to the local player.
    void SeatRelatively();
    bool IsPlaced() const { return _placed; }

    // "Guest" and a number in [1, 99999).
    static std::string GetRandomName();
    // The claim of seat `seat` by the local user, from the lobby's selections.
    static Net::PropertySet GetMyProps(int seat);
    // A new bot on seat `seat`: random name and avatar, points 0, no country. The name is one
    // no other seat of the room shows.
    static Net::PropertySet GetBotProps(int seat);

    void ReplaceWithBot();
    // Marks the seat absent when its human holder is not in the room (called as a game starts
    // or resumes; later departures and returns come as notifications).
    void CheckPresence();
    // Opens the gift dialog for this seat; the dialog installs itself through GiftDialogHook.
    void GiftOther();
    static std::function<void(Player&)>& GiftDialogHook();

    void OnPropertiesChanged(const Net::PropertySet& changed) override;
    void OnMemberLeft(const Net::Member& otherPlayer) override;
    void OnMemberJoined(const Net::Member& newPlayer) override;
    void OnMasterSwitched(const Net::Member& newMasterClient) override;

  protected:
    void OnCreate() override;

  private:
    static std::string Key(int seat, const char* field);
    // BotNames[drawn], or the first name after it that no seat but `seat` shows.
    static std::string FreeBotName(std::size_t drawn, int seat);
    static void LeavePointsToServer(Net::PropertySet& props, int seat);
    void ShowReplaceWithBot(bool shown);
    // The holder left a running game, or was not in the room when this client saw the seat.
    void MarkAbsent();
    void MarkPresent();
    Platform::Routine StandInAfterGrace();
    static bool InRoom(const std::string& nickname);

    bool _placed = false;
    Platform::RoutineHandle _standInTimer;
};

}  // namespace Core
