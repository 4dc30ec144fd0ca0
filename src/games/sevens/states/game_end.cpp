#include "games/sevens/states/game_end.hpp"

#include <vector>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/object.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"

namespace Games::Sevens::States {

namespace {

std::vector<std::vector<RuleCard>> TeamPiles(
    const std::map<Core::Team, Cards::CardStack*>& teamsPile) {
    std::vector<std::vector<RuleCard>> piles;
    for (const auto& [team, pile] : teamsPile) {
        const auto index = static_cast<std::size_t>(team);
        if (piles.size() <= index)
            piles.resize(index + 1);
        if (pile != nullptr)
            piles[index] = Game::ToRuleCards(pile->Cards);
    }
    return piles;
}

}  // namespace

TeamWon GameEnd::GetTeamWonAndType(const std::map<Core::Team, Cards::CardStack*>& teamsPile) {
    return GameEndRules::GetTeamWonAndType(TeamPiles(teamsPile));
}

Platform::Routine GameEnd::Handle() {
    Game& game = Ctx;
    Core::Player* last = game.LastPlayer ? game.LastPlayer : game.FirstPlayer;
    if (game.Deck == nullptr || last == nullptr)
        co_return;
    const TeamWon won = GameEndRules::GetWinner(TeamPiles(game.TeamsPile), last->Seat);
    const int winningTeam = won.team.value_or(Rules::TeamOf(last->Seat));

    Net::PropertySet props;
    std::vector<Platform::Routine> moves;
    const std::vector<Core::Player*> players = Core::RoomTable::Players();
    for (Core::Player* player : players) {
        if (player->Pile == nullptr)
            continue;
        for (Cards::Card* card : player->Pile->Cards) {
            game.Deck->Cards.push_back(card);
            moves.push_back(card->InstantMove(*game.Deck));
        }
        player->Pile->Cards.clear();
        Extensions::PropertySetExtensions::Add(props, *player->Pile);
    }
    Extensions::PropertySetExtensions::Add(props, *game.Deck);

    std::vector<Platform::Ref<Core::Player>> winners;
    for (Core::Player* player : players)
        if (static_cast<int>(player->Team) == winningTeam)
            winners.emplace_back(player);
    if (winners.empty())
        co_return;
    Core::Player* leader = winners.front().Get();
    game.FirstPlayer = game.CurrentPlayer = leader;
    props[Game::PropFirst] = leader->Seat;
    props[Game::PropCurrent] = leader->Seat;
    props[Game::PropState] = static_cast<int>(State::GameStart);
    // The points ride on the guarded write, so they count once however many clients get here.
    for (auto& winner : winners)
        GameBase::AwardPoints(props, *winner, GameEndRules::kPointsPerWin);
    game.TrySetProperties(std::move(props));
    for (auto& winner : winners)
        winner->ColorAsWinner();

    co_await Platform::Wait::Seconds(2);
    co_await game.RunSequentially(std::move(moves));
    for (auto& winner : winners)
        if (winner)
            winner->ResetColor();
    Core::RoomTable::GameEnded().Emit();
    ++game.GamesEnded;
}

}  // namespace Games::Sevens::States
