#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Platform::Sdl {

// The pictures we draw as simple shapes: the turn timer's "timer_ring" (a white ring on
// transparent, which the timer's radial fill sweeps and its colour tints) and the chat toggle's
// "chat_unread" (the "chat" picture beside it with a red dot at its upper right) and the room's
// "table_felt" (a cloth lit in the middle, stretched over the window) and "rounded" (a white
// rounded rectangle that panels and buttons tint and draw sliced).
class ShapePictures {
  public:
    static const std::vector<std::string>& Names();

    // Draws every picture of Names() whose NAME.png is not yet in `directory` (the emoji
    // pictures should be there first: "chat_unread" starts from "chat.png"). Returns how many it
    // drew; failures are logged. Several processes may run this at once.
    static int RenderMissing(const std::filesystem::path& directory);

    static constexpr int kRingSize = 256;
    // The ring's width as a share of its outer radius.
    static constexpr float kRingWidth = 0.28f;
    // The rounded rectangle's side; its corners are a quarter of it.
    static constexpr int kRoundedSize = 64;
    static constexpr int kFeltWidth = 640;
    static constexpr int kFeltHeight = 360;
};

}  // namespace Platform::Sdl
