#include "games/tablanet/states/end.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/ui/text.hpp"
#include "games/tablanet/game.hpp"
#include "games/tablanet/rules/scoring.hpp"
#include "games/tablanet/states/state.hpp"

namespace Games::Tablanet::States {

std::map<Core::Team, int> End::GetTeamsScore(
    const std::map<Core::Team, Cards::CardStack*>& teamsPile, const std::array<int, 2>& tablas) {
    std::array<TeamTake, 2> teams;
    for (const auto& [team, pile] : teamsPile) {
        const auto index = static_cast<std::size_t>(team);
        if (pile != nullptr)
            teams[index].pile = Game::ToRuleCards(pile->Cards);
        teams[index].tablas = tablas[index];
    }
    const Scoring::TeamScores scores = Scoring::GetTeamsScore(teams);
    std::map<Core::Team, int> byTeam;
    for (const auto& [team, pile] : teamsPile)
        byTeam[team] = scores[static_cast<std::size_t>(team)];
    return byTeam;
}

Platform::Routine End::Handle() {
    Game& game = Ctx;
    if (game.Deck == nullptr || game.Board == nullptr || game.FirstPlayer == nullptr)
        co_return;
    Net::PropertySet props;
    props[Game::PropTables(Core::Team::First)] = 0;
    props[Game::PropTables(Core::Team::Second)] = 0;

    // The board left over is the last capturer's (the leader's when nobody captured).
    std::vector<Platform::Routine> sweep;
    Core::Player* last = game.LastPlayer ? game.LastPlayer : game.FirstPlayer;
    if (!game.Board->Cards.empty() && last->Pile != nullptr) {
        for (Cards::Card* card : game.Board->Cards) {
            last->Pile->Cards.push_back(card);
            sweep.push_back(card->InstantMove(*last->Pile));
        }
        game.Board->Cards.clear();
        Extensions::PropertySetExtensions::Add(props, *game.Board);
    }

    const std::map<Core::Team, int> scores = GetTeamsScore(game.TeamsPile, game.Tables);
    game.Tables = {0, 0};

    std::vector<Platform::Routine> gather;
    const std::vector<Core::Player*> players = Core::RoomTable::Players();
    for (Core::Player* player : players) {
        if (player->Pile == nullptr)
            continue;
        for (Cards::Card* card : player->Pile->Cards) {
            game.Deck->Cards.push_back(card);
            gather.push_back(card->InstantMove(*game.Deck));
        }
        player->Pile->Cards.clear();
        Extensions::PropertySetExtensions::Add(props, *player->Pile);
    }
    Extensions::PropertySetExtensions::Add(props, *game.Deck);

    Core::Player* leader = &Core::RoomTable::Right(*game.FirstPlayer);
    game.FirstPlayer = game.CurrentPlayer = game.LastPlayer = leader;
    props[Game::PropFirst] = leader->Seat;
    props[Game::PropCurrent] = leader->Seat;
    props[Game::PropLast] = leader->Seat;
    props[Game::PropState] = static_cast<int>(State::Start);
    // The points ride on the guarded write, so they count once however many clients get here.
    auto scoreOf = [&](const Core::Player& player) {
        auto it = scores.find(player.Team);
        return it == scores.end() ? 0 : it->second;
    };
    for (Core::Player* player : players)
        GameBase::AwardPoints(props, *player, scoreOf(*player));
    game.TrySetProperties(std::move(props));

    co_await game.RunSequentially(std::move(sweep));

    for (const auto& [team, pile] : game.TeamsPile)
        if (pile != nullptr && pile->Text != nullptr)
            pile->Text->SetText(std::to_string(scores.at(team)));
    co_await Platform::Wait::Seconds(2);
    for (const auto& [team, pile] : game.TeamsPile)
        if (pile != nullptr && pile->Text != nullptr)
            pile->Text->SetText("");

    const Scoring::TeamScores pair{
        scores.count(Core::Team::First) ? scores.at(Core::Team::First) : 0,
        scores.count(Core::Team::Second) ? scores.at(Core::Team::Second) : 0};
    if (const std::optional<int> winner = Scoring::GetWinningTeam(pair)) {
        std::vector<Platform::Ref<Core::Player>> winners;
        for (Core::Player* player : players)
            if (static_cast<int>(player->Team) == *winner) {
                player->ColorAsWinner();
                winners.emplace_back(player);
            }
        co_await Platform::Wait::Seconds(2);
        for (auto& player : winners)
            if (player)
                player->ResetColor();
    }

    co_await game.RunSequentially(std::move(gather));
    ++game.GamesEnded;
    Core::RoomTable::GameEnded().Emit();
}

}  // namespace Games::Tablanet::States
