/*
 * Gives every game the same set of static functions, so that a template can drive any of them
 * through its type alone. A macro forwards the calls whose form is identical, while each struct
 * supplies what differs: its code, its bot's arguments and its piles. The pile walks build on each
 * other, with the team games and Remi adding their own piles to the walk over a plain table.
 * BotStep uses this shape to advance a position by one decision or transition, carrying a
 * BotContext from step to step.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/crazyeights/position.hpp"
#include "rules/maumau/position.hpp"
#include "rules/position_memory.hpp"
#include "rules/remi/position.hpp"
#include "rules/sevens/position.hpp"
#include "rules/shedding/shedding.hpp"
#include "rules/tablanet/position.hpp"
#include "rules/team_piles.hpp"
#include "utils/subtractive_random.hpp"

namespace Rules {

// What a table of bots carries besides the position: the generator of their random draws and
// of the seeds they propose, and the bots' memory of repeated positions.
struct BotContext {
    explicit BotContext(std::int32_t seed) : random(seed) {}
    // Serves both the bots that use chance and the seeds of new games, so the order in which they
    // draw affects the rest of a run.
    Utils::SubtractiveRandom random;
    PositionMemory memory;
};

// The deck, the board or a hand of a table.
inline const Pile& PileOfTable(const Table& t, PileRef pile) {
    // Team and Meld are not piles of a Table and would end up at the deck, so games that have such
    // piles must handle those kinds before calling this. The reference points into `t` and is
    // valid only as long as it.
    switch (pile.kind) {
        case PileRef::Kind::Board:
            return t.board;
        case PileRef::Kind::Hand:
            return t.HandOf(pile.index);
        default:
            return t.deck;
    }
}

// One face for every game, so that drivers (self-play, perft, replays, benchmarks) are
// written once: the position and move types, the game's functions, its decision and start
// states, its bot, every pile of a position (and the one a PileRef names) and the room keys of
// the piles beyond the table's.
template <class P, class M>
struct GameFace {
    using Position = P;
    using Move = M;
};

// Must be expanded inside a struct derived from GameFace, which supplies the names Position and
// Move. NS is the game's namespace. AdvanceInPlace leaves out the card moves, so drivers that do
// not show the game record none; AdvanceMoving is written in each struct for those that do.
#define CARDROOM_RULES_FACE(NS)                                          \
    static Position Initial(int players) {                               \
        return NS::Initial(players);                                     \
    }                                                                    \
    static RoomProperties InitialRoom() {                                \
        return NS::InitialRoom();                                        \
    }                                                                    \
    static Position FromRoom(const RoomProperties& room, int players) {  \
        return NS::FromRoom(room, players);                              \
    }                                                                    \
    static std::vector<Move> Legal(const Position& p) {                  \
        return NS::Legal(p);                                             \
    }                                                                    \
    static bool IsLegal(const Position& p, const Move& m) {              \
        return NS::IsLegal(p, m);                                        \
    }                                                                    \
    static void ApplyInPlace(Position& p, const Move& m) {               \
        NS::ApplyInPlace(p, m);                                          \
    }                                                                    \
    static void AdvanceInPlace(Position& p, std::int32_t seed) {         \
        NS::AdvanceInPlace(p, seed);                                     \
    }                                                                    \
    static RoomProperties Writes(const Position& a, const Position& b) { \
        return NS::Writes(a, b);                                         \
    }

// Has no piles beyond the table's, so its ForTable is the base that the other games' walks reuse.
struct CrazyEightsGame : GameFace<CrazyEights::Position, CrazyEights::Move> {
    static constexpr const char* kCode = "cre";
    static std::vector<std::string> ExtraPiles() { return {}; }
    CARDROOM_RULES_FACE(CrazyEights)
    static void AdvanceMoving(Position& p, std::int32_t seed, CardMoves& moves) {
        // The same transition as AdvanceInPlace, with its card moves added to `moves`. The list is
        // not cleared here, so a caller that wants one transition's moves must empty it first.
        CrazyEights::AdvanceInPlace(p, seed, &moves);
    }
    // Separates the two ways forward: ApplyInPlace where this is true, AdvanceInPlace elsewhere.
    // Vote is neither, and advancing from it throws.
    static bool Decides(const Position& p) { return p.InPlay(); }
    static bool Starts(const Position& p) { return p.GetState() == CrazyEights::State::Start; }
    // Gets the memory so that a position that comes back can lead to a different named suit.
    static Move Bot(const Position& p, BotContext& c) { return CrazyEights::Bot(p, c.memory); }
    template <class F>
    static void ForEachPile(const Position& p, F f) {
        ForTable(p, f);
    }
    static const Pile& PileOf(const Position& p, PileRef pile) { return PileOfTable(p, pile); }
    template <class F>
    static void ForTable(const Table& t, F f) {
        // Deck, board, then the hands from seat 0. Only seats in the game are visited: two players
        // give four calls.
        f(t.deck);
        f(t.board);
        for (int s = 0; s < t.players; ++s)
            f(t.HandOf(s));
    }
};

struct MaumauGame : GameFace<Maumau::Position, Maumau::Move> {
    static constexpr const char* kCode = "mau";
    static std::vector<std::string> ExtraPiles() { return {}; }
    CARDROOM_RULES_FACE(Maumau)
    static void AdvanceMoving(Position& p, std::int32_t seed, CardMoves& moves) {
        Maumau::AdvanceInPlace(p, seed, &moves);
    }
    static bool Decides(const Position& p) { return p.InPlay(); }
    static bool Starts(const Position& p) { return p.GetState() == Maumau::State::Start; }
    // The context goes unused because this bot decides from the position alone; the parameter
    // stays so that BotStep can call every bot alike.
    static Move Bot(const Position& p, BotContext&) { return Maumau::Bot(p); }
    template <class F>
    static void ForEachPile(const Position& p, F f) {
        CrazyEightsGame::ForTable(p, f);
    }
    static const Pile& PileOf(const Position& p, PileRef pile) { return PileOfTable(p, pile); }
};

struct SevensGame : GameFace<Sevens::Position, Sevens::Move> {
    static constexpr const char* kCode = "sdm";
    // These keys name the same two piles that ForTeamTable adds to its walk; a change to one needs
    // the same change to the other.
    static std::vector<std::string> ExtraPiles() { return {TeamPiles::Key(0), TeamPiles::Key(1)}; }
    CARDROOM_RULES_FACE(Sevens)
    static void AdvanceMoving(Position& p, std::int32_t seed, CardMoves& moves) {
        Sevens::AdvanceInPlace(p, seed, &moves);
    }
    static bool Decides(const Position& p) { return p.InPlay(); }
    // The start state has another name in this game, which callers need not know.
    static bool Starts(const Position& p) { return p.GetState() == Sevens::State::GameStart; }
    // Takes the generator rather than the memory, so its choices use up draws that would otherwise
    // go to later seeds.
    static Move Bot(const Position& p, BotContext& c) { return Sevens::Bot(p, c.random); }
    template <class F>
    static void ForEachPile(const Position& p, F f) {
        ForTeamTable(p, p.teams, f);
    }
    static const Pile& PileOf(const Position& p, PileRef pile) {
        // Team is caught first because PileOfTable would answer it with the deck.
        return pile.kind == PileRef::Kind::Team ? p.teams.Of(pile.index) : PileOfTable(p, pile);
    }
    template <class F>
    static void ForTeamTable(const Table& t, const TeamPiles& teams, F f) {
        // The team piles come as a separate argument because Table does not hold them; this lets
        // Tablanet share the walk despite its different position type.
        CrazyEightsGame::ForTable(t, f);
        f(teams.Of(0));
        f(teams.Of(1));
    }
};

struct TablanetGame : GameFace<Tablanet::Position, Tablanet::Move> {
    static constexpr const char* kCode = "tbl";
    static std::vector<std::string> ExtraPiles() { return SevensGame::ExtraPiles(); }
    CARDROOM_RULES_FACE(Tablanet)
    static void AdvanceMoving(Position& p, std::int32_t seed, CardMoves& moves) {
        Tablanet::AdvanceInPlace(p, seed, &moves);
    }
    static bool Decides(const Position& p) { return p.InPlay(); }
    static bool Starts(const Position& p) { return p.GetState() == Tablanet::State::Start; }
    static Move Bot(const Position& p, BotContext& c) { return Tablanet::Bot(p, c.random); }
    template <class F>
    static void ForEachPile(const Position& p, F f) {
        // Visits the team piles too, since captured cards would otherwise be missing from a count
        // of the deck.
        SevensGame::ForTeamTable(p, p.teams, f);
    }
    static const Pile& PileOf(const Position& p, PileRef pile) {
        return pile.kind == PileRef::Kind::Team ? p.teams.Of(pile.index) : PileOfTable(p, pile);
    }
};

struct RemiGame : GameFace<Remi::Position, Remi::Move> {
    static constexpr const char* kCode = "rem";
    static std::vector<std::string> ExtraPiles() {
        std::vector<std::string> keys;
        // Lists a key for every meld the game allows, not just those laid, because no position is
        // at hand to ask.
        for (int m = 0; m < Remi::kMaxMelds; ++m)
            keys.push_back(Remi::MeldKey(m));
        return keys;
    }
    CARDROOM_RULES_FACE(Remi)
    static void AdvanceMoving(Position& p, std::int32_t seed, CardMoves& moves) {
        Remi::AdvanceInPlace(p, seed, &moves);
    }
    static bool Decides(const Position& p) { return p.InPlay(); }
    static bool Starts(const Position& p) { return p.GetState() == Remi::State::Start; }
    static Move Bot(const Position& p, BotContext& c) { return Remi::Bot(p, &c.memory); }
    template <class F>
    static void ForEachPile(const Position& p, F f) {
        CrazyEightsGame::ForTable(p, f);
        // Covers only the melds present in this position, so the number of calls grows as melds
        // are laid.
        for (const Pile& meld : p.melds)
            f(meld);
    }
    // A meld pile past the last meld on the table is empty.
    static const Pile& PileOf(const Position& p, PileRef pile) {
        // Static, so that the returned reference stays valid after the call.
        static const Pile kNone;
        if (pile.kind != PileRef::Kind::Meld)
            return PileOfTable(p, pile);
        // With three melds on the table, index 2 gives the last one and index 3 gives the empty
        // pile.
        return pile.index < p.melds.size() ? p.melds[pile.index] : kNone;
    }
};

#undef CARDROOM_RULES_FACE

// One step of a table of bots: the bot on turn decides, or the next transition runs (a new
// game proposes a seed from the context's generator and forgets the last game's positions).
// Returns true when the step began a new game.
template <class G>
bool BotStep(typename G::Position& position, BotContext& context) {
    if (G::Decides(position)) {
        G::ApplyInPlace(position, G::Bot(position, context));
        return false;
    }
    // Read before advancing, because the transition leaves the start state.
    const bool starts = G::Starts(position);
    // Emptied so that visits counted in the last game do not influence choices in the new one.
    if (starts)
        context.memory.Clear();
    // A number is drawn only when a game starts; other transitions get 0 and leave the generator's
    // sequence untouched.
    G::AdvanceInPlace(position, starts ? context.random.Next() : 0);
    // The first step from a fresh Initial position also returns true, so a caller waiting for a
    // game to end must take that step before it starts watching, as PlayBots does.
    return starts;
}

}  // namespace Rules
