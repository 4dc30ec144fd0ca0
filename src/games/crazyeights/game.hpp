#pragma once

#include <memory>
#include <string>

#include "cards/card_suit.hpp"
#include "games/crazyeights/eights_memory.hpp"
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

    // The positions at which this client's bots laid an eight in this game.
    EightsMemory EightsLaid;

    static Rules::Face FaceOf(const Cards::Card& card);

    // The suit named with an eight laid by the bot's rule for CurrentPlayer (a bot, or a human
    // whose time ran out): the suit held most, or, when this client met this whole position
    // before, the next suit in the bot's order. Remembers the position.
    Cards::CardSuit BotSuit();
    // Every hand, the deck, the board, the named suit and the player on turn, as text.
    std::string Position() const;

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
