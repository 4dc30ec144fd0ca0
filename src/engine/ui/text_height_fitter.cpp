/*
 * Measures the Text on its own object at the current width and writes that height plus the margin
 * to the transform, skipping the work while the remembered inputs match.
 */
#include "engine/ui/text_height_fitter.hpp"

#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_metrics.hpp"

namespace Platform {

void TextHeightFitter::Fit() {
    Text* text = Owner().GetComponent<Text>();
    if (text == nullptr)
        return;
    RectTransform& transform = Owner().Transform();
    const float width = transform.LocalRect().width;
    if (text->GetText() == _text && text->FontSize() == _fontSize && width == _width)
        return;
    _text = text->GetText();
    _fontSize = text->FontSize();
    _width = width;
    const float height = TextMetrics::Size(*text, width).y + _bottomMargin;
    // Keeps the x delta, so fitting the height leaves the width alone.
    transform.SetSizeDelta({transform.SizeDelta().x, height});
}

}  // namespace Platform
