#pragma once

#include "grid/StringGrid.h"

namespace qorvel {

// The grid's published row deletion: the row is removed (deleteRow), then the current row becomes
// row and the current column becomes column, in that order. A row that was the last row raises
// the grid index error after the removal.
void deleteRowAndFocus(StringGrid& grid, int column, int row);

// count deletions of row top, as count calls of deleteRowAndFocus(grid, column, top) make them,
// in time proportional to the rows rather than to count times the rows. Afterwards the cells, the
// row count, the current cell, the anchor and the last select-cell and click the sink heard are
// those of the single deletions. A block that reaches the grid's last row is deleted one row at a
// time, so that the index error comes where the single deletions raise it.
void deleteRowBlock(StringGrid& grid, int column, int top, int count);

} // namespace qorvel
