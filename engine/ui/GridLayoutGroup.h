#pragma once
// Children in cells of one size, row by row from the upper left; the number
// of columns is fixed (constraintCount, e.g. three tiles per line) or as many
// as fit the width.
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
template <> struct EnumNames<GridConstraint> {
    static std::optional<GridConstraint> Parse(const std::string& s) {
        if (s == "Flexible") return GridConstraint::Flexible;
        if (s == "FixedColumnCount") return GridConstraint::FixedColumnCount;
        if (s == "FixedRowCount") return GridConstraint::FixedRowCount;
        return std::nullopt;
    }
};

class GridLayoutGroup final : public LayoutGroup {
    ENGINE_TYPE(GridLayoutGroup)

public:
    static void Reflect(Reflector& r);
    const Vector2& CellSize() const { return _cellSize; }
    void SetCellSize(const Vector2& s) { _cellSize = s; }
    const Vector2& Spacing() const { return _spacing; }
    void SetSpacing(const Vector2& s) { _spacing = s; }
    void SetConstraint(GridConstraint c, int count) {
        _constraint = c;
        _constraintCount = count < 1 ? 1 : count;
    }
    // Columns and rows for `children` cells.
    Vector2Int GridSize(int children) const;
    Vector2 PreferredSize() const override;

protected:
    void Arrange() override;

private:
    Vector2 _cellSize{100.f};
    Vector2 _spacing{0.f};
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
};

} // namespace engine
