/*
 * Lays children out in a grid of equal cells. GridSize picks the column count and derives the rows
 * from it; PreferredSize turns that into a size, and Arrange uses both to align the block and
 * place each child. Under the flexible constraint the columns depend on the element's current
 * width, so a resize can change the grid.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(GridLayoutGroup, LayoutGroup)

void GridLayoutGroup::Reflect(Reflector& r) {
    r.Field("cellSize", &GridLayoutGroup::_cellSize)
        .Field("spacing", &GridLayoutGroup::_spacing)
        .Field("constraint", &GridLayoutGroup::_constraint)
        .Field("constraintCount", &GridLayoutGroup::_constraintCount);
}

Vector2Int GridLayoutGroup::GridSize(int n) const {
    if (n <= 0) return {0, 0};
    int count = std::max(1, _constraintCount);
    int cols = 1;
    if (_constraint == GridConstraint::FixedColumnCount) {
        cols = std::min(count, n);
    } else if (_constraint == GridConstraint::FixedRowCount) {
        // Rounded up, so 7 children in 3 rows take 3 columns.
        cols = (n + count - 1) / count;
    } else if (RectTransform* self = Self()) {
        float inner = self->Size().x - _padding.left - _padding.right;
        // N cells need only N - 1 gaps, so one spacing is added before dividing: width 320, cell
        // 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from rounding down
        // to 2.
        cols = std::clamp(int(std::floor((inner + _spacing.x + 0.001f) / (_cellSize.x + _spacing.x))), 1, n);
    }
    return {cols, (n + cols - 1) / cols};
}

Vector2 GridLayoutGroup::PreferredSize() const {
    Vector2Int g = GridSize(int(LayoutChildren().size()));
    Vector2 s{g.x * _cellSize.x + std::max(0, g.x - 1) * _spacing.x, g.y * _cellSize.y + std::max(0, g.y - 1) * _spacing.y};
    return s + Vector2(_padding.left + _padding.right, _padding.top + _padding.bottom);
}

void GridLayoutGroup::Arrange() {
    RectTransform* self = Self();
    auto kids = LayoutChildren();
    Vector2Int g = GridSize(int(kids.size()));
    if (g.x == 0) return;
    Vector2 inner = self->Size() - Vector2(_padding.left + _padding.right, _padding.top + _padding.bottom);
    // PreferredSize includes the padding; the alignment needs the cells alone.
    Vector2 block = PreferredSize() - Vector2(_padding.left + _padding.right, _padding.top + _padding.bottom);
    float x0 = _padding.left + (inner.x - block.x) * AnchorColumn(_childAlignment);
    float y0 = _padding.top + (inner.y - block.y) * AnchorRow(_childAlignment);
    for (size_t i = 0; i < kids.size(); ++i) {
        int col = int(i) % g.x, row = int(i) / g.x;
        Place(*kids[i], x0 + col * (_cellSize.x + _spacing.x), y0 + row * (_cellSize.y + _spacing.y), _cellSize);
    }
}

} // namespace engine
