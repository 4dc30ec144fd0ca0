#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/card_face.hpp"
#include "games/rules_table.hpp"
#include "games/team_game_base.hpp"
#include "rules/games.hpp"
#include "rules/sevens/trick_rules.hpp"

namespace Games::Sevens {

using RuleCard = Rules::Sevens::RuleCard;

// The Sevens controller: the frame's replicated state machine on the team piles. The table is
// a rules position; the leader of the trick and the taker of the game's last trick are
// mirrored from it as players.
class Game : public TeamGameBase {
  public:
    static constexpr const char* PropFirst = "first";
    static constexpr const char* PropLast = "last";
    static constexpr const char* PropDropCard = "card";

    Game();

    // Leads the current trick; refilled first.
    Core::Player* FirstPlayer = nullptr;
    // Took the last trick of the game; decides an even split of the valuables.
    Core::Player* LastPlayer = nullptr;

    // This client's copy of the room, which the scene's piles show.
    RulesTable<::Rules::SevensGame> Table;

    // An Ace or a Ten.
    static bool IsValuableCard(const Cards::Card& card);
    // A Seven or a card of the rank led.
    bool IsContinuationCard(const Cards::Card& card) const;

    // Whether another member is connected to the room (a human besides this client's).
    static bool OtherHumansInRoom();

    std::unique_ptr<StateImpl> CreateState(int state, const Net::PropertySet& changed) override;

  protected:
    std::string StateName(int state) const override;
    int TurnTimeFor(int speed) const override {
        return ::Rules::Sevens::TrickRules::TurnTime(speed);
    }
    void ReadFields(const Net::PropertySet& room) override;
    void OnHide() override;
};

}  // namespace Games::Sevens
