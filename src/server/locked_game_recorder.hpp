#pragma once

#include <mutex>
#include <string_view>

#include "net/authority/game_recorder.hpp"

namespace Server {

// One recorder for the cores of every loop: finished games are written one at a time.
class LockedGameRecorder final : public Net::Authority::GameRecorder {
  public:
    explicit LockedGameRecorder(Net::Authority::GameRecorder& recorder) : _recorder(recorder) {}

    void Finished(std::string_view room, std::string_view transcript) override {
        std::lock_guard lock(_mutex);
        _recorder.Finished(room, transcript);
    }

  private:
    std::mutex _mutex;
    Net::Authority::GameRecorder& _recorder;
};

}  // namespace Server
