#pragma once

#include <filesystem>
#include <map>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace Platform::Sdl {

// The program's text fonts (DejaVu Sans, regular and bold: Latin with the Slovene,
// Serbo-Croatian and Romanian letters), opened once per pixel size.
class FontSet {
  public:
    static std::filesystem::path DefaultRegular();
    static std::filesystem::path DefaultBold();

    FontSet(std::filesystem::path regular = DefaultRegular(),
            std::filesystem::path bold = DefaultBold());
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The font at this pixel size (clamped to 4..400), or nullptr when the file cannot be opened
    // (logged once).
    TTF_Font* Get(int pixelSize, bool bold);

  private:
    std::filesystem::path _regular;
    std::filesystem::path _bold;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    bool _reported = false;
};

}  // namespace Platform::Sdl
