/*
 * Lays children out in equal cells. Rebuild takes the column count, caps it at the number of
 * children, aligns the whole block within the inner area and places each child by its index.
 */
#include "engine/ui/grid_layout_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/game_object.hpp"

namespace Platform {

void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
    _constraint = constraint;
    // Kept at 1 or more because ColumnCount divides by it.
    _constraintCount = std::max(1, count);
    Invalidate();
}

int GridLayoutGroup::ColumnCount() const {
    int n = static_cast<int>(LaidOutChildren().size());
    switch (_constraint) {
        case Constraint::FixedColumnCount:
            return _constraintCount;
        case Constraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows give (7 + 2) / 3 = 3 columns.
            return std::max(1, (n + _constraintCount - 1) / _constraintCount);
        case Constraint::Flexible:
            break;
    }
    float step = _cellSize.x + _spacing.x;
    if (step <= 0)
        return std::max(1, n);
    // A row has one gap fewer than cells, so one spacing is added to the width: 320 wide with
    // cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
    return std::max(1, static_cast<int>(std::floor((InnerSize().x + _spacing.x) / step)));
}

void GridLayoutGroup::Rebuild() {
    auto children = LaidOutChildren();
    if (children.empty())
        return;
    int count = static_cast<int>(children.size());
    // Without the cap, a half-empty single row would be aligned as if its missing cells were
    // there.
    int columns = std::min(ColumnCount(), count);
    int rows = (count + columns - 1) / columns;
    Vec2 block{columns * _cellSize.x + (columns - 1) * _spacing.x,
               rows * _cellSize.y + (rows - 1) * _spacing.y};
    Vec2 align = AlignmentFractions(ChildAlignment());
    Vec2 inner = InnerSize();
    Vec2 start{(inner.x - block.x) * align.x, (inner.y - block.y) * align.y};
    for (int i = 0; i < count; ++i) {
        int col = i % columns, row = i / columns;
        Vec2 offset{start.x + col * (_cellSize.x + _spacing.x),
                    start.y + row * (_cellSize.y + _spacing.y)};
        Place(*children[i], offset, _cellSize);
    }
}

}  // namespace Platform
