/*
 * Keeps the file list's layout in its grid: the heading row, entries from row 1, and fileCount in
 * step with the row count. Appends go one row at a time or as one block. Clearing resets to the
 * empty list. The walk finds entries by column 0 alone.
 */
#include "grid/FileList.h"

namespace qorvel {

void AppendEntry(StringGrid& grid, std::int32_t& fileCount, const std::string& path,
                 const std::string& name) {
    ++fileCount;
    grid.setRowCount(grid.rowCount() + 1);
    grid.setCell(0, fileCount, path);
    grid.setCell(1, fileCount, name);
}

void appendRows(StringGrid& grid, std::int32_t& fileCount, int lineCount,
                const std::function<void(int row, int index)>& fill) {
    for (int i = 0; i < lineCount; ++i) {
        grid.setRowCount(grid.rowCount() + 1);
        // Rows are filled as they are added, and fileCount rises only after the loop, so a
        // throwing fill leaves it unchanged.
        fill(fileCount + 1 + i, i);
    }
    if (lineCount > 0) {
        fileCount += lineCount;
    }
}

void appendRowBlock(StringGrid& grid, std::int32_t& fileCount, int lineCount,
                    const std::function<std::span<const std::string_view>(int index)>& rowCells) {
    if (lineCount <= 0) {
        return;
    }
    const int oldCount = grid.rowCount();
    grid.setRowCount(oldCount + lineCount);
    int reached = 0;
    try {
        // reached is the index of the row being produced when rowCells throws.
        grid.setRowsCells(fileCount + 1, lineCount, [&rowCells, &reached](int index) {
            reached = index;
            return rowCells(index);
        });
    } catch (...) {
        // The rows never reached go again, as if the rows had come in one by one.
        grid.setRowCount(oldCount + reached + 1);
        throw;
    }
    fileCount += lineCount;
}

void clearList(StringGrid& grid, std::int32_t& fileCount) {
    grid.setRowCount(2);
    fileCount = 0;
    for (int col = 0; col < 3; ++col) {
        // Row 1 is the final empty row of the empty list, so any entry text left in it is removed.
        grid.setCell(col, 1, std::string());
    }
}

void walkEntries(const StringGrid& grid, int startRow, const std::function<void(int row)>& visit) {
    // The walk ends at the first row whose column 0 is empty.
    for (int row = startRow; !grid.cell(0, row).empty(); ++row) {
        visit(row);
    }
}

std::vector<int> walkedRows(const StringGrid& grid, int startRow) {
    std::vector<int> rows;
    walkEntries(grid, startRow, [&rows](int row) { rows.push_back(row); });
    return rows;
}

int entryCount(const StringGrid& grid) {
    return grid.rowCount() - 2;
}

} // namespace qorvel
