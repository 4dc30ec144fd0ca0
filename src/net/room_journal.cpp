/*
 * Keeps rooms in a log of JSON lines and replays it at start. Load folds the old lines into the
 * last state of each room, then OpenForAppend opens the same file for new ones. Saved and Removed
 * gather lines in a batch, which Commit writes out. The last line of each live room also stays in
 * memory, so Compact can rebuild the log without asking for snapshots again. The byte counts of
 * the log and of those live lines decide when Commit calls for that rewrite.
 */
#include "net/room_journal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Net {

namespace {

// The log is rewritten once it is this much larger than what it describes (and not tiny).
constexpr std::size_t kCompactFactor = 4;
// Both bounds have to be passed: a log of 1536 KiB that describes 300 KiB is rewritten (1536 >
// 1200), while one of 900 KiB that describes 10 KiB is left alone.
constexpr std::size_t kCompactMinimum = 1 << 20;

double UnixSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// write() may take fewer bytes than it was given, so the loop goes on from the first unwritten
// one. On false a part of the text may already be in the file, and errno still tells why.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

RoomJournal::RoomJournal(std::filesystem::path file, LogFunction log)
    : _file(std::move(file)), _log(std::move(log)) {
    Load();
    OpenForAppend();
}

RoomJournal::~RoomJournal() {
    Commit();
    if (_fd >= 0)
        ::close(_fd);
}

void RoomJournal::Log(const std::string& line) const {
    if (_log)
        _log(line);
}

void RoomJournal::Load() {
    std::ifstream in(_file);
    if (!in)
        return;
    std::map<std::string, Kept> rooms;
    std::map<std::string, std::uint64_t> firstSeen;
    std::string line;
    std::size_t skipped = 0;
    while (std::getline(in, line)) {
        _logBytes += line.size() + 1;
        if (line.empty())
            continue;
        try {
            const nlohmann::json record = nlohmann::json::parse(line);
            const double at = record.value("at", 0.0);
            // Forgetting the first sighting too means that a room saved again after its removal
            // counts as new and takes a later place.
            if (auto removed = record.find("removed"); removed != record.end()) {
                const std::string name = removed->get<std::string>();
                rooms.erase(name);
                firstSeen.erase(name);
                _live.erase(name);
                continue;
            }
            auto room = RoomSnapshot::FromJson(record.at("room"));
            if (!room) {
                ++skipped;
                continue;
            }
            const std::string name = room->Key();
            // The counter goes up for each room line, but try_emplace keeps the first number: for
            // lines A, B, A the rooms get 1 and 2, and 3 is skipped. Gaps do no harm, as the
            // numbers serve for sorting.
            firstSeen.try_emplace(name, ++_order);
            rooms[name] = {std::move(*room), at};
            _live[name] = {firstSeen[name], line + '\n'};
        } catch (const std::exception&) {
            ++skipped;  // a line cut short by a crash, or not ours
        }
    }
    if (skipped > 0)
        Log("room journal " + _file.string() + ": skipped " + std::to_string(skipped) +
            " unreadable lines");
    std::vector<std::pair<std::uint64_t, std::string>> order;
    for (const auto& [name, seen] : firstSeen)
        order.emplace_back(seen, name);
    std::sort(order.begin(), order.end());
    for (const auto& [seen, name] : order)
        _loaded.push_back(std::move(rooms.at(name)));
    for (const auto& [name, entry] : _live)
        _liveBytes += entry.second.size();
}

void RoomJournal::OpenForAppend() {
    if (_fd >= 0)
        ::close(_fd);
    _fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (_fd < 0)
        throw std::runtime_error("cannot open the room journal " + _file.string() + ": " +
                                 std::strerror(errno));
}

void RoomJournal::Saved(const RoomSnapshot& room) {
    std::string line = nlohmann::json{{"at", UnixSeconds()}, {"room", room.ToJson()}}.dump();
    line += '\n';
    _batch += line;
    auto [it, fresh] = _live.try_emplace(room.Key(), 0, std::string());
    if (fresh)
        it->second.first = ++_order;
    // A fresh entry holds an empty line, so nothing is taken off for it; a known room swaps its
    // old line's size for the new one.
    _liveBytes -= it->second.second.size();
    _liveBytes += line.size();
    it->second.second = std::move(line);
}

void RoomJournal::Removed(const std::string& name) {
    _batch += nlohmann::json{{"at", UnixSeconds()}, {"removed", name}}.dump();
    _batch += '\n';
    if (auto it = _live.find(name); it != _live.end()) {
        _liveBytes -= it->second.second.size();
        _live.erase(it);
    }
}

void RoomJournal::Commit() {
    if (_batch.empty())
        return;
    if (!WriteAll(_fd, _batch))
        Log("room journal " + _file.string() + ": write failed: " + std::strerror(errno));
    _logBytes += _batch.size();
    _batch.clear();
    if (_logBytes > kCompactMinimum && _logBytes > kCompactFactor * _liveBytes)
        Compact();
}

void RoomJournal::Compact() {
    std::vector<const std::pair<std::uint64_t, std::string>*> lines;
    for (const auto& [name, entry] : _live)
        lines.push_back(&entry);
    std::sort(lines.begin(), lines.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::string text;
    text.reserve(_liveBytes);
    for (const auto* entry : lines)
        text += entry->second;
    const std::filesystem::path temporary = _file.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The new file is flushed before the rename, so that a crash leaves either the old log or the
    // complete new one under the name.
    if (fd < 0 || !WriteAll(fd, text) || ::fsync(fd) != 0) {
        Log("room journal " + _file.string() + ": rewrite failed: " + std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return;
    }
    ::close(fd);
    std::error_code error;
    std::filesystem::rename(temporary, _file, error);
    if (error) {
        Log("room journal " + _file.string() + ": rewrite failed: " + error.message());
        return;
    }
    _logBytes = text.size();
    // The open descriptor still belongs to the file that was just replaced; without reopening,
    // later batches would go into a file that has no name any more.
    OpenForAppend();
}

}  // namespace Net
