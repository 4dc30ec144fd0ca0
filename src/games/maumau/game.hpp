#pragma once

#include <span>
#include <string>

#include "cards/card_suit.hpp"
#include "games/shedding/rules_game.hpp"
#include "rules/games.hpp"

namespace Games::Maumau {

// The Mau Mau controller: the shedding client with the jack as the wild card, and the local
// copies of the turn's draw, the direction, the pending sevens and the jack's suit.
class Game : public Shedding::RulesGame<::Rules::MaumauGame> {
  public:
    static constexpr const char* PropTaken = "taken";
    static constexpr const char* PropClockwise = "clockwise";
    static constexpr const char* PropSevens = "sevens";
    static constexpr const char* PropChosenSuit = "jackSuit";
    static constexpr const char* PropDropCard = "dropCard";

    // Mirrored from the position. The player on turn has drawn a card or taken the penalty in
    // this turn.
    bool HasTakenCard = false;
    // True: the next player is RoomTable::Right, else RoomTable::Left. Carries over between games.
    bool IsClockwise = true;
    // Sevens laid in a row that the player on turn has to answer.
    int SevensDropped = 0;
    // The suit named with the last jack.
    Cards::CardSuit ChosenSuit = Cards::CardSuit::Club;

    Cards::CardRank WildRank() const override { return Cards::CardRank::Jack; }
    std::span<const Shedding::Step> Steps() const override;
    const char* SuitKey() const override { return PropChosenSuit; }
    Shedding::Move BotMove() override;
    // The suit the player on turn holds most.
    Cards::CardSuit TimeOutSuit() override;

  protected:
    // Facing sevens only a seven answers, and a jack names nothing.
    bool Answering() const override { return Now.SevensPending(); }
    std::string StateName(int state) const override;
    void MirrorFields() override;
};

}  // namespace Games::Maumau
