#pragma once

// What a player sees in one screenshot of the window: its pixels and what each draw call of that
// frame showed (the `.draws.jsonl` written beside every screenshot), with the checks window
// tests make: is a label on screen, inside its panel, readable against what is under it, covered
// by later draws, and is any picture the missing-picture checker.

#include <filesystem>
#include <string>
#include <vector>

namespace CardroomTest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};

// WCAG contrast ratio of two colours, 1 (same) to 21 (black on white).
double ContrastRatio(Rgba a, Rgba b);

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    long Area() const { return static_cast<long>(w) * h; }
    bool Contains(const Box& other, int slack = 1) const;
    Box Intersect(const Box& other) const;
};

struct Drawn {
    std::string object;  // "Canvas/.../Name"
    bool text = false;
    Box bounds;
    bool clipped = false;
    Box clip;
    Rgba color;
    std::string sprite;
    bool placeholder = false;
    std::string shown;
    std::size_t order = 0;  // index in the frame's draw order

    // The last name of the path.
    std::string Name() const;
    // Whether an object of that name is this one or one of its ancestors.
    bool Below(const std::string& ancestor) const;
    // The part of the bounds the viewer can see (inside the window and the clip).
    Box VisibleBox(int windowWidth, int windowHeight) const;
};

class Screen {
  public:
    // Reads `png` and `png.draws.jsonl`; fails the calling test (ADD_FAILURE) and stays empty
    // when either is missing.
    explicit Screen(const std::filesystem::path& png);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<Drawn>& Draws() const { return _draws; }

    // Draws of the object with that name (or whose path ends with it, for "Parent/Name").
    std::vector<const Drawn*> Named(const std::string& nameOrPathEnd) const;
    // The first draw of that object, or nothing.
    const Drawn* Find(const std::string& nameOrPathEnd) const;
    // The first text draw showing exactly that string, or nothing.
    const Drawn* FindText(const std::string& shown) const;
    // Draws of objects below (or of) the object with that name.
    std::vector<const Drawn*> Below(const std::string& ancestor) const;
    std::vector<const Drawn*> Placeholders() const;

    // The share (0-1) of a draw's bounds that lies inside the window and its clip.
    double VisibleFraction(const Drawn& draw) const;
    // The share (0-1) of a draw's visible area that later opaque image draws cover (only those
    // below `by`, when given).
    double CoveredFraction(const Drawn& draw, const std::string& by = {}) const;
    // Contrast ratio of a text's colour against the most common other colour under its glyphs.
    double Contrast(const Drawn& text) const;

    Rgba Pixel(int x, int y) const;
    // The most common colour in a box (colours within `merge` per channel count as one),
    // leaving out those within `merge` of `except` when given.
    Rgba Dominant(const Box& box, const Rgba* except = nullptr, int merge = 24) const;

    // One line per draw, for failure messages.
    std::string Describe(const Drawn& draw) const;

  private:
    int _width = 0, _height = 0;
    std::vector<unsigned char> _rgba;
    std::vector<Drawn> _draws;
};

}  // namespace CardroomTest
