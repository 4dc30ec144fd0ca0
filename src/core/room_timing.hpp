#pragma once

namespace Core {

// How long card moves and computer players take, from the room's "speed" and size.
class RoomTiming {
  public:
    static constexpr int NormalSpeed = 0;
    static constexpr int FastSpeed = 1;

    // Seconds of one animated card move.
    static constexpr float CardTime(int speed) { return speed == FastSpeed ? 0.3f : 0.6f; }
    // Seconds a computer player waits before it acts.
    static constexpr float BotTime(int speed, int roomSize) {
        if (roomSize <= 2)
            return 0.5f;
        return speed == FastSpeed ? 1.0f : 1.5f;
    }
};

}  // namespace Core
