/*
 * Feeds command lines to the option parser and checks the parsed values, or the refusal with its
 * message. Words turns a readable line into the argument list that Parse takes.
 */
#include "load/load_options.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Splits at whitespace and knows no quoting, so an argument with a space inside cannot be written
// here.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

TEST(LoadOptions, ReadsListsOfServersAndLoopCounts) {
    std::string error;
    // The last server is an IPv6 address, whose brackets keep its own colons apart from the one
    // before the port. A rate of 0 is accepted, whereas 0 rooms is refused in the test below.
    const auto options = Load::LoadOptions::Parse(
        Words("--rooms 40 --rate 0 --server 127.0.0.1:7350,localhost:7351,[::1]:80"), error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->rooms, 40);
    EXPECT_EQ(options->rate, 0);
    ASSERT_EQ(options->servers.size(), 3u);
    EXPECT_EQ(options->servers[1].host, "localhost");
    EXPECT_EQ(options->servers[1].port, 7351);
    EXPECT_EQ(options->servers[2].port, 80);

    const auto sweep = Load::LoadOptions::Parse(
        Words("--server-threads 1,2,4,8 --compare-relay --idle 500 --rounds 3"), error);
    ASSERT_TRUE(sweep) << error;
    // The vectors are compared element by element, so the list must keep its written order.
    EXPECT_EQ(sweep->serverThreads, (std::vector<int>{1, 2, 4, 8}));
    EXPECT_TRUE(sweep->compareRelay);
    EXPECT_EQ(sweep->idle, 500);
    EXPECT_EQ(sweep->rounds, 3);

    const auto cluster = Load::LoadOptions::Parse(Words("--cluster 3 --server-threads 2"), error);
    ASSERT_TRUE(cluster) << error;
    EXPECT_EQ(cluster->cluster, 3);
    EXPECT_EQ(cluster->serverThreads, (std::vector<int>{2}));
}

TEST(LoadOptions, RefusesWhatItCannotRun) {
    const char* cases[] = {
        "--server 127.0.0.1:7350,",                 // an empty item
        "--server 127.0.0.1",                       // no port
        "--server-threads 0",                       // no loop
        "--server-threads 2,x",                     // not a count
        "--server-threads 1,,2",                    //
        "--server 127.0.0.1:1 --compare-relay",     // a relay of its own beside given servers
        "--server 127.0.0.1:1 --server-threads 2",  // loops of servers it does not start
        "--rooms",                                  // no value
        "--rooms 0",                                //
        "--seconds -1",                             //
        "--cluster-of-sorts 1",                     // unknown
    };
    for (const char* line : cases) {
        // A fresh string for each line, so a message left by an earlier case cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(Load::LoadOptions::Parse(Words(line), error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

}  // namespace
