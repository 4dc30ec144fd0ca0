#pragma once

namespace Cards {

// Seconds of one animated card move in this client. The room controller sets it from the
// room's pace when the room screen opens; until then moves take the normal 0.6 s.
class CardTime {
  public:
    static constexpr float Default = 0.6f;

    static float Get();
    static void Set(float seconds);

    // A client nobody watches (the simulator's): an animated move lands on the next frame
    // instead of travelling over many. The piles and the order of states stay the same.
    static bool Unwatched();
    static void SetUnwatched(bool unwatched);
};

}  // namespace Cards
