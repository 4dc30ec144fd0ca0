/*
 * Replays recorded transcripts through each game's rules and fails at the first state write the
 * rules would not make. Each game has its own suite, which takes its fixture file names as
 * parameters. The local helper turns a name into a path and runs the shared replay for that game.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/transcript_replay.hpp"

namespace {

using namespace Rules;

template <class G>
void Replay(const char* file) {
    const auto replayed = RulesTest::Replay<G>(std::string(CARDROOM_RULES_FIXTURES) + "/" + file);
    // A bot's choice counts only when it drew nothing from its generator. If none counted, the
    // replay could pass without comparing a single bot decision, so each fixture must hold at
    // least one.
    EXPECT_GT(replayed.botChoices, 0);
}

class CrazyEightsReplay : public testing::TestWithParam<const char*> {};
TEST_P(CrazyEightsReplay, WritesWhatTheClientWrote) {
    Replay<CrazyEightsGame>(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Transcripts, CrazyEightsReplay,
                         testing::Values("cre_2.jsonl", "cre_4.jsonl", "cre_4_bots.jsonl"));

class MaumauReplay : public testing::TestWithParam<const char*> {};
TEST_P(MaumauReplay, WritesWhatTheClientWrote) {
    Replay<MaumauGame>(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Transcripts, MaumauReplay,
                         testing::Values("mau_2.jsonl", "mau_4.jsonl", "mau_4_bots.jsonl",
                                         "mau_4_refill.jsonl"));

class SevensReplay : public testing::TestWithParam<const char*> {};
TEST_P(SevensReplay, WritesWhatTheClientWrote) {
    Replay<SevensGame>(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Transcripts, SevensReplay, testing::Values("sdm_2.jsonl", "sdm_4.jsonl"));

class TablanetReplay : public testing::TestWithParam<const char*> {};
TEST_P(TablanetReplay, WritesWhatTheClientWrote) {
    Replay<TablanetGame>(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Transcripts, TablanetReplay,
                         testing::Values("tbl_2.jsonl", "tbl_4.jsonl", "tbl_4_bots.jsonl"));

class RemiReplay : public testing::TestWithParam<const char*> {};
TEST_P(RemiReplay, WritesWhatTheClientWrote) {
    Replay<RemiGame>(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Transcripts, RemiReplay,
                         testing::Values("rem_2.jsonl", "rem_4.jsonl", "rem_4_deckout.jsonl"));

}  // namespace
