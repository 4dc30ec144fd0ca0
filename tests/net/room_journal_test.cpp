/*
 * Writes room snapshots to a journal on disk, opens the file again with a second journal and
 * checks which rooms come back. The first journal is closed by its scope before the second one
 * opens, so the result comes from the file and not from memory.
 */
#include "net/room_journal.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Property values are kept as JSON text, so step 5 is stored as "5". Tests tell snapshots apart by
// name and step alone.
Net::RoomSnapshot Room(const std::string& name, int step) {
    Net::RoomSnapshot room;
    room.name = name;
    room.maxPlayers = 4;
    room.visible = false;
    room.lobbyKeys = {"game"};
    room.properties = {{"Deck", R"(["0-1","3-12"])"}, {"step", std::to_string(step)}};
    room.masterNickname = "alice";
    room.nextActor = 3;
    return room;
}

class RoomJournalTest : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::remove(file); }
    void TearDown() override {
        std::filesystem::remove(file);
        std::filesystem::remove(file.string() + ".new");
    }
    // The process id keeps test processes that run side by side from sharing a file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("rooms-" + std::to_string(::getpid()) + ".journal");
};

TEST_F(RoomJournalTest, TheLastRecordOfEachRoomComesBackAndRemovedRoomsDoNot) {
    {
        Net::RoomJournal journal(file);
        EXPECT_TRUE(journal.Rooms().empty());
        journal.Saved(Room("a", 1));
        journal.Saved(Room("b", 1));
        journal.Commit();
        journal.Saved(Room("a", 2));
        journal.Removed("b");
        journal.Saved(Room("c", 5));
        journal.Commit();
    }
    // "a" comes back with step 2 because the later record wins, and "b" is gone although its save
    // had been committed.
    Net::RoomJournal again(file);
    ASSERT_EQ(again.Rooms().size(), 2u);
    EXPECT_EQ(again.Rooms()[0].room, Room("a", 2));
    EXPECT_EQ(again.Rooms()[1].room, Room("c", 5));
    EXPECT_GT(again.Rooms()[0].savedAt, 1.7e9) << "unix seconds";
}

TEST_F(RoomJournalTest, ALineCutShortByACrashOrGarbageIsSkipped) {
    {
        Net::RoomJournal journal(file);
        journal.Saved(Room("a", 1));
        journal.Commit();
    }
    // Three bad lines: text that is no JSON, valid JSON with an incomplete room, and a record that
    // stops halfway without a line end.
    std::ofstream(file, std::ios::app) << "not json\n{\"at\":1,\"room\":{\"name\":\"b\"}}\n"
                                       << R"({"at":1,"room":{"name":"c","maxPl)";
    std::string skipped;
    // The callback overwrites skipped, so the check below sees the last message, which has to
    // carry the count of 3.
    Net::RoomJournal again(file, [&](std::string_view line) { skipped = line; });
    ASSERT_EQ(again.Rooms().size(), 1u);
    EXPECT_EQ(again.Rooms()[0].room, Room("a", 1));
    EXPECT_NE(skipped.find("skipped 3"), std::string::npos) << skipped;
}

TEST_F(RoomJournalTest, RewritingKeepsEveryLiveRoomAndShrinksTheLog) {
    std::size_t before = 0;
    {
        Net::RoomJournal journal(file);
        for (int step = 0; step < 200; ++step) {
            journal.Saved(Room("a", step));
            journal.Saved(Room("gone", step));
            journal.Commit();
        }
        journal.Removed("gone");
        journal.Commit();
        before = journal.LogBytes();
        journal.Compact();
        // 400 saves shrink to the one room still alive, so a factor of 100 leaves a wide margin.
        EXPECT_LT(journal.LogBytes() * 100, before);
        journal.Saved(Room("b", 1));  // appends to the new file
        journal.Commit();
    }
    // The file now holds two rooms, hence the lower factor.
    EXPECT_LT(std::filesystem::file_size(file) * 50, before);
    Net::RoomJournal again(file);
    ASSERT_EQ(again.Rooms().size(), 2u);
    EXPECT_EQ(again.Rooms()[0].room, Room("a", 199));
    EXPECT_EQ(again.Rooms()[1].room, Room("b", 1));
}

}  // namespace
