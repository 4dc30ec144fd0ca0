#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

#include "rules/games.hpp"
#include "rules/room_json.hpp"

namespace RulesTest {

using namespace Rules;

using namespace Rules;

// The decision a recorded write made, found among the legal moves by the write it gives.
template <class G>
std::optional<typename G::Move> RecordedMove(const typename G::Position& before,
                                             const RoomProperties& write,
                                             const RoomProperties& roomAfter) {
    if constexpr (std::is_same_v<G, TablanetGame>) {
        // A capture lists its cards in the order they were picked, not only in board order.
        const auto after = G::FromRoom(roomAfter, before.players);
        const auto kind = after.GetState() == Tablanet::State::Taken ? Tablanet::MoveKind::Take
                                                                     : Tablanet::MoveKind::Give;
        Tablanet::Move move{kind, after.handCard, after.boardCards};
        if (G::IsLegal(before, move) && G::Writes(before, Tablanet::Apply(before, move)) == write)
            return move;
    } else {
        for (const auto& move : G::Legal(before)) {
            auto after = before;
            G::ApplyInPlace(after, move);
            if (G::Writes(before, after) == write)
                return move;
        }
    }
    return std::nullopt;
}

bool IsBotSeat(const RoomProperties& room, int seat) {
    return TextOr(room, "player" + std::to_string(seat) + "-ID") == "-1";
}

// What a replay went through.
struct Replayed {
    int stateWrites = 0;
    int decisions = 0;
    int botChoices = 0;
};

// Replays every write of a transcript: each state write must be exactly what the rules core
// writes from the room before it, and a decision must be legal. A bot's decision is checked
// whenever the bot's choice drew nothing from its generator (the client's draws come from a
// generator of its own).
template <class G>
Replayed Replay(const std::string& path) {
    SCOPED_TRACE(path);
    const auto transcript = ReadTranscript(path);
    EXPECT_GT(transcript.writes.size(), 10u);
    RoomProperties room = transcript.create;
    BotContext bots(1);
    Replayed replayed;
    for (std::size_t i = 0; i < transcript.writes.size(); ++i) {
        const RoomProperties& write = transcript.writes[i];
        SCOPED_TRACE("write " + std::to_string(i + 1) + ": " + Show(write));
        if (write.count("state")) {
            ++replayed.stateWrites;
            const auto before = G::FromRoom(room, transcript.players);
            if (G::Decides(before)) {
                ++replayed.decisions;
                RoomProperties after = room;
                ApplyWrite(after, write);
                const auto move = RecordedMove<G>(before, write, after);
                if (!move) {
                    ADD_FAILURE() << "no legal move writes this";
                    return replayed;
                }
                if (IsBotSeat(room, before.current)) {
                    auto untouched = bots.random;
                    const auto choice = G::Bot(before, bots);
                    if (untouched.Next() == bots.random.Next()) {
                        ++replayed.botChoices;
                        EXPECT_TRUE(choice == *move) << "the bot chose otherwise";
                    }
                }
            } else {
                if (G::Starts(before)) {
                    bots.memory.Clear();
                }
                auto after = before;
                G::AdvanceInPlace(after, IntOr(write, "seed", 0));
                const auto expected = Show(G::Writes(before, after));
                if (expected != Show(write)) {
                    ADD_FAILURE() << "the rules core writes " << expected;
                    return replayed;
                }
            }
        }
        ApplyWrite(room, write);
    }
    EXPECT_GT(replayed.stateWrites, 10);
    EXPECT_GT(replayed.decisions, 3);
    return replayed;
}

}  // namespace RulesTest
