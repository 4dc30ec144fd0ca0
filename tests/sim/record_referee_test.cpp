#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "sim/authoritative_run.hpp"
#include "sim/record_referee.hpp"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Ends every line with a newline, the last one too, so a newline-terminated record passed through
// Lines comes back unchanged.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

// The server's own records of a few games in a room it runs, with a human and bots.
class RecordReferee : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // records. Anything an earlier process with the same id left is removed first, since a
        // stray file would upset the count of three.
        directory = fs::temp_directory_path() / ("cardroom-records-" + std::to_string(getpid()));
        fs::remove_all(directory);
        Sim::SimOptions options;
        options.authoritative = true;
        options.game = "cre";
        options.players = 4;
        options.clients = 1;
        options.seed = 5;
        options.games = 3;
        options.record = directory.string();
        std::ostringstream log;
        Sim::AuthoritativeRun run(options, *Sim::SimGameTable::Find("cre"), log);
        ASSERT_EQ(run.Run().totals.games, 3) << log.str();
        for (const auto& entry : fs::directory_iterator(directory))
            files.push_back(entry.path());
        // A directory is iterated in no particular order. Sorting makes files[0] and files[1] the
        // same records in every run.
        std::sort(files.begin(), files.end());
        ASSERT_EQ(files.size(), 3u);
    }
    // Googletest calls this even after a failed ASSERT in SetUp, so the directory goes in that
    // case too.
    void TearDown() override { fs::remove_all(directory); }

    fs::path directory;
    std::vector<fs::path> files;
};

TEST_F(RecordReferee, AcceptsTheServersRecords) {
    std::ostringstream out;
    const auto totals = Sim::RecordReferee::CheckDirectory(directory, out);
    EXPECT_EQ(totals.checked, 3);
    EXPECT_EQ(totals.failed, 0) << out.str();
    EXPECT_NE(out.str().find("checked=3 failed=0"), std::string::npos);
    const auto verdict = Sim::RecordReferee::Check(Read(files[0]));
    // An accepted record proves little if nothing in it was judged, so decisions and compared bot
    // choices must both be present.
    EXPECT_GT(verdict.decisions, 5);
    EXPECT_GT(verdict.botChoices, 0);
}

// One card laid changed in the middle record: that record is refused at that write or the
// one after (the hand and the board no longer follow), the others still pass.
TEST_F(RecordReferee, RefusesARecordWithOneMoveChanged) {
    std::vector<std::string> lines = Lines(Read(files[1]));
    const std::regex drop(R"re("dropCard":"(\d)-(\d+)")re");
    std::size_t changed = 0;
    for (std::size_t i = 1; i < lines.size() && changed == 0; ++i) {
        std::smatch card;
        if (!std::regex_search(lines[i], card, drop))
            continue;
        const int rank = std::stoi(card[2]);
        // The new card keeps the first number and moves the second by one, down only from 12:
        // "2-5" becomes "2-6" and "2-12" becomes "2-11". It therefore always differs from the card
        // recorded.
        const std::string other = "\"dropCard\":\"" + card[1].str() + "-" +
                                  std::to_string(rank == 12 ? 11 : rank + 1) + "\"";
        lines[i] =
            std::regex_replace(lines[i], drop, other, std::regex_constants::format_first_only);
        changed = i;
    }
    // Zero means that no write laid a card; the search starts at 1, so a real change can't give
    // it.
    ASSERT_NE(changed, 0u);
    // The temporary stream closes at the end of this statement, so the whole record is on disk
    // before the referee reads it.
    std::ofstream(files[1]) << Join(lines);

    std::ostringstream out;
    const auto totals = Sim::RecordReferee::CheckDirectory(directory, out);
    EXPECT_EQ(totals.failed, 1) << out.str();
    const auto verdict = Sim::RecordReferee::Check(Read(files[1]));
    ASSERT_FALSE(verdict.accepted);
    const std::string at = "write " + std::to_string(changed) + ": ";
    const std::string after = "write " + std::to_string(changed + 1) + ": ";
    EXPECT_TRUE(verdict.why.starts_with(at) || verdict.why.starts_with(after)) << verdict.why;
    EXPECT_NE(out.str().find(files[1].filename().string() + ": refused: write "), std::string::npos)
        << out.str();
}

TEST_F(RecordReferee, RefusesBrokenRecordsWithTheirReason) {
    const std::vector<std::string> good = Lines(Read(files[0]));
    auto with = [&](std::size_t line, const std::string& text) {
        std::vector<std::string> lines = good;
        lines[line] = text;
        return Join(lines);
    };
    struct Case {
        const char* what;
        std::string record;
        const char* why;
    };
    // Only the seed in write 1 changes. The mismatch is expected at write 2, whose recorded cards
    // came from the old seed.
    const std::string seedLine =
        std::regex_replace(good[1], std::regex(R"("seed":-?\d+)"), "\"seed\":12345");
    const Case cases[] = {
        {"empty", "", "the record is empty"},
        {"no create", Join({good.begin() + 1, good.end()}), "the first line holds no create"},
        {"only the create", good[0] + "\n", "the record holds no write"},
        {"a deal its seed does not give", with(1, seedLine), "write 2: the rules write"},
        {"a hand changed beside the moves", with(3, R"({"actor":1,"props":{"Hand0":[]}})"),
         "write 3: Hand0 changes outside a state write"},
        {"a line that is no JSON", with(4, "{\"actor\":"), "line 5 is no JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto verdict = Sim::RecordReferee::Check(c.record);
        EXPECT_FALSE(verdict.accepted);
        EXPECT_NE(verdict.why.find(c.why), std::string::npos) << verdict.why;
    }
}

}  // namespace
