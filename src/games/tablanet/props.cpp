/*
 * Builds the properties a new Tablanet room starts from. The deck goes in unshuffled, since its
 * order is settled later by the seed that Start proposes and Shuffle receives.
 */
#include "games/tablanet/props.hpp"

#include "cards/card.hpp"
#include "games/tablanet/game.hpp"
#include "games/tablanet/states/state.hpp"

namespace Games::Tablanet {

Net::PropertySet Props::Get() {
    return {{Game::PropStep, 0},
            {Game::PropState, static_cast<int>(States::State::Start)},
            {Game::PropFirst, 0},
            {Game::PropCurrent, 0},
            {Game::PropLast, 0},
            {Game::PropTables(Core::Team::First), 0},
            {Game::PropTables(Core::Team::Second), 0},
            {"Deck", GetSerializedDeck()},
            // Recorded empty from the start, so the room always names both team piles.
            {"Pile0", Net::Value::Strings{}},
            {"Pile1", Net::Value::Strings{}}};
}

std::vector<std::string> Props::GetSerializedDeck() {
    std::vector<std::string> deck;
    deck.reserve(::Rules::Tablanet::CaptureRules::kDeckSize);
    // Suits run outside and ranks inside, so a card stands at suit * 13 + rank: suit 1 with rank 0
    // is entry 13. The inner loop includes the ace. Keep this order, as one seed gives the same
    // shuffle only from the same start.
    for (int suit = 0; suit < Cards::kSuitCount; ++suit)
        for (int rank = 0; rank <= static_cast<int>(Cards::CardRank::Ace); ++rank)
            deck.push_back(Cards::Card::Serialize(static_cast<Cards::CardSuit>(suit),
                                                  static_cast<Cards::CardRank>(rank)));
    return deck;
}

}  // namespace Games::Tablanet
