/*
 * Turns a screenshot and its draw report into answers about what a viewer can see. The Screen
 * constructor loads the pixels and then one Drawn per report line, in drawing order; the queries
 * afterwards only read them. Lookups go by object path or shown text and return pointers into the
 * Screen's own list, so they must not outlive it. Visibility and coverage are worked out from the
 * reported boxes, while contrast samples the real pixels around a text.
 */
#include "programs/screen_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "platform/sdl/png_pixels.hpp"

namespace CardroomTest {

namespace {

// Undoes the sRGB curve for a channel of 0 to 255, giving 0 to 1. Dark values take the straight
// segment: 10 is 0.0392 and gets divided, 11 is 0.0431 and goes through the power.
double Linear(int channel) {
    double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1. Alpha plays no part.
double Luminance(Rgba c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

// Every channel must be within the limit by itself, and the limit is included: with 24, 100 and
// 124 are near, 100 and 125 are not.
bool Near(Rgba a, Rgba b, int merge) {
    return std::abs(a.r - b.r) <= merge && std::abs(a.g - b.g) <= merge &&
           std::abs(a.b - b.b) <= merge;
}

Box BoxOf(const nlohmann::json& j) {
    return {j.at(0).get<int>(), j.at(1).get<int>(), j.at(2).get<int>(), j.at(3).get<int>()};
}

}  // namespace

double ContrastRatio(Rgba a, Rgba b) {
    double la = Luminance(a), lb = Luminance(b);
    // Putting the lighter colour on top makes the order of arguments irrelevant. The 0.05 keeps
    // black from dividing by zero and sets the upper end: 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool Box::Contains(const Box& other, int slack) const {
    return other.x >= x - slack && other.y >= y - slack && other.Right() <= Right() + slack &&
           other.Bottom() <= Bottom() + slack;
}

Box Box::Intersect(const Box& other) const {
    int left = std::max(x, other.x), top = std::max(y, other.y);
    int right = std::min(Right(), other.Right()), bottom = std::min(Bottom(), other.Bottom());
    // Boxes that do not meet would give negative sizes, and two negatives multiply to a positive
    // area. Clamping to 0 makes the area 0: spans 0-10 and 20-30 give 10 - 20, so width 0.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

std::string Drawn::Name() const {
    std::size_t slash = object.rfind('/');
    return slash == std::string::npos ? object : object.substr(slash + 1);
}

// Matches whole path parts only. For "Deck" in "Canvas/DeckArea/Deck" the hit at 7 is followed by
// "A" and rejected, and the search goes on to the hit at 16, which ends the path and counts.
bool Drawn::Below(const std::string& ancestor) const {
    std::size_t at = 0;
    while ((at = object.find(ancestor, at)) != std::string::npos) {
        bool starts = at == 0 || object[at - 1] == '/';
        std::size_t end = at + ancestor.size();
        if (starts && (end == object.size() || object[end] == '/'))
            return true;
        at = end;
    }
    return false;
}

Box Drawn::VisibleBox(int windowWidth, int windowHeight) const {
    Box visible = bounds.Intersect({0, 0, windowWidth, windowHeight});
    // An unclipped draw keeps a default clip of zero size, so applying the clip without asking
    // would hide it completely.
    return clipped ? visible.Intersect(clip) : visible;
}

Screen::Screen(const std::filesystem::path& png) {
    try {
        auto pixels = Platform::Sdl::PngPixels::Read(png);
        _width = pixels.width;
        _height = pixels.height;
        _rgba = std::move(pixels.rgba);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return;
    }
    // The pixels are already loaded at this point, so a missing report leaves a Screen with a size
    // but no draws.
    std::ifstream in(png.string() + ".draws.jsonl");
    if (!in) {
        ADD_FAILURE() << "no draw report beside " << png;
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        auto j = nlohmann::json::parse(line);
        Drawn d;
        d.object = j.at("object").get<std::string>();
        d.text = j.at("kind") == "text";
        d.bounds = {j.at("x").get<int>(), j.at("y").get<int>(), j.at("w").get<int>(),
                    j.at("h").get<int>()};
        if (!j.at("clip").is_null()) {
            d.clipped = true;
            d.clip = BoxOf(j.at("clip"));
        }
        const auto& c = j.at("color");
        d.color = {c.at(0).get<int>(), c.at(1).get<int>(), c.at(2).get<int>(), c.at(3).get<int>()};
        d.sprite = j.at("sprite").get<std::string>();
        d.placeholder = j.at("placeholder").get<bool>();
        d.shown = j.at("text").get<std::string>();
        // Equals the index the draw is about to get in the list. CoveredFraction starts at order +
        // 1 and depends on this.
        d.order = _draws.size();
        _draws.push_back(std::move(d));
    }
}

std::vector<const Drawn*> Screen::Named(const std::string& nameOrPathEnd) const {
    std::vector<const Drawn*> found;
    for (const Drawn& d : _draws) {
        // A plain name must equal the last path part. With a slash it is a bare suffix comparison,
        // so "Deck/Card" also matches a path ending in "SideDeck/Card".
        bool match = nameOrPathEnd.find('/') == std::string::npos
                         ? d.Name() == nameOrPathEnd
                         : d.object.size() >= nameOrPathEnd.size() &&
                               d.object.compare(d.object.size() - nameOrPathEnd.size(),
                                                nameOrPathEnd.size(), nameOrPathEnd) == 0;
        if (match)
            found.push_back(&d);
    }
    return found;
}

const Drawn* Screen::Find(const std::string& nameOrPathEnd) const {
    auto found = Named(nameOrPathEnd);
    return found.empty() ? nullptr : found.front();
}

const Drawn* Screen::FindText(const std::string& shown) const {
    for (const Drawn& d : _draws) {
        if (d.text && d.shown == shown)
            return &d;
    }
    return nullptr;
}

std::vector<const Drawn*> Screen::Below(const std::string& ancestor) const {
    std::vector<const Drawn*> found;
    for (const Drawn& d : _draws) {
        if (d.Below(ancestor))
            found.push_back(&d);
    }
    return found;
}

std::vector<const Drawn*> Screen::Placeholders() const {
    std::vector<const Drawn*> found;
    for (const Drawn& d : _draws) {
        if (d.placeholder)
            found.push_back(&d);
    }
    return found;
}

double Screen::VisibleFraction(const Drawn& draw) const {
    if (draw.bounds.Area() <= 0)
        return 0;
    return static_cast<double>(draw.VisibleBox(_width, _height).Area()) /
           static_cast<double>(draw.bounds.Area());
}

double Screen::CoveredFraction(const Drawn& draw, const std::string& by) const {
    Box visible = draw.VisibleBox(_width, _height);
    // Nothing visible counts as fully covered, so a check for uncovered draws fails on a draw that
    // is off screen or clipped away.
    if (visible.Area() <= 0)
        return 1;
    constexpr int kGrid = 12;
    int covered = 0;
    for (int i = 0; i < kGrid; ++i) {
        for (int k = 0; k < kGrid; ++k) {
            // Samples the middle of each of 12 by 12 cells: a width of 120 gives offsets 5, 15, up
            // to 115. Multiplying before dividing keeps the points spread out, and they stay
            // inside even a box narrower than 12 pixels, where some coincide.
            int px = visible.x + (2 * i + 1) * visible.w / (2 * kGrid);
            int py = visible.y + (2 * k + 1) * visible.h / (2 * kGrid);
            for (std::size_t later = draw.order + 1; later < _draws.size(); ++later) {
                const Drawn& over = _draws[later];
                // Texts and draws less than half opaque hide nothing. Opacity is the draw's colour
                // alpha and its extent is its box, so transparent pixels inside a picture still
                // count as covering.
                if (over.text || over.color.a < 128 || (!by.empty() && !over.Below(by)))
                    continue;
                Box seen = over.VisibleBox(_width, _height);
                if (px >= seen.x && px < seen.Right() && py >= seen.y && py < seen.Bottom()) {
                    ++covered;
                    // One cover is enough; going on would count the same point again for each
                    // further layer.
                    break;
                }
            }
        }
    }
    return static_cast<double>(covered) / (kGrid * kGrid);
}

Rgba Screen::Pixel(int x, int y) const {
    // Outside the picture the answer is opaque black, the default Rgba.
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return {};
    const unsigned char* p = _rgba.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Rgba Screen::Dominant(const Box& box, const Rgba* except, int merge) const {
    Box inside = box.Intersect({0, 0, _width, _height});
    std::map<std::tuple<int, int, int>, int> counts;
    int step = merge > 0 ? merge : 1;
    for (int y = inside.y; y < inside.Bottom(); ++y) {
        for (int x = inside.x; x < inside.Right(); ++x) {
            Rgba p = Pixel(x, y);
            if (except != nullptr && Near(p, *except, merge))
                continue;
            // Colours are grouped into steps rather than compared with each other: with 24,
            // channels 96 to 119 share group 4, while 119 and 120 are split.
            ++counts[{p.r / step, p.g / step, p.b / step}];
        }
    }
    // When every pixel was left out, the excluded colour is the only one there, so it is returned.
    if (counts.empty())
        return except != nullptr ? *except : Rgba{};
    auto best = std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    auto [r, g, b] = best->first;
    // Returns the middle of the group, not a colour that was necessarily seen: group 4 comes back
    // as 108.
    return {r * step + step / 2, g * step + step / 2, b * step + step / 2, 255};
}

double Screen::Contrast(const Drawn& text) const {
    Box seen = text.VisibleBox(_width, _height);
    if (seen.Area() <= 0)
        return 1;
    // Leaving out the text's own colour keeps thick glyphs from passing as background. Text on its
    // own colour gets that colour back and a ratio of 1. The grouping makes the ratio approximate:
    // white on pure black is measured against 12,12,12 and gives about 19.6, not 21.
    Rgba background = Dominant(seen, &text.color);
    return ContrastRatio(text.color, background);
}

std::string Screen::Describe(const Drawn& d) const {
    std::ostringstream out;
    out << d.object << (d.text ? " text \"" + d.shown + "\"" : " image " + d.sprite) << " at "
        << d.bounds.x << "," << d.bounds.y << " " << d.bounds.w << "x" << d.bounds.h;
    if (d.clipped)
        out << " clip " << d.clip.x << "," << d.clip.y << " " << d.clip.w << "x" << d.clip.h;
    out << " rgba " << d.color.r << "," << d.color.g << "," << d.color.b << "," << d.color.a;
    if (d.placeholder)
        out << " PLACEHOLDER";
    return out.str();
}

}  // namespace CardroomTest
