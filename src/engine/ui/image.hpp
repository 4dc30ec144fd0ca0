#pragma once

#include "engine/ui/graphic.hpp"
#include "engine/ui/sprite.hpp"

namespace Platform {

// A sprite stretched over the object's rectangle, filled partly as a ring (turn timers,
// spinners: FillAmount 1 is the full picture, 0 nothing, swept from FillOrigin), or sliced: the
// picture's corners kept at SliceBorder units (the outer SliceUv of the picture on each side),
// its edges and middle stretched, so that rounded panels keep their corners at any size.
class Image : public Graphic {
  public:
    enum class Type { Simple, Filled, Sliced };
    enum class FillOrigin { Bottom, Right, Top, Left };

    const SpriteRef& GetSprite() const { return _sprite; }
    void SetSprite(SpriteRef sprite) { _sprite = std::move(sprite); }

    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = Clamp01(amount); }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }

    float SliceBorder() const { return _sliceBorder; }
    float SliceUv() const { return _sliceUv; }
    void SetSliced(float border, float uv) {
        _type = Type::Sliced;
        _sliceBorder = border;
        _sliceUv = uv;
    }

    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

  private:
    SpriteRef _sprite;
    Type _type = Type::Simple;
    float _fillAmount = 1;
    FillOrigin _fillOrigin = FillOrigin::Top;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    float _sliceBorder = 0;
    float _sliceUv = 0;
};

}  // namespace Platform
