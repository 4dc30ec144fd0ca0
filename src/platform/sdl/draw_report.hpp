#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Sdl {

// What one draw call of a frame put on the screen, for tests and for checking a layout by eye:
// the object it came from, where it landed and what it showed.
struct DrawnItem {
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    std::string object;  // names from the root down, joined by '/'
    bool text = false;   // a text's glyphs, else an image
    Box bounds;          // screen pixels, origin upper left; a text: its lines, wrap-wide
    std::optional<Box> clip;
    int color[4] = {0, 0, 0, 0};  // 0-255 RGBA tint
    std::string sprite;           // the picture's name; empty for a flat colour or a text
    bool placeholder = false;     // the missing-picture checker
    std::string shown;            // a text's string
};

// Writes one JSON object a line; throws std::runtime_error when the file cannot be written.
void WriteDrawReport(const std::filesystem::path& file, const std::vector<DrawnItem>& items);

}  // namespace Platform::Sdl
