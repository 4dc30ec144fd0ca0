/*
 * Plays the draw that opens a turn, on the one client that acts for the player on turn. A bot's
 * choice comes from the rules core, a human's from the handlers set up in OfferTurn, and both end
 * in Decide. The take is only written to the room here; Took then moves the table on. _hasPlayed
 * carries a handler's result back to Handle, which waits for it.
 */
#include "games/remi/states/take.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "games/in_play_mark.hpp"
#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"

namespace Games::Remi::States {

Take::Take(Game& ctx) : StateImpl(ctx), _turn(ctx) {}

Take::~Take() = default;

Platform::Routine Take::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr ||
        game.Deck == nullptr)
        co_return;
    InPlayMark mark(game);
    player->ColorAsOnTurn();
    bool act = false;
    co_await game.WaitForLocalTurn(act);
    if (!act)
        co_return;
    game.TurnSpent = 0;

    const std::vector<Cards::Card*>& deck = game.Deck->Cards;
    const std::vector<Cards::Card*>& board = game.Board->Cards;
    if (deck.empty() && board.empty()) {
        // Every card is in a hand: the turn passes, after the pause a bot's move would take.
        co_await Platform::Wait::Seconds(Core::RoomTable::BotTime());
        TakeCard(nullptr);
        co_return;
    }
    if (player->PlaysAsBot()) {
        // The deck's top card, the one a human is offered too, or the board's when it fits.
        if (const auto position = game.Table.Entering(static_cast<int>(State::Take)))
            Decide(::Rules::Remi::Bot(*position));
        co_return;
    }
    // Cleared before the offer, because from then on a handler may set it.
    _hasPlayed = false;
    OfferTurn(deck.empty() ? nullptr : deck.back(), board.empty() ? nullptr : board.back());
    co_await Ctx.WaitForHumanMove([this] { return _hasPlayed; });
    ResetInteraction();
}

void Take::OfferTurn(Cards::Card* deckCard, Cards::Card* boardCard) {
    // The drop handler can be called after the turn is over; the expired pointer then keeps it
    // from taking a second card.
    std::weak_ptr<bool> alive = _turn.Alive();
    auto take = [this](Cards::Card& card) {
        ResetInteraction();
        TakeCard(&card);
    };
    _turn.OfferDrop(*Ctx.CurrentPlayer->Hand, [alive, take](Cards::Card& card) {
        if (!alive.expired())
            take(card);
        return true;
    });
    std::vector<Cards::Card*> offered;
    for (Cards::Card* card : {deckCard, boardCard})
        if (card != nullptr)
            offered.push_back(card);
    _turn.OfferCards(offered, take);
    // The button and the time-out take the deck's card, or the board's when the deck is empty.
    Platform::Ref<Cards::Card> fallback(deckCard != nullptr ? deckCard : boardCard);
    // The Ref is tested when the button or the timer fires, since the card may be gone by then.
    auto takeFallback = [take, fallback] {
        if (fallback)
            take(*fallback);
    };
    _turn.OfferButton(deckCard != nullptr ? Localization::Action::TakeFromDeck
                                          : Localization::Action::TakeFromTable,
                      takeFallback);
    _turn.StartTimer(takeFallback);
}

void Take::TakeCard(const Cards::Card* card) {
    // Stays empty for a null card, which the rules core reads as a take of nothing.
    std::optional<::Rules::Card> taken;
    if (card != nullptr)
        taken = ::Rules::MakeCard(card->Suit, card->Rank);
    Decide(::Rules::Remi::Move::TakeOf(taken));
}

void Take::Decide(const ::Rules::Remi::Move& move) {
    if (const auto position = Ctx.Table.Entering(static_cast<int>(State::Take)))
        Ctx.Table.Decide(*position, move);
    // Set whether or not the decision was written, so that the wait in Handle ends in either case.
    _hasPlayed = true;
}

void Take::ResetInteraction() {
    Ctx.NoteTurnSpent();
    _turn.Reset();
    _turn.HideButton();
}

}  // namespace Games::Remi::States
