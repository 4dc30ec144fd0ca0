/*
 * Translates between the messages members send and the rules core's moves for five card games.
 * Read checks form only (the kind, the card names, the ranges) and never asks IsLegal, so a move
 * it returns may still be refused. Write goes the other way and stamps the message with the
 * position's step. TimeOut tries simple choices, mostly from the end of the hand, and turns to the
 * game's Bot when none is legal. Crazy Eights and Mau Mau share one reader and one time-out
 * routine, which differ only in the names and the wild rank passed in.
 */
#include "net/authority/game_moves.hpp"

#include <array>
#include <exception>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace Net::Authority {

namespace {

using Rules::Card;

// ParseCard reports a bad name by throwing. Catching that here gives a malformed name the same
// empty result as a missing one, so callers need a single test and no exception leaves Read
// because of a member's text.
std::optional<Card> CardOf(const std::optional<std::string>& name) {
    if (!name)
        return std::nullopt;
    try {
        return Rules::ParseCard(*name);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Cards::CardSuit> SuitOf(const std::optional<int>& suit) {
    // The number comes straight from a message, so its range is tested before the cast; otherwise
    // a move could carry a value that is none of the suits.
    if (!suit || *suit < 0 || *suit >= Cards::kSuitCount)
        return std::nullopt;
    return static_cast<Cards::CardSuit>(*suit);
}

// The shedding games' moves: a card laid, a wild card laid with the suit it names, and the
// kinds that need nothing more (draw, pass, ...).
template <class Move, class Kind = decltype(Move{}.kind)>
std::optional<Move> ReadShedding(const Messages::MoveMessage& message,
                                 std::pair<std::string_view, Kind> drop,
                                 std::pair<std::string_view, Kind> dropWild,
                                 std::initializer_list<std::pair<std::string_view, Kind>> plain) {
    Move move;
    // Kinds without a card are matched first and return before the card is looked at, so a "take"
    // is read the same whether or not the message also carries a card.
    for (const auto& [name, kind] : plain) {
        if (message.kind == name) {
            move.kind = kind;
            return move;
        }
    }
    const auto card = CardOf(message.card);
    // From here on a card is required, and the kind must be one of the two laying kinds;
    // everything else is no move of the game.
    if (!card || (message.kind != drop.first && message.kind != dropWild.first))
        return std::nullopt;
    move.card = *card;
    move.kind = message.kind == drop.first ? drop.second : dropWild.second;
    // Only the wild kind reads the suit. There a missing or out-of-range suit refuses the whole
    // message, while a suit sent along with an ordinary drop is ignored.
    if (message.kind == dropWild.first) {
        const auto suit = SuitOf(message.suit);
        if (!suit)
            return std::nullopt;
        move.suit = *suit;
    }
    return move;
}

// Builds the part all messages share. Without `card` the message's card stays unset, as for "take"
// or "pass"; callers add the suit, source pile, card list or meld number afterwards.
Messages::MoveMessage MessageOf(int step, std::string kind, std::optional<Card> card = {}) {
    Messages::MoveMessage message;
    message.step = step;
    message.kind = std::move(kind);
    if (card)
        message.card = Rules::CardName(*card);
    return message;
}

// The suit the hand holds most, the card being laid left out; ties to the first suit.
Cards::CardSuit MostHeldSuit(const Rules::Pile& hand, Card laid) {
    std::array<int, Cards::kSuitCount> counts{};
    for (Card card : hand)
        if (card != laid)
            ++counts[static_cast<std::size_t>(Rules::SuitOf(card))];
    std::size_t best = 0;
    // The strict comparison is what gives ties to the lower suit: counts of 1, 3, 3 with nothing
    // higher after them pick index 1. When the laid card was the only one, all counts are zero and
    // index 0 stays.
    for (std::size_t s = 1; s < counts.size(); ++s)
        if (counts[s] > counts[best])
            best = s;
    return static_cast<Cards::CardSuit>(best);
}

// The shedding games' time-out: the last card of the hand that may be laid (a wild one naming
// the suit held most), else what the bot does (draw or pass).
template <class G, class Kind>
typename G::Move SheddingTimeOut(const typename G::Position& p, Cards::CardRank wild, Kind drop,
                                 Kind dropWild, typename G::Move fallback) {
    const Rules::Pile& hand = p.Hand();
    for (int i = hand.Size() - 1; i >= 0; --i) {
        const Card card = hand[i];
        // A card of the wild rank is tried first as a wild drop with a named suit. If that is not
        // legal, the same card is still tried as an ordinary drop below before the scan moves on.
        if (Rules::RankOf(card) == wild) {
            const typename G::Move wildMove{dropWild, card, MostHeldSuit(hand, card)};
            if (G::IsLegal(p, wildMove))
                return wildMove;
        }
        // Club only fills the suit field here; Write sends no suit for an ordinary drop.
        const typename G::Move plain{drop, card, Cards::CardSuit::Club};
        if (G::IsLegal(p, plain))
            return plain;
    }
    return fallback;
}

}  // namespace

std::optional<Rules::CrazyEights::Move> GameMoves<Rules::CrazyEightsGame>::Read(
    const Messages::MoveMessage& message, const Rules::CrazyEights::Position&) {
    using Rules::CrazyEights::MoveKind;
    return ReadShedding<Rules::CrazyEights::Move>(
        message, {"drop", MoveKind::Drop}, {"dropEight", MoveKind::DropEight},
        {{"take", MoveKind::Take}, {"pass", MoveKind::Pass}});
}

Rules::CrazyEights::Move GameMoves<Rules::CrazyEightsGame>::TimeOut(
    const Rules::CrazyEights::Position& p, Rules::BotContext& bots) {
    using Rules::CrazyEights::MoveKind;
    // The bot's move is an argument, so it is worked out before the hand is scanned, even when a
    // card is then found and the bot's choice is dropped.
    return SheddingTimeOut<Rules::CrazyEightsGame>(p, Cards::CardRank::Eight, MoveKind::Drop,
                                                   MoveKind::DropEight,
                                                   Rules::CrazyEightsGame::Bot(p, bots));
}

std::optional<Rules::Maumau::Move> GameMoves<Rules::MaumauGame>::Read(
    const Messages::MoveMessage& message, const Rules::Maumau::Position&) {
    using Rules::Maumau::MoveKind;
    // Mau Mau accepts one kind more than Crazy Eights, "surrender", and its wild kind is named
    // after the jack.
    return ReadShedding<Rules::Maumau::Move>(
        message, {"drop", MoveKind::Drop}, {"dropJack", MoveKind::DropJack},
        {{"take", MoveKind::Take}, {"pass", MoveKind::Pass}, {"surrender", MoveKind::Surrend}});
}

Rules::Maumau::Move GameMoves<Rules::MaumauGame>::TimeOut(const Rules::Maumau::Position& p,
                                                          Rules::BotContext& bots) {
    using Rules::Maumau::MoveKind;
    return SheddingTimeOut<Rules::MaumauGame>(p, Cards::CardRank::Jack, MoveKind::Drop,
                                              MoveKind::DropJack, Rules::MaumauGame::Bot(p, bots));
}

std::optional<Rules::Sevens::Move> GameMoves<Rules::SevensGame>::Read(
    const Messages::MoveMessage& message, const Rules::Sevens::Position&) {
    using Rules::Sevens::MoveKind;
    // Surrender is settled before the card is parsed, so it needs none; the 0 merely fills the
    // card field.
    if (message.kind == "surrender")
        return Rules::Sevens::Move{MoveKind::Surrend, 0};
    const auto card = CardOf(message.card);
    if (message.kind != "play" || !card)
        return std::nullopt;
    return Rules::Sevens::Move{MoveKind::Card, *card};
}

Rules::Sevens::Move GameMoves<Rules::SevensGame>::TimeOut(const Rules::Sevens::Position& p,
                                                          Rules::BotContext& bots) {
    using Rules::Sevens::MoveKind;
    const Rules::Pile& hand = p.Hand();
    // The last legal card in the hand is played. Surrender is considered only after every card has
    // failed, and the bot decides only if surrender is not legal either.
    for (int i = hand.Size() - 1; i >= 0; --i) {
        const Rules::Sevens::Move move{MoveKind::Card, hand[i]};
        if (Rules::SevensGame::IsLegal(p, move))
            return move;
    }
    const Rules::Sevens::Move surrender{MoveKind::Surrend, 0};
    return Rules::SevensGame::IsLegal(p, surrender) ? surrender : Rules::SevensGame::Bot(p, bots);
}

std::optional<Rules::Tablanet::Move> GameMoves<Rules::TablanetGame>::Read(
    const Messages::MoveMessage& message, const Rules::Tablanet::Position&) {
    using Rules::Tablanet::MoveKind;
    // Both kinds need the hand card being played, so a message without a readable one is refused
    // before its kind is looked at.
    const auto card = CardOf(message.card);
    if (!card)
        return std::nullopt;
    Rules::Tablanet::Move move;
    move.card = *card;
    // A give must list no table cards. One that does matches neither this test nor the next and is
    // refused, not read as a capture.
    if (message.kind == "give" && message.cards.empty()) {
        move.kind = MoveKind::Give;
        return move;
    }
    // The size is bounded before any name is parsed, so an overlong list from a message never
    // reaches the PushBack calls below.
    if (message.kind != "capture" || message.cards.empty() ||
        message.cards.size() > static_cast<std::size_t>(Rules::Pile::kCapacity))
        return std::nullopt;
    move.kind = MoveKind::Take;
    for (const std::string& name : message.cards) {
        const auto captured = CardOf(name);
        // One unreadable name refuses the whole capture; dropping just that card would turn it
        // into a different move.
        if (!captured)
            return std::nullopt;
        move.captured.PushBack(*captured);
    }
    return move;
}

Rules::Tablanet::Move GameMoves<Rules::TablanetGame>::TimeOut(const Rules::Tablanet::Position& p,
                                                              Rules::BotContext& bots) {
    // As the human's own client: the selection dropped, the last hand card given.
    if (!p.Hand().Empty()) {
        Rules::Tablanet::Move give;
        give.kind = Rules::Tablanet::MoveKind::Give;
        give.card = p.Hand().Back();
        if (Rules::TablanetGame::IsLegal(p, give))
            return give;
    }
    return Rules::TablanetGame::Bot(p, bots);
}

std::optional<Rules::Remi::Move> GameMoves<Rules::RemiGame>::Read(
    const Messages::MoveMessage& message, const Rules::Remi::Position& p) {
    using Rules::Remi::Action;
    using Rules::Remi::Move;
    // The back of each pile is its top, so "deck" and "board" take the back card and "deckBottom"
    // the deck's front. Read needs the position here to turn the pile's name into a card.
    if (message.kind == "take") {
        // The deck's cards are hidden: a take names where it takes from, not the card.
        const std::string from = message.from.value_or("");
        if (from == "deck" && !p.deck.Empty())
            return Move::TakeOf(p.deck.Back());
        if (from == "deckBottom" && !p.deck.Empty())
            return Move::TakeOf(p.deck.Front());
        if (from == "board" && !p.board.Empty())
            return Move::TakeOf(p.board.Back());
        // A known pile that is empty still gives a move, so the message counts as read and is
        // refused later; an unknown pile name gives no move at all.
        if (from == "deck" || from == "deckBottom" || from == "board")
            return Move{Card{0}, Action::Discard, {}, -2};  // nothing there: refused as illegal
        return std::nullopt;
    }
    // Passing is a take without a card, and Write turns such a take back into "pass".
    if (message.kind == "pass")
        return Move::TakeOf(std::nullopt);
    if (message.kind == "meld") {
        // A meld names its cards in the list only. A message that also sets the single card is
        // refused, as is an empty list or one longer than a full deck.
        if (message.cards.empty() || message.card ||
            message.cards.size() > static_cast<std::size_t>(Rules::kFullDeck))
            return std::nullopt;
        // The new meld gets the index just past the existing ones: with two melds on the table, 0
        // and 1, it is 2. The message carries no such number, so it is taken from the position.
        Move move{std::nullopt, Action::Meld, {}, static_cast<int>(p.melds.size())};
        for (const std::string& name : message.cards) {
            const auto card = CardOf(name);
            if (!card)
                return std::nullopt;
            move.cards.push_back(*card);
        }
        return move;
    }
    const auto card = CardOf(message.card);
    if (!card)
        return std::nullopt;
    if (message.kind == "discard")
        return Move{*card, Action::Discard, {}, -1};
    // A lay-off without a meld number is refused here. The number itself is passed on unchecked,
    // so whether that meld exists is not settled by Read.
    if (message.kind == "layOff" && message.meld)
        return Move{*card, Action::LayOff, {}, *message.meld};
    return std::nullopt;
}

Rules::Remi::Move GameMoves<Rules::RemiGame>::TimeOut(const Rules::Remi::Position& p,
                                                      Rules::BotContext& bots) {
    using Rules::Remi::Action;
    using Rules::Remi::Move;
    if (p.GetState() == Rules::Remi::State::Take) {
        // The card the human is offered: the deck's top, or the board's when the deck is out.
        if (!p.deck.Empty())
            return Move::TakeOf(p.deck.Back());
        // With both piles empty this becomes a take without a card, which is a pass.
        return Move::TakeOf(p.board.Empty() ? std::nullopt : std::optional(p.board.Back()));
    }
    // The card just taken, or when it may not be discarded the hand's last other card.
    if (p.tookCard) {
        // The card just taken is offered back first, so a player whose time ran out keeps the hand
        // held before the take whenever the rules allow it.
        const Move took{*p.tookCard, Action::Discard, {}, -1};
        if (Rules::RemiGame::IsLegal(p, took))
            return took;
    }
    const Rules::Pile& hand = p.Hand();
    for (int i = hand.Size() - 1; i >= 0; --i) {
        const Move discard{hand[i], Action::Discard, {}, -1};
        if (Rules::RemiGame::IsLegal(p, discard))
            return discard;
    }
    return Rules::RemiGame::Bot(p, bots);
}

Messages::MoveMessage GameMoves<Rules::CrazyEightsGame>::Write(
    const Rules::CrazyEights::Move& move, const Rules::CrazyEights::Position& p) {
    using Rules::CrazyEights::MoveKind;
    // The cases that break out of the switch share the "pass" message after it.
    switch (move.kind) {
        case MoveKind::Drop:
            return MessageOf(p.step, "drop", move.card);
        case MoveKind::DropEight: {
            Messages::MoveMessage message = MessageOf(p.step, "dropEight", move.card);
            // The suit travels as its number, the form SuitOf reads back and checks against the
            // suit count.
            message.suit = static_cast<int>(move.suit);
            return message;
        }
        case MoveKind::Take:
            return MessageOf(p.step, "take");
        case MoveKind::Pass:
        case MoveKind::Surrend:  // Mau Mau's only
            break;
    }
    return MessageOf(p.step, "pass");
}

Messages::MoveMessage GameMoves<Rules::MaumauGame>::Write(const Rules::Maumau::Move& move,
                                                          const Rules::Maumau::Position& p) {
    using Rules::Maumau::MoveKind;
    switch (move.kind) {
        case MoveKind::Drop:
            return MessageOf(p.step, "drop", move.card);
        case MoveKind::DropJack: {
            Messages::MoveMessage message = MessageOf(p.step, "dropJack", move.card);
            message.suit = static_cast<int>(move.suit);
            return message;
        }
        case MoveKind::Take:
            return MessageOf(p.step, "take");
        case MoveKind::Surrend:
            return MessageOf(p.step, "surrender");
        case MoveKind::Pass:
            break;
    }
    return MessageOf(p.step, "pass");
}

Messages::MoveMessage GameMoves<Rules::SevensGame>::Write(const Rules::Sevens::Move& move,
                                                          const Rules::Sevens::Position& p) {
    // Surrender carries no card, so the filler in the move's card field is never sent.
    if (move.kind == Rules::Sevens::MoveKind::Surrend)
        return MessageOf(p.step, "surrender");
    return MessageOf(p.step, "play", move.card);
}

Messages::MoveMessage GameMoves<Rules::TablanetGame>::Write(const Rules::Tablanet::Move& move,
                                                            const Rules::Tablanet::Position& p) {
    if (move.kind == Rules::Tablanet::MoveKind::Give)
        return MessageOf(p.step, "give", move.card);
    // `card` is the hand card played and `cards` the table cards it captures, the same split that
    // Read expects.
    Messages::MoveMessage message = MessageOf(p.step, "capture", move.card);
    for (Card card : move.captured)
        message.cards.push_back(Rules::CardName(card));
    return message;
}

Messages::MoveMessage GameMoves<Rules::RemiGame>::Write(const Rules::Remi::Move& move,
                                                        const Rules::Remi::Position& p) {
    using Rules::Remi::Action;
    switch (move.action) {
        case Action::Take: {
            // This test must come first, since the comparisons below read the card.
            if (!move.card)
                return MessageOf(p.step, "pass");
            Messages::MoveMessage message = MessageOf(p.step, "take");
            // The card is not sent, only the pile it comes from. The top is compared before the
            // bottom, so in a deck of one card, where both match, the message says "deck". A card
            // at neither end is reported as taken from the board.
            message.from = !p.deck.Empty() && *move.card == p.deck.Back()    ? "deck"
                           : !p.deck.Empty() && *move.card == p.deck.Front() ? "deckBottom"
                                                                             : "board";
            return message;
        }
        case Action::Meld: {
            // The move's meld index is left out, because Read works it out again from the number
            // of melds in the position.
            Messages::MoveMessage message = MessageOf(p.step, "meld");
            for (Card card : move.cards)
                message.cards.push_back(Rules::CardName(card));
            return message;
        }
        case Action::LayOff: {
            Messages::MoveMessage message = MessageOf(p.step, "layOff", move.card);
            message.meld = move.meld;
            return message;
        }
        case Action::Discard:
            break;
    }
    return MessageOf(p.step, "discard", move.card);
}

}  // namespace Net::Authority
