/*
 * Checks that nickname bindings survive a server that dies without closing its store. It binds
 * 40000 names, logs them in batches, drops the store, then loads a new table from what is on disk
 * and compares size and token.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "net/binding_store.hpp"
#include "net/binding_table.hpp"

namespace {

constexpr std::int64_t kNow = 1'800'000'000;

class BindingStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("cardroom-binding-store-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "nicknames.json").string();
        // Both limits lie above 40000 because all the names are bound from one address within one
        // hour.
        policy.maxBindings = 100000;
        policy.newPerAddressPerHour = 100000;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string file;
    Net::BindingPolicy policy;
};

TEST_F(BindingStoreTest, ALongLogIsFoldedIntoTheFileWhileTheLoopGoesOn) {
    std::string error;
    Net::BindingTable table(policy);
    std::string firstToken;
    {
        Net::BindingStore store(file, policy);
        ASSERT_TRUE(store.Open(table, kNow, error)) << error;
        // Well past the fold size, a batch at a time as the server's loop logs them.
        for (int i = 0; i < 40000; ++i) {
            auto bound = table.Bind("guest-" + std::to_string(i), "10.0.0.1", kNow);
            if (i == 0)
                firstToken = bound.token;
            // Makes 400 batches of 100. The last one falls on i = 39999, so the Append after the
            // loop finds no new binding.
            if (i % 100 == 99)
                store.Append(table.TakeChanges());
        }
        store.Append(table.TakeChanges());
        // Dropped without Close, as a killed server leaves it: the file, whatever fold
        // finished, and the logs.
    }
    EXPECT_GT(std::filesystem::file_size(file), 1000000u) << "the fold wrote the file";
    Net::BindingTable restarted(policy);
    Net::BindingStore store(file, policy);
    ASSERT_TRUE(store.Open(restarted, kNow, error)) << error;
    EXPECT_EQ(restarted.Size(), 40000u);
    EXPECT_TRUE(restarted.TokenMatches("guest-0", firstToken));
}

}  // namespace
