#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/team.hpp"
#include "games/tablanet/rules/rules.hpp"
#include "games/team_game_base.hpp"

namespace Games::Tablanet {

// The Tablanet controller: the frame's replicated state machine on the team piles, with the
// leader of the game, the last capturer and each side's tablas mirrored from the room.
class Game : public TeamGameBase {
  public:
    static constexpr const char* PropFirst = "first";
    static constexpr const char* PropLast = "last";
    static constexpr const char* PropHandCard = "handCard";
    static constexpr const char* PropBoardCards = "boardCards";
    // "tablesFirst" or "tablesSecond".
    static std::string PropTables(Core::Team team);

    // Dealt to first and leads every deal of the game.
    Core::Player* FirstPlayer = nullptr;
    // Captured last; the board left at the end is his side's.
    Core::Player* LastPlayer = nullptr;
    // Tablas of this game per team, as the states played so far made them. Equal to the room's
    // "tables..." whenever this client's write is the one applied, and used for the score so
    // that a client running behind still shows the room's result.
    std::array<int, 2> Tables{0, 0};

    // True while the play state waits for the player on turn (also on clients that do not act).
    bool InPlay = false;
    // Games this client has played to the end.
    int GamesEnded = 0;

    // The short notice "Move not allowed" for the local human's refused capture.
    static void ShowIllegalMove();

    static RuleCard ToRuleCard(const Cards::Card& card);
    static std::vector<RuleCard> ToRuleCards(const std::vector<Cards::Card*>& cards);
    // Card points of the cards (the Two of Clubs 1, the Ten of Diamonds 2, other cards valued
    // above 9 one each).
    static int CountScore(const std::vector<Cards::Card*>& cards);

    // Seat to player, null for a seat nobody holds.
    static Core::Player* PlayerAt(int seat);
    // Takes the card named cardRef out of list; null (list unchanged) when it is not there.
    static Cards::Card* TakeOut(std::vector<Cards::Card*>& list, const std::string& cardRef);

    // After a give or a capture: the player to the right of CurrentPlayer goes into props as
    // "current", with the next "state" (Play while that player holds cards, Deal while the deck
    // does, else End). Returns that player.
    Core::Player* AnnounceNext(Net::PropertySet& props);

    std::unique_ptr<StateImpl> CreateState(int state, const Net::PropertySet& changed) override;

  protected:
    std::string StateName(int state) const override;
    int TurnTimeFor(int speed) const override { return Rules::TurnTime(speed); }
    void ReadFields(const Net::PropertySet& room) override;
    void OnHide() override;
};

}  // namespace Games::Tablanet
