/*
 * Turns each drawn item into one compact JSON line, replacing any earlier report; an empty list
 * leaves an empty file. An item without a clip gets a null there, so every line has the same keys.
 */
#include "platform/sdl/draw_report.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Platform::Sdl {

void WriteDrawReport(const std::filesystem::path& file, const std::vector<DrawnItem>& items) {
    std::ofstream out(file, std::ios::trunc);
    for (const DrawnItem& item : items) {
        nlohmann::json line{
            {"object", item.object},
            {"kind", item.text ? "text" : "image"},
            {"x", item.bounds.x},
            {"y", item.bounds.y},
            {"w", item.bounds.w},
            {"h", item.bounds.h},
            {"clip", item.clip ? nlohmann::json::array(
                                     {item.clip->x, item.clip->y, item.clip->w, item.clip->h})
                               : nlohmann::json()},
            {"color", {item.color[0], item.color[1], item.color[2], item.color[3]}},
            {"sprite", item.sprite},
            {"placeholder", item.placeholder},
            {"text", item.shown},
        };
        // Replacement of bad UTF-8 keeps a stray byte in a label from losing the whole report.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    // A failed open sets the stream's fail state and turns the writes above into no-ops, so the
    // check can wait until here.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace Platform::Sdl
