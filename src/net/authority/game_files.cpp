/*
 * Saves a finished game by writing its transcript under a temporary ".part" name and renaming that
 * file once the write has gone through, so a failed write never leaves a ".jsonl" file. Write and
 * rename failures go to the log, if there is one. The directory is not created here and must
 * already exist.
 */
#include "net/authority/game_files.hpp"

#include <chrono>
#include <fstream>
#include <string>

namespace Net::Authority {

namespace {

constexpr std::size_t kNameCharacters = 40;

std::string FileSafe(std::string_view room) {
    std::string name;
    for (const char c : room) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (safe && name.size() < kNameCharacters)
            name += c;
    }
    // A room called "!!!" keeps no character and becomes "room".
    return name.empty() ? "room" : name;
}

}  // namespace

GameFiles::GameFiles(std::filesystem::path directory, Log log)
    : _directory(std::move(directory)), _log(std::move(log)) {}

void GameFiles::Finished(std::string_view room, std::string_view transcript) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    // The running number keeps apart two games that end within one second.
    const std::string name = "game-" + std::to_string(seconds) + "-" + std::to_string(++_count) +
                             "-" + FileSafe(room) + ".jsonl";
    const std::filesystem::path path = _directory / name;
    const std::filesystem::path part = _directory / (name + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(transcript.data(), static_cast<std::streamsize>(transcript.size()));
        // A failed open or write leaves the stream failed, so this test covers both.
        if (!out.flush()) {
            if (_log)
                _log("record: cannot write " + part.string());
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(part, path, error);
    if (error && _log)
        _log("record: cannot name " + path.string() + ": " + error.message());
}

}  // namespace Net::Authority
