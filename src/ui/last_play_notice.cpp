/*
 * Finds plays by comparing hands from frame to frame instead of being told of them. While a game
 * is on, OnFrame copies the players' hands, compares them with the copy kept from the frame
 * before, and shows the panel when exactly one hand changed and it lost one card. The copy is
 * dropped when no game is on or the component is deactivated, so the next frame with a game only
 * takes a new base to compare with.
 */
#include "ui/last_play_notice.hpp"

#include <algorithm>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/time.hpp"
#include "engine/ui/text.hpp"
#include "ui/style.hpp"

namespace UI {

namespace {}  // namespace

std::string LastPlayNotice::CardLabel(const Cards::Card& card) {
    static const char* const kRanks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                         "9", "10", "J", "Q", "K", "A"};
    static const char* const kSuits[] = {"\u2663", "\u2666", "\u2665", "\u2660"};
    // Both values index the tables from 0, and one outside them is pulled to the nearest end: rank
    // 8 with suit 2 gives "10♥".
    const int rank = std::clamp(static_cast<int>(card.Rank), 0, 12);
    const int suit = std::clamp(static_cast<int>(card.Suit), 0, 3);
    return std::string(kRanks[rank]) + kSuits[suit];
}

void LastPlayNotice::OnFrame() {
    if (Panel == nullptr)
        return;
    const double now = Platform::Time::SinceStart();
    // Runs before the check for a game, so that a notice still expires after the game has ended.
    if (Panel->ActiveSelf() && now >= _hideAt)
        Panel->SetActive(false);
    if (!Core::RoomTable::Playing()) {
        _hands.clear();
        return;
    }
    std::vector<Hand> hands;
    for (Core::Player* player : Core::RoomTable::Players()) {
        Hand hand{player->Seat, {}};
        if (player->Hand != nullptr)
            for (Cards::Card* card : player->Hand->Cards)
                hand.cards.emplace_back(card);
        hands.push_back(std::move(hand));
    }
    // One card gone from one hand since the last frame, the other hands as they were.
    const Cards::Card* played = nullptr;
    int by = -1, changed = 0;
    if (hands.size() == _hands.size()) {
        for (std::size_t i = 0; i < hands.size(); ++i) {
            const auto& before = _hands[i].cards;
            const auto& after = hands[i].cards;
            if (before == after)
                continue;
            ++changed;
            // Going from 5 cards to 4 gives a played card. A hand that grew or lost several still
            // counts as changed but names no card.
            if (before.size() == after.size() + 1) {
                for (const auto& card : before)
                    if (card && std::find(after.begin(), after.end(), card) == after.end()) {
                        played = card.Get();
                        by = hands[i].seat;
                    }
            }
        }
    }
    _hands = std::move(hands);
    if (changed != 1 || played == nullptr)
        return;
    for (Core::Player* player : Core::RoomTable::Players())
        if (player->Seat == by && Who != nullptr)
            Who->SetText(player->Username);
    if (What != nullptr) {
        What->SetText(CardLabel(*played));
        const bool red =
            played->Suit == Cards::CardSuit::Diamond || played->Suit == Cards::CardSuit::Heart;
        What->SetColor(red ? Style::RedSuit : Style::BlackSuit);
    }
    Panel->SetActive(true);
    _hideAt = now + ShowSeconds;
}

void LastPlayNotice::OnDeactivate() {
    _hands.clear();
    if (Panel != nullptr)
        Panel->SetActive(false);
}

}  // namespace UI
