/*
 * Shows a capture on this client, in the same order as Given: fill in the payload, advance, show
 * the position, move the cards, pass the turn. In between it tints another player's capture for a
 * moment and records the cards with RememberTaken before they leave for the pile.
 */
#include "games/tablanet/states/taken.hpp"

#include <exception>

#include "cards/card.hpp"
#include "core/player.hpp"
#include "engine/log.hpp"
#include "games/tablanet/game.hpp"
#include "games/tablanet/states/colors.hpp"
#include "games/tablanet/states/state.hpp"

namespace Games::Tablanet::States {

Platform::Routine Taken::Handle() {
    Game& game = Ctx;
    Core::Player* player = game.CurrentPlayer;
    if (player == nullptr)
        co_return;
    player->ResetColor();
    auto before = game.Table.Entering(static_cast<int>(State::Taken));
    if (!before)
        co_return;
    try {
        before->handCard = ::Rules::ParseCard(_handCardRef);
        // Cleared so that the capture consists of just the names in this payload.
        before->boardCards.Clear();
        for (const std::string& name : _boardCardsRef)
            before->boardCards.PushBack(::Rules::ParseCard(name));
    } catch (const std::exception& error) {
        Platform::Log::Error("Taken: " + std::string(error.what()));
        co_return;
    }
    ::Rules::CardMoves moves;
    const auto after = game.Table.Advanced(*before, moves);
    if (!after)
        co_return;
    // Kept aside until the cards have moved, so CurrentPlayer names the capturer until then.
    Core::Player* next = Game::PlayerAt(after->current);
    game.Table.Show(*before, *after);

    CardTableView& view = game.Table.View();
    Platform::Ref<Cards::Card> hand(view.CardOf(before->handCard));
    // Refs, because a card may disappear during the pause; the loops below skip those that did.
    std::vector<Platform::Ref<Cards::Card>> captured;
    for (::Rules::Card card : before->boardCards)
        captured.emplace_back(view.CardOf(card));
    // Another player's capture shows, tinted, for a moment before it goes to the pile.
    if (!player->Me) {
        if (hand) {
            hand->SetIsShown(true);
            hand->SetColor(kSelected);
        }
        for (auto& card : captured)
            if (card)
                card->SetColor(kSelected);
        co_await Platform::Wait::Seconds(1.5);
        if (hand)
            hand->SetColor(kNormal);
    }
    // Needed for the local player's own capture too: its board cards still carry the yellow from
    // being selected in Play, which Take does not remove.
    for (auto& card : captured)
        if (card)
            card->SetColor(kNormal);

    // The hand card comes first, then the board cards in payload order, so a capture of two cards
    // gives a list of three.
    std::vector<Cards::Card*> taken{hand.Get()};
    for (auto& card : captured)
        taken.push_back(card.Get());
    game.RememberTaken(taken);
    co_await view.Play(std::move(moves));
    game.CurrentPlayer = next;
}

}  // namespace Games::Tablanet::States
