#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "net/authority/game_recorder.hpp"

namespace Net::Authority {

// Writes each finished game into a directory, one JSON-lines file a game, named by a running
// number and the room's name with everything but letters, digits, '-' and '_' left out (a
// room's name is a stranger's text and never picks the path).
class GameFiles final : public GameRecorder {
  public:
    using Log = std::function<void(std::string_view)>;

    GameFiles(std::filesystem::path directory, Log log);
    void Finished(std::string_view room, std::string_view transcript) override;

  private:
    std::filesystem::path _directory;
    Log _log;
    std::uint64_t _count = 0;
};

}  // namespace Net::Authority
