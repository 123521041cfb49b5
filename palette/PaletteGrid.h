#pragma once

#include "database/ItemIndex.h"

#include <QPoint>

#include <array>

namespace Quarel {

// The personal palette's addresses: 4 rows of 6 cells, indexed [row][column]; a cell
// point is (column, row).
constexpr int PaletteRows = 4;
constexpr int PaletteColumns = 6;
using PaletteGrid = std::array<std::array<DB::ItemIndex, PaletteColumns>, PaletteRows>;

inline bool isPaletteCell(const QPoint& cell)
{
    return cell.x() >= 0 && cell.x() < PaletteColumns && cell.y() >= 0 && cell.y() < PaletteRows;
}

} // namespace Quarel
