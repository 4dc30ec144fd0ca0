/*
 * Works out the drawn colour afresh on each call; canvas groups affect only its alpha.
 */
#include "engine/ui/graphic.hpp"

#include "engine/ui/canvas_group.hpp"

namespace Platform {

Color Graphic::EffectiveColor() const {
    float alpha = CanvasGroup::AlphaAt(Owner());
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a * alpha};
}

}  // namespace Platform
