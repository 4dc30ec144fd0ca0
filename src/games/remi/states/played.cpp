#include "games/remi/states/played.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/property_set_extensions.hpp"
#include "core/player.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "games/remi/game.hpp"
#include "games/remi/states/state.hpp"

namespace Games::Remi::States {

namespace {

// The cards in `cards` ordered as `faces` lists them.
std::vector<Cards::Card*> InOrder(const std::vector<Cards::Card*>& cards,
                                  const std::vector<MeldCard>& faces) {
    std::vector<Cards::Card*> ordered;
    for (const MeldCard& face : faces)
        for (Cards::Card* card : cards)
            if (Game::ToMeldCard(*card) == face)
                ordered.push_back(card);
    return ordered;
}

}  // namespace

Platform::Routine Played::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr || player->Hand == nullptr || game.Board == nullptr)
        co_return;
    std::vector<Cards::Card*>& hand = player->Hand->Cards;
    std::vector<Cards::Card*> cards;
    for (const std::string& name : _cards) {
        auto it = std::find_if(hand.begin(), hand.end(),
                               [&](const Cards::Card* c) { return c->Owner().Name() == name; });
        if (it != hand.end() && std::find(cards.begin(), cards.end(), *it) == cards.end())
            cards.push_back(*it);
    }
    const int melds = game.MeldCount();
    std::vector<MeldCard> arranged;
    bool allowed = !cards.empty() && cards.size() == _cards.size();
    if (allowed && _meld == -1) {
        allowed = cards.size() == 1 && cards[0]->Owner().Name() != game.BoardCard;
    } else if (allowed && _meld >= 0 && _meld < melds) {
        const auto grown =
            cards.size() == 1
                ? Melds::LayOff(
                      Game::ToMeldCards(game.Melds[static_cast<std::size_t>(_meld)]->Cards),
                      Game::ToMeldCard(*cards[0]))
                : std::nullopt;
        allowed = grown.has_value();
        if (grown)
            arranged = *grown;
    } else if (allowed && _meld == melds && melds < Game::kMaxMelds) {
        const auto meld = Melds::AsMeld(Game::ToMeldCards(cards));
        allowed = meld.has_value();
        if (meld)
            arranged = *meld;
    } else {
        allowed = false;
    }

    Net::PropertySet props;
    if (!allowed) {
        // Only a faulty writer gets here: the player plays on from the same hand.
        Platform::Log::Error("Played: the play of " + std::to_string(_cards.size()) +
                             " cards to meld " + std::to_string(_meld) + " is not allowed");
        props[Game::PropState] = static_cast<int>(State::Play);
        game.TrySetProperties(std::move(props));
        co_return;
    }

    // A discard ends the turn: the box stops saying so (a meld or a lay-off plays on).
    if (_meld == -1)
        player->ResetColor();
    for (Cards::Card* card : cards)
        hand.erase(std::find(hand.begin(), hand.end(), card));
    Extensions::PropertySetExtensions::Add(props, *player->Hand);
    std::vector<Platform::Routine> moves;
    Cards::CardStack& target =
        _meld == -1 ? *game.Board : *game.Melds[static_cast<std::size_t>(_meld)];
    if (_meld == -1) {
        target.Cards.push_back(cards[0]);
    } else {
        std::vector<Cards::Card*> all = target.Cards;
        all.insert(all.end(), cards.begin(), cards.end());
        target.Cards = InOrder(all, arranged);
    }
    for (Cards::Card* card : cards)
        moves.push_back(card->MoveTo(target));
    Extensions::PropertySetExtensions::Add(props, target);

    State next = State::Play;
    if (hand.empty()) {
        next = State::End;
    } else if (_meld == -1 && game.Deck->Cards.empty()) {
        // The deck has run out for good: the lowest hand wins.
        game.CurrentPlayer = game.LowestHand();
        props[Game::PropCurrent] = game.CurrentPlayer->Seat;
        next = State::End;
    } else if (_meld == -1) {
        game.CurrentPlayer = game.NextPlayer();
        props[Game::PropCurrent] = game.CurrentPlayer->Seat;
        next = State::Take;
    }
    props[Game::PropState] = static_cast<int>(next);
    game.TrySetProperties(std::move(props));
    co_await game.RunSequentially(std::move(moves));
}

}  // namespace Games::Remi::States
