#include "grid/RowDeletion.h"

namespace qorvel {

void deleteRowAndFocus(StringGrid& grid, int column, int row) {
    grid.deleteRow(row);
    grid.setRow(row);
    grid.setCol(column);
}

void deleteRowBlock(StringGrid& grid, int column, int top, int count) {
    if (count <= 0) {
        return;
    }
    if (top + count > grid.rowCount() - 1) {
        for (int i = 0; i < count; ++i) {
            deleteRowAndFocus(grid, column, top);
        }
        return;
    }
    // After the first deletion the current cell stands at (column, top). Each further deletion
    // moves it with its row to the end, pulls it back to the new last row (select-cell) and
    // sets it to top again (select-cell and click), unless top is then the last row itself.
    deleteRowAndFocus(grid, column, top);
    const int rest = count - 1;
    if (rest == 0) {
        return;
    }
    const int lastRowAfter = grid.rowCount() - rest - 1;
    if (lastRowAfter == top && rest >= 2) {
        // The final deletion raises no click: the last one came from the deletion before it,
        // for the row that then stood at top, which is the block's last row now.
        grid.setRow(top + rest - 1);
    }
    grid.removeRows(top, rest);
    grid.setRow(top);
    grid.setCol(column);
}

} // namespace qorvel
