#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/team.hpp"
#include "games/card_face.hpp"
#include "games/rules_table.hpp"
#include "games/team_game_base.hpp"
#include "rules/games.hpp"
#include "rules/tablanet/capture_rules.hpp"

namespace Games::Tablanet {

using RuleCard = Rules::Tablanet::RuleCard;

// The Tablanet controller: the frame's replicated state machine on the team piles. The table
// is a rules position; the leader of the game and the last capturer are mirrored from it as
// players.
class Game : public TeamGameBase {
  public:
    static constexpr const char* PropFirst = "first";
    static constexpr const char* PropLast = "last";
    static constexpr const char* PropHandCard = "handCard";
    static constexpr const char* PropBoardCards = "boardCards";
    // "tablesFirst" or "tablesSecond".
    static std::string PropTables(Core::Team team);

    Game();

    // Dealt to first and leads every deal of the game.
    Core::Player* FirstPlayer = nullptr;
    // Captured last; the board left at the end is his side's.
    Core::Player* LastPlayer = nullptr;

    // This client's copy of the room, which the scene's piles show.
    RulesTable<::Rules::TablanetGame> Table;

    // Tablas of this game per team as the table shows them. Equal to the room's "tables..."
    // whenever this client's write is the one applied, and used for the score so that a
    // client running behind still shows the room's result.
    std::array<int, 2> Tables() const;

    // The short notice "Move not allowed" for the local human's refused capture.
    static void ShowIllegalMove();

    // Card points of the cards (the Two of Clubs 1, the Ten of Diamonds 2, other cards valued
    // above 9 one each).
    static int CountScore(const std::vector<Cards::Card*>& cards);

    std::unique_ptr<StateImpl> CreateState(int state, const Net::PropertySet& changed) override;

  protected:
    std::string StateName(int state) const override;
    int TurnTimeFor(int speed) const override {
        return ::Rules::Tablanet::CaptureRules::TurnTime(speed);
    }
    void ReadFields(const Net::PropertySet& room) override;
    void OnHide() override;
};

}  // namespace Games::Tablanet
