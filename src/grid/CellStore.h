#pragma once

#include "grid/CellArena.h"
#include "grid/CellText.h"

#include <span>
#include <string_view>
#include <vector>

namespace qorvel {

// The cells of a string grid, addressed (column, row) from 0 and kept apart from the grid's
// counts: any cell can be written, a cell never written reads as empty text.
//
// Each row that holds a cell is one record in an arena: the number of its cells, their lengths,
// then their bytes, each followed by a NUL; a cell that ends the cell before it (a file name
// after its full path) is read from there rather than stored twice. A row is a pointer to its
// record, so rows move and reorder as pointers, and a list of a million rows takes a few hundred
// blocks. A record is never changed: a write makes a new one, and the arena is compacted when a
// quarter as much of it as is in use is left behind. A cell read stays valid until the store
// next changes.
class CellStore {
public:
    CellStore() = default;
    CellStore(const CellStore& other);
    CellStore& operator=(const CellStore& other);
    CellStore(CellStore&& other) noexcept;
    CellStore& operator=(CellStore&& other) noexcept;
    ~CellStore() = default;

    CellText cell(int col, int row) const;
    void setCell(int col, int row, std::string_view value);
    // Writes cells 0 .. cells.size() - 1 of the row at once; its other cells stay.
    void setRowCells(int row, std::span<const std::string_view> cells);

    // Empties every cell of the row.
    void clearRow(int row);
    // Empties every cell of the rows first .. last - 1.
    void clearRows(int first, int last);

    // The row at from is taken out and put in at to; the rows between shift by one.
    void moveRow(int from, int to);
    // Rows first .. first + count - 1 are taken out; the rows after them up to end - 1 move up
    // by count and the last count rows before end are empty. Rows from end on stay.
    void eraseRows(int first, int count, int end);
    // The same for columns, in every row.
    void moveColumn(int from, int to);
    // Reorders a block of rows in columns 0 .. columns - 1: row first + i takes the cells that
    // row sources[i] held. sources holds every row of the block once (std::invalid_argument
    // otherwise). Cells from column columns on stay in their rows.
    void arrangeRows(int first, int columns, std::span<const int> sources);

    // Whether the row holds storage; a row without it has only empty cells.
    bool holdsRow(int row) const {
        return row >= 0 && static_cast<std::size_t>(row) < rows_.size() && rows_[row] != nullptr;
    }
    // One past the last row that holds storage (not necessarily a non-empty cell).
    int storedRows() const { return static_cast<int>(rows_.size()); }

private:
    using Record = const unsigned char*;

    // The cells of a record, in scratch_.
    void readRecord(Record record);
    // A record of the cells in scratch_ (trailing empty cells left out); null for none.
    Record writeRecord();
    void replaceRecord(int row, Record record);
    void trimTail();
    // Copies every record into a fresh arena once a quarter as many bytes as are in use are left
    // behind.
    void reclaim();
    void copyFrom(const CellStore& other);

    std::vector<Record> rows_;
    CellArena arena_;
    // The bytes of the records that rows point at.
    std::size_t liveBytes_ = 0;
    std::vector<std::string_view> scratch_;
};

} // namespace qorvel
