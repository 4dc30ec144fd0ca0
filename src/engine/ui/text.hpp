#pragma once

#include <string>

#include "engine/ui/alignment.hpp"
#include "engine/ui/graphic.hpp"

namespace Platform {

// A UTF-8 string drawn in the object's rectangle with the program's Unicode font.
class Text : public Graphic {
  public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }

    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment alignment) { _alignment = alignment; }

    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }

  private:
    std::string _text;
    int _fontSize = 24;
    Alignment _alignment = Alignment::MiddleCenter;
    bool _bold = false;
};

}  // namespace Platform
