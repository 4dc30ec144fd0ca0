/*
 * Answers how large a text is when wrapped at a width. Size uses the measure installed in the
 * current engine and falls back to Estimate when there is no engine or no measure. Estimate treats
 * letters as equally wide, wraps word by word in whole letter columns, and turns the counted lines
 * and columns into units at the end.
 */
#include "engine/ui/text_metrics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/utf8.hpp"

namespace Platform {

namespace {

// Of the font size: a typical letter's advance and the distance between lines.
constexpr float kLetterWidth = 0.55f;
constexpr float kLineHeight = 1.2f;

}  // namespace

void TextMetrics::Install(Engine& engine, Measure measure) {
    engine.Statics<TextMetrics>()._measure = std::move(measure);
}

Vec2 TextMetrics::Size(const std::string& text, int fontSize, bool bold, float wrapWidth) {
    Engine* engine = Engine::CurrentOrNull();
    if (engine != nullptr) {
        const Measure& measure = engine->Statics<TextMetrics>()._measure;
        if (measure)
            return measure(text, fontSize, bold, wrapWidth);
    }
    return Estimate(text, fontSize, wrapWidth);
}

Vec2 TextMetrics::Size(const Text& text, float wrapWidth) {
    return Size(text.GetText(), text.FontSize(), text.Bold(), wrapWidth);
}

Vec2 TextMetrics::Estimate(const std::string& text, int fontSize, float wrapWidth) {
    if (text.empty())
        return {0, 0};
    const float letter = kLetterWidth * static_cast<float>(fontSize);
    // Size 20 makes a letter 11 wide, so a width of 120 holds 10. At least 1 keeps the divisions
    // below valid, and a width of 0 or less means practically no wrapping.
    const std::size_t perLine =
        wrapWidth > 0 ? std::max<std::size_t>(1, static_cast<std::size_t>(wrapWidth / letter))
                      : static_cast<std::size_t>(-1);
    std::size_t lines = 0, widest = 0;
    std::size_t start = 0;
    // Includes start == size, so a text ending in a newline counts its last, empty line: "a\n" has
    // 2 lines.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Words go on the line while they fit; a word longer than a line takes lines of its own.
        std::size_t column = 0;
        ++lines;
        std::size_t at = start;
        while (at < end) {
            std::size_t space = text.find(' ', at);
            if (space == std::string::npos || space > end)
                space = end;
            const std::size_t word = Utf8::Length(std::string_view(text).substr(at, space - at));
            // The extra 1 is the space before a word that is not first on its line.
            const std::size_t needed = column == 0 ? word : column + 1 + word;
            if (needed <= perLine) {
                column = needed;
            } else if (column == 0) {
                // At 10 per line a word of 25 adds 2 lines and ends in column 5. Taking 1 off
                // first keeps a word of exactly 20 at 1 added line, ending in column 10.
                lines += (word - 1) / perLine;
                column = (word - 1) % perLine + 1;
            } else {
                ++lines;
                // Two spaces in a row give an empty word, for which word - 1 would wrap round.
                lines += word > 0 ? (word - 1) / perLine : 0;
                column = word > 0 ? (word - 1) % perLine + 1 : 0;
            }
            widest = std::max(widest, column);
            at = space + 1;
        }
        start = end + 1;
    }
    // The height is rounded up to a whole unit: 2 lines at size 16 give 38.4, so 39.
    return {static_cast<float>(widest) * letter,
            std::ceil(static_cast<float>(lines) * kLineHeight * static_cast<float>(fontSize))};
}

}  // namespace Platform
