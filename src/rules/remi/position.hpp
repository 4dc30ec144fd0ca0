#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/card_move.hpp"
#include "rules/position_memory.hpp"
#include "rules/room_value.hpp"
#include "rules/shedding/shedding.hpp"
#include "rules/table.hpp"

namespace Rules::Remi {

// The room's "state" values.
enum class State : std::int32_t {
    Start = 0,
    Shuffle = 1,
    Take = 2,
    Took = 3,
    Play = 4,
    Played = 5,
    End = 6,
    Vote = 7,
};

// What the player on turn does with a hand card.
enum class Action : std::int32_t { Take, Meld, LayOff, Discard };

// A decision: in Take, the card taken from the deck or the board (none when both are empty
// and the turn passes); in Play, a new meld of `cards`, a lay-off of `card` onto meld `meld`,
// or the discard of `card`.
struct Move {
    std::optional<Card> card;
    Action action = Action::Take;
    std::vector<Card> cards;
    int meld = -1;
    friend bool operator==(const Move&, const Move&) = default;

    static Move TakeOf(std::optional<Card> card) { return {card, Action::Take, {}, -1}; }
};

// Cards dealt to every hand; the leader gets one more.
constexpr int CardsNeeded(int players) {
    return players == 2 ? 10 : 7;
}

// The most melds a table can hold: three cards each from one deck.
inline constexpr int kMaxMelds = kFullDeck / 3;

// The room key of a meld pile, "Meld0", "Meld1", ...
std::string MeldKey(int meld);

// Remi as a value: the table, the melds ("Meld0", ... without a gap), the card of the last take
// ("dropCard"), the card taken from the board this turn ("boardCard", "" for none), the play
// written with Played ("meld", "playCards") and how often the board refilled the deck this game
// ("refills", none for 0).
struct Position : Table {
    using Move = Rules::Remi::Move;
    std::vector<Pile> melds;
    int refills = 0;
    std::optional<Card> tookCard;
    std::optional<Card> boardCard;
    std::optional<Move> played;

    State GetState() const { return static_cast<State>(state); }
    bool InPlay() const { return GetState() == State::Take || GetState() == State::Play; }
};

Position Initial(int players);
RoomProperties InitialRoom();
Position FromRoom(const RoomProperties& room, int players);

// In Take: the deck's first and last card and the board's top card; nothing when deck and
// board are empty. In Play: every meld of hand cards, every lay-off and every discard but the
// card taken from the board; a meld or lay-off that would leave only that card is none.
std::vector<Move> Legal(const Position& position);
bool IsLegal(const Position& position, const Move& move);
void ApplyInPlace(Position& position, const Move& move);
using ::Rules::Apply;

// Start (with its seed), Shuffle, Took, Played and End. Took refills the emptied deck from the
// board at most Melds::kRefills times a game; a discard that leaves the deck empty ends the game
// with the lowest hand as the winner (Melds::LowestHand from the next seat on).
// With `moves`, also the transition's card moves.
void AdvanceInPlace(Position& position, std::int32_t seed = 0, CardMoves* moves = nullptr);
using ::Rules::Advance;

RoomProperties Writes(const Position& before, const Position& after);

// The bot takes the deck's last card (the one on top, which a human is offered too), or the
// board's top card when the deck is empty or that card makes a meld or a lay-off. In Play it lays
// down its largest meld, else lays off a card, else discards its least useful card (no partner for
// a meld, the highest of those), never the card taken from the board. From a position the memory
// met before the discard is another card (Melds::DiscardChoice), so bots do not go round for ever.
Move Bot(const Position& position, PositionMemory* memory = nullptr);

}  // namespace Rules::Remi
