/*
 * Takes one play from the player on turn and hands it to the table. Handle waits for the local
 * turn, then lets the rules core choose for a bot, or offers a human the drop targets, cards,
 * button and timer. Both ways lead to Decide, which passes the move on and sets _hasPlayed, the
 * flag that Handle's wait watches. A human's offers are taken down before the move is written, and
 * cards still raised are lowered when the object is destroyed.
 */
#include "games/remi/states/play.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/droppable.hpp"
#include "core/player.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "games/in_play_mark.hpp"
#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"

namespace Games::Remi::States {

namespace {

// How far a selected hand card stands out of the hand.
constexpr float kRaise = 24;

void Raise(Cards::Card& card, float by) {
    auto& transform = card.Owner().Transform();
    Platform::Vec2 at = transform.AnchoredPosition();
    at.y += by;
    transform.SetAnchoredPosition(at);
}

}  // namespace

Play::Play(Game& ctx) : StateImpl(ctx), _turn(ctx) {}

Play::~Play() {
    // Those still selected go back down by the amount they were raised, so the next Play finds the
    // hand level; a card destroyed meanwhile is skipped.
    for (auto& card : _selected)
        if (card)
            Raise(*card, -kRaise);
}

Platform::Routine Play::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr)
        co_return;
    InPlayMark mark(game);
    player->ColorAsOnTurn();
    bool act = false;
    co_await game.WaitForLocalTurn(act);
    if (!act)
        co_return;
    if (player->PlaysAsBot()) {
        PlayAsBot();
        co_return;
    }
    // Cleared before the offer, because an action offered there can set it.
    _hasPlayed = false;
    OfferTurn();
    co_await Ctx.WaitForHumanMove([this] { return _hasPlayed; });
    ResetInteraction();
}

::Rules::Card Play::RuleCard(const Cards::Card& card) {
    return ::Rules::MakeCard(card.Suit, card.Rank);
}

bool Play::Decide(const ::Rules::Remi::Move& move, bool human) {
    const auto position = Ctx.Table.Entering(static_cast<int>(State::Play));
    if (!position)
        return false;
    // A bot's move comes from the rules core and skips this test. A refused human move returns
    // before anything is reset, so the turn stays on offer.
    if (human && !::Rules::Remi::IsLegal(*position, move)) {
        Game::ShowIllegalMove();
        return false;
    }
    // Runs ahead of the write, so the time used is noted and no second play can start from the old
    // offers.
    if (human)
        ResetInteraction();
    Ctx.Table.Decide(*position, move);
    _hasPlayed = true;
    return true;
}

void Play::PlayAsBot() {
    Game& game = Ctx;
    const auto position = game.Table.Entering(static_cast<int>(State::Play));
    if (!position)
        return;
    // The bot gets the memory of earlier discards so that it can vary them. A Take in return is
    // treated as no play, and nothing is written.
    const ::Rules::Remi::Move move = ::Rules::Remi::Bot(*position, &game.DiscardsMade);
    if (move.action == ::Rules::Remi::Action::Take)
        Platform::Log::Error("Play: the bot has nothing to play from " +
                             std::to_string(position->Hand().Size()) + " cards");
    else
        Decide(move, false);
}

bool Play::TryMeld(const std::vector<Cards::Card*>& cards) {
    ::Rules::Remi::Move move;
    move.action = ::Rules::Remi::Action::Meld;
    move.meld = Ctx.MeldCount();
    for (const Cards::Card* card : cards)
        move.cards.push_back(RuleCard(*card));
    return Decide(move, true);
}

bool Play::TryLayOff(Cards::Card& card, int meld) {
    return Decide({RuleCard(card), ::Rules::Remi::Action::LayOff, {}, meld}, true);
}

bool Play::TryDiscard(Cards::Card& card) {
    return Decide({RuleCard(card), ::Rules::Remi::Action::Discard, {}, -1}, true);
}

void Play::DiscardOnTimeOut() {
    Game& game = Ctx;
    const auto& hand = game.CurrentPlayer->Hand->Cards;
    const Net::PropertySet& room = Game::RoomProperties();
    const auto found = room.find(Game::PropTookCard);
    const std::string taken = found != room.end() && found->second.Kind() == Net::ValueKind::String
                                  ? found->second.AsString()
                                  : std::string();
    Cards::Card* card = nullptr;
    // First choice is the card just taken, unless it came from the board or has left the hand. The
    // loop after it then walks back from the hand's end, and if the board's card is all that is
    // left nothing is discarded.
    for (Cards::Card* c : hand)
        if (c->Owner().Name() == taken && taken != game.BoardCard)
            card = c;
    for (auto it = hand.rbegin(); card == nullptr && it != hand.rend(); ++it)
        if ((*it)->Owner().Name() != game.BoardCard)
            card = *it;
    if (card != nullptr)
        TryDiscard(*card);
}

void Play::Toggle(Cards::Card& card) {
    auto it = std::find_if(_selected.begin(), _selected.end(),
                           [&](const Platform::Ref<Cards::Card>& c) { return c.Get() == &card; });
    if (it != _selected.end() && _selected.size() == 1) {
        // The only selected card clicked again goes to the board.
        TryDiscard(card);
        // The selection is left as it is: a refused card stays raised, and an accepted one is
        // lowered by the destructor.
        return;
    }
    if (it != _selected.end()) {
        _selected.erase(it);
        Raise(card, -kRaise);
    } else {
        _selected.emplace_back(&card);
        Raise(card, kRaise);
    }
}

void Play::OfferTurn() {
    Game& game = Ctx;
    // The drop targets sit on the board and the piles, which outlive this object, so the callbacks
    // test this token before they touch `this`.
    std::weak_ptr<bool> alive = _turn.Alive();
    _turn.OfferDrop(*game.Board, [this, alive](Cards::Card& card) {
        return !alive.expired() && TryDiscard(card);
    });
    for (int m = 0; m < game.MeldCount(); ++m) {
        auto* drop =
            game.Melds[static_cast<std::size_t>(m)]->Owner().AddComponent<Cards::Droppable>();
        drop->OnDropCb = [this, alive, m](Cards::Card& card) {
            return !alive.expired() && TryLayOff(card, m);
        };
        // Kept so that ResetInteraction can remove them; the player comes back to Play after a
        // meld, and old targets would pile up on the same object.
        _meldDrops.emplace_back(drop);
    }
    _turn.OfferCards(game.CurrentPlayer->Hand->Cards, [this](Cards::Card& card) { Toggle(card); });
    _turn.OfferButton(Localization::Action::Meld, [this] {
        std::vector<Cards::Card*> cards;
        for (auto& card : _selected)
            if (card)
                cards.push_back(card.Get());
        TryMeld(cards);
    });
    // The take and the plays before this one used part of the turn's time.
    _turn.StartTimer([this] { DiscardOnTimeOut(); }, game.TurnSpent);
}

void Play::ResetInteraction() {
    // Must come before the reset, since the elapsed time is read while the timer still runs.
    Ctx.NoteTurnSpent();
    _turn.Reset();
    _turn.HideButton();
    for (auto& drop : _meldDrops)
        if (drop)
            drop->DestroySelf();
    _meldDrops.clear();
}

}  // namespace Games::Remi::States
