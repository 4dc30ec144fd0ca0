/*
 * Runs a turn in which any card of the hand may be played. Handle finds out whether this client
 * acts for the player, then lets the bot move or offers the cards to the human. Both ways end in
 * Decide, which hands the move to the table and sets HasPlayed, the flag the human's wait looks
 * at. PlayOrSurrend reuses the offering and deciding parts with its own state.
 */
#include "games/sevens/states/play.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "games/in_play_mark.hpp"
#include "games/sevens/game.hpp"
#include "games/sevens/states/state.hpp"
#include "utils/g_random.hpp"

namespace Games::Sevens::States {

Play::Play(Game& ctx, State state) : StateImplOf(ctx), _turn(ctx), _state(state) {}

Play::~Play() {
    // Left behind when the game stops in the middle of a turn.
    _turn.DestroyHandlers();
}

Platform::Routine Play::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr)
        co_return;
    InPlayMark mark(game);
    player->ColorAsOnTurn();
    // The awaited call reports through act; when it stays false the decision is another client's
    // and the turn ends here without a move.
    bool act = false;
    co_await game.WaitForLocalTurn(act);
    if (!act)
        co_return;

    HasPlayed = false;
    if (player->Hand->Cards.empty()) {
        Platform::Log::Error("Play: seat " + std::to_string(player->Seat) + " has no card");
        co_return;
    }
    if (player->PlaysAsBot()) {
        co_await Platform::Wait::Seconds(Core::RoomTable::BotTime());
        BotMove();
        co_return;
    }
    OfferTurn();
    co_await Ctx.WaitForHumanMove([this] { return HasPlayed; });
}

void Play::OfferTurn() {
    // The offer is withdrawn before the move is written, so a second click or drop finds _offered
    // empty and cannot decide again.
    OfferCards(Ctx.CurrentPlayer->Hand->Cards, [this](Cards::Card& card) {
        ResetInteraction();
        PerformPlay(card);
    });
    _turn.StartTimer([this] { _turn.ClickLastCard(); });
}

void Play::OfferCards(const std::vector<Cards::Card*>& playable,
                      std::function<void(Cards::Card&)> onCard) {
    // The handlers may outlast this state, so they hold only a weak reference. It has to be tested
    // before _offered is touched, since that list goes away with the state.
    std::weak_ptr<bool> alive = _turn.Alive();
    for (Cards::Card* card : playable)
        _offered.emplace_back(card);
    auto onDrop = [this, alive, onCard](Cards::Card& card) {
        if (alive.expired())
            return false;
        // The board can be handed cards that were not offered; those are answered with false and
        // play nothing. Clicks take the same path and ignore the answer.
        const bool offered = std::any_of(_offered.begin(), _offered.end(),
                                         [&](const auto& ref) { return ref.Get() == &card; });
        if (!offered)
            return false;
        onCard(card);
        return true;
    };
    _turn.OfferDrop(*Ctx.Board, onDrop);
    _turn.OfferCards(playable, [onDrop](Cards::Card& card) { onDrop(card); });
}

void Play::ResetInteraction() {
    _turn.Reset();
    _offered.clear();
}

void Play::BotMove() {
    // The position is looked up for _state, so a derived turn gets the bot's choice for its own
    // state.
    const auto position = Ctx.Table.Entering(static_cast<int>(_state));
    if (position)
        Decide(::Rules::Sevens::Bot(*position, Utils::GRandom::Instance()));
}

void Play::PerformPlay(const Cards::Card& card) {
    Decide({::Rules::Sevens::MoveKind::Card, ::Rules::MakeCard(card.Suit, card.Rank)});
}

void Play::Decide(const ::Rules::Sevens::Move& move) {
    if (const auto position = Ctx.Table.Entering(static_cast<int>(_state)))
        Ctx.Table.Decide(*position, move);
    // Set even when the table gave no position, so that a waiting Handle ends either way.
    HasPlayed = true;
}

}  // namespace Games::Sevens::States
