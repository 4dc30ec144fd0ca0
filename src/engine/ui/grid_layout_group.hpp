#pragma once

#include "engine/ui/layout_group.hpp"

namespace Platform {

// Places the active children in cells of one size, row by row from the upper left. The number
// of columns fits the width unless fixed (or derived from a fixed number of rows).
class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 size) {
        _cellSize = size;
        Invalidate();
    }
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing) {
        _spacing = spacing;
        Invalidate();
    }
    Constraint GetConstraint() const { return _constraint; }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraint(Constraint constraint, int count = 1);

    int ColumnCount() const;

  protected:
    void Rebuild() override;

  private:
    Vec2 _cellSize{100, 100};
    Vec2 _spacing{0, 0};
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 1;
};

}  // namespace Platform
