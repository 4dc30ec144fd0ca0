#pragma once

#include <memory>
#include <string>

#include "cards/card_suit.hpp"
#include "games/game_base.hpp"
#include "games/maumau/rules.hpp"

namespace Platform {
class Image;
}

namespace Games::Maumau {

// The Mau Mau controller: the frame's replicated state machine with this game's states and the
// local copies of the turn's draw, the direction, the pending sevens and the jack's suit.
class Game : public GameBase {
  public:
    static constexpr const char* PropTaken = "taken";
    static constexpr const char* PropClockwise = "clockwise";
    static constexpr const char* PropSevens = "sevens";
    static constexpr const char* PropChosenSuit = "jackSuit";
    static constexpr const char* PropDropCard = "dropCard";

    // Scene reference: shows the suit named with the last jack.
    Platform::Image* SuitImage = nullptr;

    // The player on turn has drawn a card or taken the penalty in this turn.
    bool HasTakenCard = false;
    // True: the next player is Rum::Right, else Rum::Left. Carries over between games.
    bool IsClockwise = true;
    // Sevens laid in a row that the player on turn has to answer.
    int SevensDropped = 0;
    // The suit named with the last jack.
    Cards::CardSuit ChosenSuit = Cards::CardSuit::Club;
    // True while the play state waits for the player on turn (also on clients that do not act).
    bool InPlay = false;
    // Games this client has played to the end of their end state.
    int GamesEnded = 0;

    static Rules::Face FaceOf(const Cards::Card& card);

    // Rum::Right of CurrentPlayer when clockwise, else Rum::Left.
    Core::Player* NextPlayer() override;

    // Whether the player on turn has to answer sevens against the current board.
    bool SevensPending() const;

    void ShowSuitImage(Cards::CardSuit suit);
    void HideSuitImage();

    // The state object for a "state" value and its payload. A value outside the enum queues
    // nothing; a payload missing or of the wrong kind is an error (logged, nothing queued).
    std::unique_ptr<StateImpl> CreateState(int state, const Net::PropertySet& changed) override;

  protected:
    std::string StateName(int state) const override;
    void ReadFields(const Net::PropertySet& room) override;
    void OnHide() override;
};

}  // namespace Games::Maumau
