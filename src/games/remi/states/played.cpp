#include "games/remi/states/played.hpp"

#include <exception>

#include "core/player.hpp"
#include "engine/log.hpp"
#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"

namespace Games::Remi::States {

namespace {

// The play as the room names it: a discard (meld -1) or a lay-off is one card, any other meld
// number a new meld.
::Rules::Remi::Move PlayOf(int meld, const std::vector<std::string>& names, int melds) {
    ::Rules::Remi::Move move;
    move.meld = meld;
    for (const std::string& name : names)
        move.cards.push_back(::Rules::ParseCard(name));
    if (meld == -1 || (meld >= 0 && meld < melds)) {
        if (move.cards.size() != 1)
            throw ::Rules::RoomError("a discard or a lay-off is one card");
        move.card = move.cards[0];
        move.cards.clear();
        move.action = meld == -1 ? ::Rules::Remi::Action::Discard : ::Rules::Remi::Action::LayOff;
    } else {
        move.action = ::Rules::Remi::Action::Meld;
    }
    return move;
}

}  // namespace

Platform::Routine Played::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    auto before = game.Table.Entering(static_cast<int>(State::Played));
    if (player == nullptr || !before)
        co_return;
    ::Rules::CardMoves moves;
    std::optional<::Rules::Remi::Position> after;
    try {
        before->played = PlayOf(_meld, _cards, static_cast<int>(before->melds.size()));
        after = before;
        ::Rules::RemiGame::AdvanceMoving(*after, 0, moves);
    } catch (const std::exception& error) {
        // Only a faulty writer gets here: the player plays on from the same hand.
        Platform::Log::Error("Played: the play of " + std::to_string(_cards.size()) +
                             " cards to meld " + std::to_string(_meld) +
                             " is not allowed: " + error.what());
        game.TrySetProperties({{Game::PropState, static_cast<int>(State::Play)}});
        co_return;
    }
    // A discard ends the turn: the box stops saying so (a meld or a lay-off plays on).
    if (_meld == -1)
        player->ResetColor();
    game.Table.Show(*before, *after);
    co_await game.Table.View().Play(std::move(moves));
}

}  // namespace Games::Remi::States
