#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "net/room_snapshot.hpp"

namespace Net {

// The server's rooms in a file, so that a restart finds them again: an append log of one JSON
// line per saved or removed room ({"at": unix seconds, "room": {...}} or {"at": ...,
// "removed": name}), written once per batch. When the log has grown well past what it
// describes, it is rewritten (a new file, flushed to disk, renamed over the old one). A line
// cut short by a crash, or one that cannot be read, is skipped with a log line.
class RoomJournal final : public RoomStore {
  public:
    using LogFunction = std::function<void(std::string_view)>;
    struct Kept {
        RoomSnapshot room;
        double savedAt = 0;  // unix seconds of its last record
    };

    // Reads the file (a missing one is empty) and keeps appending to it. Throws
    // std::runtime_error when the file cannot be opened for writing.
    explicit RoomJournal(std::filesystem::path file, LogFunction log = {});
    ~RoomJournal() override;
    RoomJournal(const RoomJournal&) = delete;
    RoomJournal& operator=(const RoomJournal&) = delete;

    // The rooms the file held when it was opened, in the order they were first saved.
    const std::vector<Kept>& Rooms() const { return _loaded; }

    void Saved(const RoomSnapshot& room) override;
    void Removed(const std::string& name) override;
    void Commit() override;

    // Rewrites the log as one line per live room.
    void Compact();
    std::size_t LogBytes() const { return _logBytes; }

  private:
    void Load();
    void OpenForAppend();
    void Log(const std::string& line) const;

    std::filesystem::path _file;
    LogFunction _log;
    int _fd = -1;
    std::vector<Kept> _loaded;
    // The last line of every live room, by name, and the order rooms first appeared in.
    std::map<std::string, std::pair<std::uint64_t, std::string>> _live;
    std::uint64_t _order = 0;
    std::size_t _liveBytes = 0;
    std::size_t _logBytes = 0;
    std::string _batch;
};

}  // namespace Net
