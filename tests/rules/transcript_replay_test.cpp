#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "rules/games.hpp"
#include "rules/room_json.hpp"

namespace {

using namespace Rules;
using RulesTest::Show;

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

// Replays every write of a transcript: each state write must be exactly what the rules core
// writes from the room before it, a decision must be legal, and the bots that draw nothing
// at random must choose what the client's bot chose.
template <class G>
void Replay(const std::string& file, bool botsAreDeterministic) {
    SCOPED_TRACE(file);
    const auto transcript =
        RulesTest::ReadTranscript(std::string(CARDROOM_RULES_FIXTURES) + "/" + file);
    ASSERT_GT(transcript.writes.size(), 10u);
    RoomProperties room = transcript.create;
    BotContext bots(0);
    int stateWrites = 0, decisions = 0, botChoices = 0;
    for (std::size_t i = 0; i < transcript.writes.size(); ++i) {
        const RoomProperties& write = transcript.writes[i];
        SCOPED_TRACE("write " + std::to_string(i + 1) + ": " + Show(write));
        if (write.count("state")) {
            ++stateWrites;
            const auto before = G::FromRoom(room, transcript.players);
            if (G::Decides(before)) {
                ++decisions;
                RoomProperties after = room;
                RulesTest::ApplyWrite(after, write);
                const auto move = RecordedMove<G>(before, write, after);
                ASSERT_TRUE(move) << "no legal move writes this";
                if (botsAreDeterministic && IsBotSeat(room, before.current)) {
                    ++botChoices;
                    EXPECT_TRUE(G::Bot(before, bots) == *move) << "the bot chose otherwise";
                }
            } else {
                if (G::Starts(before))
                    bots.memory.Forget();
                auto after = before;
                G::AdvanceInPlace(after, IntOr(write, "seed", 0));
                ASSERT_EQ(Show(G::Writes(before, after)), Show(write));
            }
        }
        RulesTest::ApplyWrite(room, write);
    }
    EXPECT_GT(stateWrites, 10);
    EXPECT_GT(decisions, 3);
    if (botsAreDeterministic) {
        EXPECT_GT(botChoices, 0);
    }
}

class CrazyEightsReplay : public testing::TestWithParam<const char*> {};
TEST_P(CrazyEightsReplay, WritesWhatTheClientWrote) {
    Replay<CrazyEightsGame>(GetParam(), true);
}
INSTANTIATE_TEST_SUITE_P(Transcripts, CrazyEightsReplay,
                         testing::Values("cre_2.jsonl", "cre_4.jsonl", "cre_4_bots.jsonl"));

class MaumauReplay : public testing::TestWithParam<const char*> {};
TEST_P(MaumauReplay, WritesWhatTheClientWrote) {
    Replay<MaumauGame>(GetParam(), true);
}
INSTANTIATE_TEST_SUITE_P(Transcripts, MaumauReplay,
                         testing::Values("mau_2.jsonl", "mau_4.jsonl", "mau_4_bots.jsonl",
                                         "mau_4_refill.jsonl"));

class SevensReplay : public testing::TestWithParam<const char*> {};
TEST_P(SevensReplay, WritesWhatTheClientWrote) {
    Replay<SevensGame>(GetParam(), false);
}
INSTANTIATE_TEST_SUITE_P(Transcripts, SevensReplay, testing::Values("sdm_2.jsonl", "sdm_4.jsonl"));

class TablanetReplay : public testing::TestWithParam<const char*> {};
TEST_P(TablanetReplay, WritesWhatTheClientWrote) {
    Replay<TablanetGame>(GetParam(), false);
}
INSTANTIATE_TEST_SUITE_P(Transcripts, TablanetReplay,
                         testing::Values("tbl_2.jsonl", "tbl_4.jsonl", "tbl_4_bots.jsonl"));

class RemiReplay : public testing::TestWithParam<const char*> {};
TEST_P(RemiReplay, WritesWhatTheClientWrote) {
    Replay<RemiGame>(GetParam(), true);
}
INSTANTIATE_TEST_SUITE_P(Transcripts, RemiReplay, testing::Values("rem_2.jsonl", "rem_4.jsonl"));

}  // namespace
