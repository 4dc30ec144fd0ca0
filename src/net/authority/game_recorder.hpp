#pragma once

#include <string_view>

namespace Net::Authority {

// Where the server hands each finished game of a room it runs: the room's name and the
// game's transcript (JSON lines).
class GameRecorder {
  public:
    virtual ~GameRecorder() = default;
    virtual void Finished(std::string_view room, std::string_view transcript) = 0;
};

}  // namespace Net::Authority
