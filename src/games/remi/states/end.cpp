#include "games/remi/states/end.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/object.hpp"
#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"
#include "ui/game_result.hpp"

namespace Games::Remi::States {

Platform::Routine End::Handle() {
    Game& game = Ctx;
    Core::Player* winner = game.CurrentPlayer;
    if (winner == nullptr)
        co_return;
    Net::PropertySet props;
    std::vector<Platform::Routine> moves;
    game.GatherCards(*winner, props, moves);
    // The melds follow the board into the deck, in the order they were laid down.
    for (Cards::CardStack* meld : game.Melds) {
        if (meld->Cards.empty())
            continue;
        for (Cards::Card* card : meld->Cards) {
            game.Deck->Cards.push_back(card);
            moves.push_back(card->InstantMove(*game.Deck));
        }
        meld->Cards.clear();
        Extensions::PropertySetExtensions::Add(props, *meld);
    }
    Extensions::PropertySetExtensions::Add(props, *game.Deck);
    game.Refills = 0;
    props[Game::PropRefills] = 0;
    props[Game::PropState] = static_cast<int>(State::Start);
    // The point rides on the guarded write, so it counts once however many clients get here.
    GameBase::AwardPoints(props, *winner, 1);
    game.TrySetProperties(std::move(props));
    winner->ColorAsWinner();
    game.ShowResult(UI::GameResult::Single(winner->Seat, 1));

    Platform::Ref<Core::Player> alive(winner);
    co_await Platform::Wait::Seconds(2);
    co_await game.RunSequentially(std::move(moves));
    if (alive)
        alive->ResetColor();
    Core::RoomTable::GameEnded().Emit();
    ++game.GamesEnded;
}

}  // namespace Games::Remi::States
