/*
 * Puts the rules core's separate game types behind the one AuthorityGame interface.
 * MakeAuthorityGame looks a code up in a table whose entries hold one factory per game; the
 * factory completes the initial room and builds a TypedGame around the live position and the bots'
 * context. Transitions, bot moves, time-out moves and members' moves all change that position in
 * place and return the writes between a copy taken beforehand and the result. The state queries
 * read the same position, so their answers may differ after each change.
 */
#include "net/authority/authority_game.hpp"

#include "net/authority/game_moves.hpp"
#include "rules/games.hpp"

namespace Net::Authority {

namespace {

// The decided game's states: End, and the Vote that follows it where the rules name one.
template <class S, S kEnd, S kVote>
struct EndStates {
    // Vote counts as over as well, so a game that passes from End to Vote stays over.
    static bool Over(S s) { return s == kEnd || s == kVote; }
    static bool Halted(S s) { return s == kVote; }
};

// The primary template has no definition, so a game without a specialization below fails to
// compile instead of getting a wrong notion of its end.
template <class G>
struct Ending;
template <>
struct Ending<Rules::CrazyEightsGame>
    : EndStates<Rules::CrazyEights::State, Rules::CrazyEights::State::End,
                Rules::CrazyEights::State::Vote> {};
template <>
struct Ending<Rules::MaumauGame>
    : EndStates<Rules::Maumau::State, Rules::Maumau::State::End, Rules::Maumau::State::Vote> {};
template <>
struct Ending<Rules::SevensGame>
    : EndStates<Rules::Sevens::State, Rules::Sevens::State::GameEnd, Rules::Sevens::State::Vote> {};
template <>
struct Ending<Rules::TablanetGame>
    : EndStates<Rules::Tablanet::State, Rules::Tablanet::State::End, Rules::Tablanet::State::Vote> {
};
template <>
struct Ending<Rules::RemiGame>
    : EndStates<Rules::Remi::State, Rules::Remi::State::End, Rules::Remi::State::Vote> {};

// Folds a pile into a set with one bit per card number; order and repeats are lost. Cards 0 and 3
// give 1 | 8 = 9. A card must be below 64, or the shift is undefined.
std::uint64_t Bits(const Rules::Pile& pile) {
    std::uint64_t bits = 0;
    for (Rules::Card card : pile)
        bits |= std::uint64_t{1} << card;
    return bits;
}

template <class G>
class TypedGame final : public AuthorityGame {
  public:
    // _room is declared before _position and so is initialized first. FromRoom must read the
    // member, because the parameter has been moved from by then.
    TypedGame(Rules::RoomProperties room, int players, std::int32_t botSeed)
        : _room(std::move(room)), _position(G::FromRoom(_room, players)), _bots(botSeed) {}

    std::string_view Code() const override { return G::kCode; }
    int Players() const override { return _position.players; }
    // Moves do not touch _room: this stays the starting room however far the position has gone.
    Rules::RoomProperties InitialRoom() const override { return _room; }

    int Step() const override { return _position.step; }
    int Current() const override { return _position.current; }
    bool Decides() const override { return G::Decides(_position); }
    bool Starts() const override { return G::Starts(_position); }
    bool Over() const override { return Ending<G>::Over(_position.GetState()); }
    bool Halted() const override { return Ending<G>::Halted(_position.GetState()); }

    Rules::RoomProperties Advance(std::int32_t seed) override {
        const auto before = _position;
        // Starts must be asked before AdvanceInPlace changes the position. Clearing the memory
        // keeps what the bots remembered in the last game out of the new one.
        if (G::Starts(_position))
            _bots.memory.Clear();
        G::AdvanceInPlace(_position, seed);
        return G::Writes(before, _position);
    }

    Rules::RoomProperties BotMove() override { return Make(G::Bot(_position, _bots)); }

    Rules::RoomProperties TimeOutMove() override {
        return Make(GameMoves<G>::TimeOut(_position, _bots));
    }

    // Reads the message against the current position, then asks the rules. `write` is assigned
    // only once both checks pass, so a refused move leaves it as the caller had it.
    ErrorCode Play(const Messages::MoveMessage& message, Rules::RoomProperties& write) override {
        const auto move = GameMoves<G>::Read(message, _position);
        if (!move)
            return ErrorCode::BadMove;
        if (!G::IsLegal(_position, *move))
            return ErrorCode::IllegalMove;
        write = Make(*move);
        return ErrorCode::None;
    }

    std::uint64_t Hidden(int audience) const override {
        std::uint64_t hidden = Bits(_position.deck);
        // kSpectator is -1 and matches no seat, so a spectator has every hand hidden. For seat 1
        // of 4 the result is the deck plus hands 0, 2 and 3.
        for (int seat = 0; seat < _position.players; ++seat)
            if (seat != audience)
                hidden |= Bits(_position.HandOf(seat));
        return hidden;
    }

  private:
    // The copy is needed because ApplyInPlace overwrites the position that Writes compares
    // against. Legality is not checked here: Play does that first, while bot and time-out moves
    // come straight in.
    Rules::RoomProperties Make(const typename G::Move& move) {
        const auto before = _position;
        G::ApplyInPlace(_position, move);
        return G::Writes(before, _position);
    }

    Rules::RoomProperties _room;
    typename G::Position _position;
    Rules::BotContext _bots;
};

struct GameEntry {
    std::string_view code;
    int number;
    std::unique_ptr<AuthorityGame> (*make)(int number, int players, int speed,
                                           std::int32_t botSeed);
};

// The room a new game starts from: the rules' initial keys with the game's number and pace.
template <class G>
std::unique_ptr<AuthorityGame> Make(int number, int players, int speed, std::int32_t botSeed) {
    Rules::RoomProperties room = G::InitialRoom();
    // Both keys must be set before TypedGame is built, since its position is read from this room.
    room["game"] = number;
    room["speed"] = speed;
    return std::make_unique<TypedGame<G>>(std::move(room), players, botSeed);
}

// The room's "game" numbers: Sevens 0, Tablanet 1, Mau Mau 2, Crazy Eights 3, Remi 4.
constexpr GameEntry kGames[] = {
    {Rules::SevensGame::kCode, 0, Make<Rules::SevensGame>},
    {Rules::TablanetGame::kCode, 1, Make<Rules::TablanetGame>},
    {Rules::MaumauGame::kCode, 2, Make<Rules::MaumauGame>},
    {Rules::CrazyEightsGame::kCode, 3, Make<Rules::CrazyEightsGame>},
    {Rules::RemiGame::kCode, 4, Make<Rules::RemiGame>},
};

// The pointer leads into the static table and stays valid for the whole run; an unknown code gives
// null.
const GameEntry* Find(std::string_view code) {
    for (const GameEntry& entry : kGames)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

}  // namespace

bool RunsGame(std::string_view code) {
    return Find(code) != nullptr;
}

int GameNumber(std::string_view code) {
    const GameEntry* entry = Find(code);
    // Since 0 is a real game's number, an unknown code is reported as -1.
    return entry != nullptr ? entry->number : -1;
}

std::unique_ptr<AuthorityGame> MakeAuthorityGame(std::string_view code, int players, int speed,
                                                 std::int32_t botSeed) {
    const GameEntry* entry = Find(code);
    if (entry == nullptr || (players != 2 && players != 4))
        return nullptr;
    return entry->make(entry->number, players, speed, botSeed);
}

}  // namespace Net::Authority
