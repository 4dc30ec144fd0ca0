/*
 * Seats decide the teams: parity splits the players in two, and partners share one pile. OnCreate
 * stores where the piles stand in the scene, BeforeActivate assigns them and may exchange their
 * places for the local player, and OnHide puts them back, so the positions must be stored before a
 * game is activated.
 */
#include "games/team_game_base.hpp"

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "ui/taken_cards_view.hpp"

namespace Games {

void TeamGameBase::OnCreate() {
    GameBase::OnCreate();
    if (FirstPile != nullptr)
        _lowerPosition = FirstPile->Transform().WorldPosition();
    if (SecondPile != nullptr)
        _upperPosition = SecondPile->Transform().WorldPosition();
}

void TeamGameBase::BeforeActivate() {
    TeamsPile.clear();
    for (Core::Player* player : Core::RoomTable::Players()) {
        player->Team = static_cast<Core::Team>(player->Seat % 2);
        player->Pile = player->Team == Core::Team::First ? FirstPile : SecondPile;
        // Partners repeat the key, for example seats 0 and 2; try_emplace keeps the first entry,
        // which already holds their shared pile.
        TeamsPile.try_emplace(player->Team, player->Pile);
    }
    Core::Player* me = Core::RoomTable::Me();
    // The local player's team pile is always the lower one.
    if (me != nullptr && me->Seat % 2 == 1 && FirstPile != nullptr && SecondPile != nullptr) {
        FirstPile->Transform().SetWorldPosition(_upperPosition);
        SecondPile->Transform().SetWorldPosition(_lowerPosition);
        _swapped = true;
    }
    for (Cards::CardStack* pile : {FirstPile, SecondPile}) {
        if (pile == nullptr)
            continue;
        // The pile is off while its object is activated and goes on last, with the object already
        // active.
        pile->SetEnabled(false);
        pile->Owner().SetActive(true);
        pile->SetEnabled(true);
    }
}

void TeamGameBase::RememberTaken(const std::vector<Cards::Card*>& cards) {
    if (TakenCards == nullptr)
        return;
    // Only suit and rank are passed on, so the view needs no pointer to the cards.
    std::vector<UI::TakenCardsView::Face> faces;
    for (const Cards::Card* card : cards)
        if (card != nullptr)
            faces.push_back({card->Suit, card->Rank});
    TakenCards->Remember(std::move(faces));
}

void TeamGameBase::OnHide() {
    if (TakenCards != nullptr)
        TakenCards->Forget();
    for (Core::Player* player : Core::RoomTable::Players()) {
        if (Platform::Ref<Core::Player>(player) && player->Pile != nullptr)
            player->Pile->SetEnabled(false);
    }
    // The flag is set only after both piles were found non-null, hence no test here; clearing it
    // keeps a second hide from moving them again.
    if (_swapped) {
        FirstPile->Transform().SetWorldPosition(_lowerPosition);
        SecondPile->Transform().SetWorldPosition(_upperPosition);
        _swapped = false;
    }
}

}  // namespace Games
