#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/log.hpp"
#include "engine/routine.hpp"
#include "games/card_table_view.hpp"
#include "games/game_base.hpp"
#include "games/room_bridge.hpp"
#include "net/property_set.hpp"
#include "rules/card_move.hpp"
#include "rules/games.hpp"
#include "rules/room_value.hpp"

namespace Games {

// A game's table as a rules position: this client's copy of the room as the states played so
// far left it, the position a state finds, the position's write to the room and the scene's
// bound piles filled from it. `Face` is the game's face of the rules core (Rules::SevensGame,
// Rules::TablanetGame, Rules::RemiGame). Read binds the deck, the board, the hands and the team
// piles; a game binds its other piles on View() after it.
template <class Face>
class RulesTable {
  public:
    using Position = typename Face::Position;
    using Move = typename Face::Move;

    // `shown` runs on every position taken as the table (the controller mirrors its fields).
    RulesTable(GameBase& game, std::function<void(const Position&)> shown)
        : _game(game), _view(game), _shown(std::move(shown)) {}

    CardTableView& View() { return _view; }
    // None while the room describes no position of the game.
    const std::optional<Position>& Shown() const { return _position; }

    // Binds the scene's piles and reads the room on activation; a room that is not a position
    // of the game is logged.
    void Read(const Net::PropertySet& room, int players) {
        _view.UnbindAll();
        _view.Bind(Rules::PileRef::Deck(), _game.Deck);
        _view.Bind(Rules::PileRef::Board(), _game.Board);
        for (Core::Player* player : Core::RoomTable::Players()) {
            _view.Bind(Rules::PileRef::Hand(player->Seat), player->Hand);
            // The seat numbered as its team is one of its members.
            if (player->Seat < 2)
                _view.Bind(Rules::PileRef::Team(player->Seat), player->Pile);
        }
        try {
            _position = Face::FromRoom(ToRules(room), players);
        } catch (const std::exception& error) {
            _position.reset();
            Platform::Log::Error(std::string("room: ") + error.what());
        }
    }

    // The position the state being played finds: the one shown, at the room's step, in that
    // state, with the points the room holds now (they ride on the guarded write and count
    // once however many clients get there).
    std::optional<Position> Entering(int state) const {
        if (!_position) {
            Platform::Log::Error("no position to play state " + std::to_string(state) + " on");
            return std::nullopt;
        }
        Position position = *_position;
        position.step = _game._step;
        position.state = state;
        const Net::PropertySet& room = GameBase::RoomProperties();
        for (int seat = 0; seat < position.players; ++seat)
            position.points[static_cast<std::size_t>(seat)] =
                GameBase::GetInt(room, Core::Player::PropPoints(seat));
        return position;
    }

    // The transition of the state being played, its card moves into `moves`; none (logged)
    // when the position does not allow it (a card named in the room that is not where it
    // should be).
    static std::optional<Position> Advanced(const Position& before, Rules::CardMoves& moves,
                                            std::int32_t seed = 0) {
        try {
            Position after = before;
            Face::AdvanceMoving(after, seed, moves);
            return after;
        } catch (const std::exception& error) {
            Platform::Log::Error(std::string("room: ") + error.what());
            return std::nullopt;
        }
    }

    // Takes `after` as the table: the scene's piles filled from it, and the room's next step
    // written with a compare-and-set on "step".
    void Show(const Position& before, const Position& after) {
        _position = after;
        Fill(after);
        if (_shown)
            _shown(after);
        _game.TrySetProperties(ToNet(Face::Writes(before, after)));
    }

    // A state that only moves the table on: the next position shown and written, then its
    // cards moved. `seed` is the one a start state proposes.
    Platform::Routine Run(std::optional<Position> before, std::int32_t seed = 0) {
        if (!before)
            co_return;
        Rules::CardMoves moves;
        const auto after = Advanced(*before, moves, seed);
        if (!after)
            co_return;
        Show(*before, *after);
        co_await _view.Play(std::move(moves));
    }

    // The decision of the player on turn as the rules core writes it; false (logged) for a
    // move the position does not allow.
    bool Decide(const Position& before, const Move& move) {
        if (!Face::IsLegal(before, move)) {
            Platform::Log::Error("not a legal move for seat " + std::to_string(before.current));
            return false;
        }
        Position after = before;
        Face::ApplyInPlace(after, move);
        return _game.WriteDecision(ToNet(Face::Writes(before, after)));
    }

  private:
    void Fill(const Position& position) {
        _view.Fill([&](Rules::PileRef pile) -> const Rules::Pile& {
            return Face::PileOf(position, pile);
        });
    }

    GameBase& _game;
    CardTableView _view;
    std::function<void(const Position&)> _shown;
    std::optional<Position> _position;
};

}  // namespace Games
