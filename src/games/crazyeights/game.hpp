#pragma once

#include <memory>
#include <span>
#include <string>

#include "cards/card_suit.hpp"
#include "games/shedding/rules_game.hpp"
#include "rules/games.hpp"
#include "rules/position_memory.hpp"

namespace Games::CrazyEights {

// The Crazy Eights controller: the shedding client with the eight as the wild card and the
// suit named with the last eight.
class Game : public Shedding::RulesGame<::Rules::CrazyEightsGame> {
  public:
    static constexpr const char* PropChosenSuit = "chosenSuit";
    static constexpr const char* PropDropCard = "dropCard";

    // The suit named with the last eight, as the position holds it.
    Cards::CardSuit ChosenSuit = Cards::CardSuit::Club;

    // The positions at which this client's bots laid an eight in this game: four eights can go
    // round board, deck, hand and board for ever when every bot names the same suit at the
    // same position, so a bot that meets one again names the next suit in its order.
    ::Rules::PositionMemory EightsLaid{Cards::kSuitCount};

    Cards::CardRank WildRank() const override { return Cards::CardRank::Eight; }
    std::span<const Shedding::Step> Steps() const override;
    const char* SuitKey() const override { return PropChosenSuit; }
    Shedding::Move BotMove() override;
    // The suit the bot's rule names for the player on turn, the memory counted.
    Cards::CardSuit TimeOutSuit() override;
    void OnDeal() override { EightsLaid.Clear(); }

    // A value outside the enum, or a payload missing or of the wrong kind, is an error (the
    // dispatch logs it, nothing is queued).
    std::unique_ptr<StateImpl> CreateState(int state, const Net::PropertySet& changed) override;

  protected:
    std::string StateName(int state) const override;
    void MirrorFields() override { ChosenSuit = Now.chosenSuit; }
};

}  // namespace Games::CrazyEights
