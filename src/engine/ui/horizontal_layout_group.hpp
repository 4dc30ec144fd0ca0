#pragma once

#include "engine/ui/layout_group.hpp"

namespace Platform {

// Places the active children left to right in one row, spaced apart. With child size control on an
// axis, the children share the inner size along the line, or fill it across.
class HorizontalLayoutGroup : public LayoutGroup {
  public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) {
        _spacing = spacing;
        Invalidate();
    }
    bool ControlChildWidth() const { return _controlWidth; }
    bool ControlChildHeight() const { return _controlHeight; }
    void SetControlChildSize(bool width, bool height) {
        _controlWidth = width;
        _controlHeight = height;
        Invalidate();
    }

  protected:
    void Rebuild() override { ArrangeLine(true, _spacing, _controlWidth, _controlHeight); }

  private:
    float _spacing = 0;
    bool _controlWidth = false;
    bool _controlHeight = false;
};

}  // namespace Platform
