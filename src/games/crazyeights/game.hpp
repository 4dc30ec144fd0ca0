#pragma once

#include <memory>
#include <string>

#include "cards/card_suit.hpp"
#include "games/crazyeights/rules.hpp"
#include "games/game_base.hpp"

namespace Platform {
class Image;
}

namespace Games::CrazyEights {

// The Crazy Eights controller: the frame's replicated state machine with this game's states,
// the suit named with the last eight, and the picture that shows it.
class Game : public GameBase {
  public:
    static constexpr const char* PropChosenSuit = "chosenSuit";
    static constexpr const char* PropDropCard = "dropCard";

    // Scene reference: shows the suit named with the last eight.
    Platform::Image* SuitImage = nullptr;

    Cards::CardSuit ChosenSuit = Cards::CardSuit::Club;
    // True while the play state waits for the player on turn (also on clients that do not act).
    bool InPlay = false;
    // Games this client has played to the end of their end state.
    int GamesEnded = 0;

    static Rules::Face FaceOf(const Cards::Card& card);

    void ShowSuitImage(Cards::CardSuit suit);
    void HideSuitImage();

    // The state object for a "state" value and its payload. A value outside the enum, or a
    // payload missing or of the wrong kind, is an error (the dispatch logs it, nothing is queued).
    std::unique_ptr<StateImpl> CreateState(int state, const Net::PropertySet& changed) override;

  protected:
    std::string StateName(int state) const override;
    void ReadFields(const Net::PropertySet& room) override;
    void OnHide() override;
};

}  // namespace Games::CrazyEights
