/*
 * Keeps a grid's counts, cell store, current cell, selection anchor and option set, and reports
 * each change it makes to the registered observers. Count changes and moves reach observers as
 * before/after pairs around the store update. Cell writes first compare against the store and tell
 * observers once, for the bounding rectangle of what differed. Program moves raise select-cell,
 * move the current cell and anchor, then raise click through the optional sink. Whenever counts
 * shrink or rows are removed, pullCurrentInside clamps the current cell and anchor back inside and
 * announces currentChanged.
 */
#include "grid/StringGrid.h"

#include "base/Messages.h"
#include "base/PlatformError.h"

#include <algorithm>
#include <utility>

namespace qorvel {
namespace {

// Where an index ends up when the item at from is taken out and put in at to.
int followMove(int index, int from, int to) {
    // The moved item itself lands exactly at to.
    if (index == from) {
        return to;
    }
    // Moving down from 2 to 5: items 3..5 close the gap and shift up, so 4 becomes 3.
    if (from < to && index > from && index <= to) {
        return index - 1;
    }
    // Moving up from 5 to 2: items 2..4 make room and shift down, so 2 becomes 3.
    if (to < from && index >= to && index < from) {
        return index + 1;
    }
    return index;
}

// Finds the edits of one row among edits ordered by row.
struct EditRowOrder {
    // equal_range compares in both argument orders, so both overloads are needed; only the row is
    // compared, so all edits of one row form one range.
    bool operator()(const CellEdit* edit, int row) const { return edit->row < row; }
    bool operator()(int row, const CellEdit* edit) const { return row < edit->row; }
};

// Every rejected index in this file reports through this one error and its shared message.
[[noreturn]] void throwGridIndex() {
    throw PlatformError(gridIndexMessage());
}

} // namespace

StringGrid::StringGrid() = default;

template <typename Call> void StringGrid::notify(Call call) {
    // By index: an observer may add or remove observers while it is told.
    for (std::size_t i = 0; i < observers_.size(); ++i) {
        call(*observers_[i]);
    }
}

// Null and duplicate registrations are ignored, so each observer hears a change once.
void StringGrid::addObserver(GridChangeObserver* observer) {
    if (observer != nullptr &&
        std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void StringGrid::removeObserver(GridChangeObserver* observer) {
    std::erase(observers_, observer);
}

void StringGrid::setRowCount(int count) {
    // Counts below 1 are raised to 1, so the fixed row always remains.
    count = std::max(count, 1);
    if (count == rowCount_) {
        return;
    }
    const int old = rowCount_;
    // Observers hear both counts before the store changes, so a view can begin inserting or
    // removing exactly the rows between them.
    notify([&](GridChangeObserver& o) { o.rowCountAboutToChange(old, count); });
    if (count < old) {
        // Dropped rows are emptied only when shrinking, so rows that come back by growing later
        // read as empty.
        cells_.clearRows(count, old);
    }
    rowCount_ = count;
    notify([&](GridChangeObserver& o) { o.rowCountChanged(old, count); });
    // Runs after observers have heard the new count, e.g. current row 5 with the count shrinking
    // to 4 becomes row 3.
    pullCurrentInside();
}

void StringGrid::setColCount(int count) {
    count = std::max(count, 1);
    if (count == colCount_) {
        return;
    }
    const int old = colCount_;
    notify([&](GridChangeObserver& o) { o.colCountAboutToChange(old, count); });
    colCount_ = count;
    notify([&](GridChangeObserver& o) { o.colCountChanged(old, count); });
    // Shrinking from 5 to 3 columns with current column 4 moves it to column 2.
    pullCurrentInside();
}

void StringGrid::pullCurrentInside() {
    bool changed = false;
    // The anchor is clamped without any sink event.
    if (anchorRow_ >= rowCount_ || anchorCol_ >= colCount_) {
        anchorRow_ = std::min(anchorRow_, rowCount_ - 1);
        anchorCol_ = std::min(anchorCol_, colCount_ - 1);
        changed = true;
    }
    if (row_ >= rowCount_ || col_ >= colCount_) {
        // Both coordinates are clamped, e.g. (4, 7) in a 3-column, 5-row grid becomes (2, 4);
        // select-cell hears that target before the move, and no click follows.
        const int col = std::min(col_, colCount_ - 1);
        const int row = std::min(row_, rowCount_ - 1);
        raiseSelectCell(col, row);
        // The anchor joins the current cell, so a row range collapses to the clamped row.
        col_ = anchorCol_ = col;
        row_ = anchorRow_ = row;
        changed = true;
    }
    // One currentChanged covers both clamps; none comes when nothing lay outside.
    if (changed) {
        notify([](GridChangeObserver& o) { o.currentChanged(); });
    }
}

void StringGrid::setCell(int col, int row, std::string_view value) {
    // Only negative indices are rejected here; indices past the counts go to the store as given.
    if (col < 0 || row < 0) {
        throwGridIndex();
    }
    // Writing what a cell already holds tells the views nothing new.
    if (cells_.cell(col, row) == value) {
        return;
    }
    cells_.setCell(col, row, value);
    // A single-cell rectangle, e.g. a write to (2, 5) reports {2, 5, 2, 5}.
    notify([&](GridChangeObserver& o) { o.cellsChanged({col, row, col, row}); });
}

void StringGrid::setRowCells(int row, std::span<const std::string_view> cells) {
    if (row < 0) {
        throwGridIndex();
    }
    // left and right bound the changed columns; -1 means nothing differs yet.
    int left = -1;
    int right = -1;
    // A row without storage (a freshly added one) is compared without reading the store.
    const bool empty = !cells_.holdsRow(row);
    for (std::size_t col = 0; col < cells.size(); ++col) {
        // A row with no storage reads as empty, so only non-empty new texts count as changes
        // there.
        if (empty ? !cells[col].empty() : cells_.cell(static_cast<int>(col), row) != cells[col]) {
            // New cells [a, b, c] over [a, x, c]: only column 1 differs, so left = right = 1.
            left = left < 0 ? static_cast<int>(col) : left;
            right = static_cast<int>(col);
        }
    }
    if (left < 0) {
        return;
    }
    // Columns 0..right are written, equal ones included; cells past right already hold their new
    // text.
    cells_.setRowCells(row, cells.first(static_cast<std::size_t>(right) + 1));
    // Only left..right of this row is reported, e.g. {1, row, 1, row}.
    notify([&](GridChangeObserver& o) { o.cellsChanged({left, row, right, row}); });
}

void StringGrid::setRowsCells(
    int firstRow, int count,
    const std::function<std::span<const std::string_view>(int index)>& rowCells) {
    if (firstRow < 0) {
        throwGridIndex();
    }
    // top < 0 marks that no row has changed yet.
    GridRect changed{-1, -1, -1, -1};
    // Sends one cellsChanged for everything written so far; used on the normal exit and before
    // rethrowing.
    const auto tell = [&] {
        if (changed.top >= 0) {
            notify([&](GridChangeObserver& o) { o.cellsChanged(changed); });
        }
    };
    try {
        for (int i = 0; i < count; ++i) {
            const int row = firstRow + i;
            // The span is used before the next rowCells call, since it stays valid only until
            // then.
            const std::span<const std::string_view> cells = rowCells(i);
            const bool empty = !cells_.holdsRow(row);
            int left = -1;
            int right = -1;
            for (std::size_t col = 0; col < cells.size(); ++col) {
                if (empty ? !cells[col].empty()
                          : cells_.cell(static_cast<int>(col), row) != cells[col]) {
                    left = left < 0 ? static_cast<int>(col) : left;
                    right = static_cast<int>(col);
                }
            }
            if (left < 0) {
                // Unchanged rows neither write nor widen the rectangle, but a later changed row
                // still stretches bottom past them.
                continue;
            }
            cells_.setRowCells(row, cells.first(static_cast<std::size_t>(right) + 1));
            if (changed.top < 0) {
                // top stays at the first changed row, bottom moves to the latest, columns widen:
                // row 3 (columns 1..2) then row 6 (column 0) give {0, 3, 2, 6}.
                changed = {left, row, right, row};
            } else {
                changed = {std::min(changed.left, left), changed.top,
                           std::max(changed.right, right), row};
            }
        }
    } catch (...) {
        // Rows already written before rowCells threw are announced before the exception goes on,
        // so views never miss stored changes.
        tell();
        throw;
    }
    tell();
}

void StringGrid::setRowBlock(int firstRow, int columns, const std::vector<std::string>& cells) {
    // columns is both the step through cells and the reported width, so it must be positive.
    if (firstRow < 0 || columns <= 0) {
        throwGridIndex();
    }
    int top = -1;
    int bottom = -1;
    std::vector<std::string_view> rowCells;
    // Each step takes the next columns strings as one row; 7 cells with columns 3 give three rows
    // of 3, 3 and 1 cells.
    for (std::size_t start = 0; start < cells.size(); start += columns) {
        const int row = firstRow + static_cast<int>(start / columns);
        const std::size_t end = std::min(cells.size(), start + columns);
        rowCells.assign(cells.begin() + start, cells.begin() + end);
        bool changed = false;
        for (std::size_t col = 0; col < rowCells.size(); ++col) {
            // Only the given cells are compared; cells beyond them in that row are not checked.
            changed = changed || cells_.cell(static_cast<int>(col), row) != rowCells[col];
        }
        if (changed) {
            // A changed row is written with all its given cells, not cut at the last changed
            // column as setRowCells does.
            cells_.setRowCells(row, rowCells);
            top = top < 0 ? row : top;
            bottom = row;
        }
    }
    if (top >= 0) {
        // The report spans columns 0..columns-1 from the first to the last changed row, unchanged
        // rows between them included.
        notify([&](GridChangeObserver& o) { o.cellsChanged({0, top, columns - 1, bottom}); });
    }
}

void StringGrid::arrangeRows(int firstRow, int columns, std::span<const int> sources,
                             std::span<const CellEdit> edits) {
    if (firstRow < 0 || columns <= 0) {
        throwGridIndex();
    }
    const auto count = static_cast<int>(sources.size());
    std::vector<const CellEdit*> ordered;
    ordered.reserve(edits.size());
    // Every edit must fall inside the rearranged block; one outside throws before anything
    // changes.
    for (const CellEdit& edit : edits) {
        if (edit.col < 0 || edit.col >= columns || edit.row < firstRow ||
            edit.row >= firstRow + count) {
            throwGridIndex();
        }
        // Pointers let the edits be ordered without copying their texts.
        ordered.push_back(&edit);
    }
    const auto byPlace = [](const CellEdit* a, const CellEdit* b) {
        return a->row != b->row ? a->row < b->row : a->col < b->col;
    };
    // The sort is skipped when already ordered; stable_sort keeps repeated edits of a cell in
    // caller order.
    if (!std::is_sorted(ordered.begin(), ordered.end(), byPlace)) {
        std::stable_sort(ordered.begin(), ordered.end(), byPlace);
    }
    // The first and the last row that will differ, read before anything moves; of two edits of
    // a cell the later wins. A sort changes rows near both ends, so both scans stop early.
    const auto rowChanges = [&](int i) {
        const int row = firstRow + i;
        const auto [from, to] =
            std::equal_range(ordered.begin(), ordered.end(), row, EditRowOrder{});
        for (int col = 0; col < columns; ++col) {
            const CellEdit* edit = nullptr;
            // A later edit of the same column replaces the earlier one, so the last in caller
            // order wins.
            for (auto it = from; it != to; ++it) {
                if ((*it)->col == col) {
                    edit = *it;
                }
            }
            const std::string_view after =
                edit != nullptr ? std::string_view(edit->text) : cells_.cell(col, sources[i]);
            // One differing column is enough to mark the row as changed.
            if (cells_.cell(col, row) != after) {
                return true;
            }
        }
        return false;
    };
    int top = -1;
    int bottom = -1;
    for (int i = 0; i < count && top < 0; ++i) {
        if (rowChanges(i)) {
            top = firstRow + i;
        }
    }
    // Runs only when some row changed, and stops at top at the latest, since that row is known to
    // differ.
    for (int i = count - 1; top >= 0 && bottom < 0; --i) {
        if (rowChanges(i)) {
            bottom = firstRow + i;
        }
    }
    // Both scans had to run before this point, because the old cells are gone afterwards.
    cells_.arrangeRows(firstRow, columns, sources);
    for (const CellEdit& edit : edits) {
        // Applied in caller order, matching the last-edit-wins rule the scans used.
        cells_.setCell(edit.col, edit.row, edit.text);
    }
    if (top >= 0) {
        // A rearrangement that leaves every row's text as it was sends no report.
        notify([&](GridChangeObserver& o) { o.cellsChanged({0, top, columns - 1, bottom}); });
    }
}

bool StringGrid::isSelectable(int col, int row) const {
    // Row 0 is the fixed row, so a program step can never make it current.
    return col >= fixedCols() && col < colCount_ && row >= fixedRows() && row < rowCount_;
}

void StringGrid::checkSelectable(int col, int row) const {
    if (!isSelectable(col, row)) {
        throwGridIndex();
    }
}

void StringGrid::setCol(int col) {
    programMove(col, row_);
}

void StringGrid::setRow(int row) {
    programMove(col_, row);
}

void StringGrid::focusCell(int col, int row) {
    programMove(col, row);
}

void StringGrid::programMove(int col, int row) {
    // Returning before the check means re-setting the current cell neither throws nor raises
    // events.
    if (col == col_ && row == row_) {
        return;
    }
    // Order seen by the sink: the check, select-cell, the move with the anchor reset, then click.
    checkSelectable(col, row);
    raiseSelectCell(col, row);
    moveCurrent(col, row, false);
    raiseClick();
}

void StringGrid::moveCurrentByUser(int col, int row, bool keepAnchor) {
    checkSelectable(col, row);
    raiseSelectCell(col, row);
    // The anchor stays only with row selecting; in editing it always follows the current cell.
    moveCurrent(col, row, keepAnchor && options_ == GridOptions::RowSelecting);
}

void StringGrid::moveCurrent(int col, int row, bool keepAnchor) {
    col_ = col;
    row_ = row;
    if (!keepAnchor) {
        anchorCol_ = col;
        anchorRow_ = row;
    }
    notify([](GridChangeObserver& o) { o.currentChanged(); });
}

void StringGrid::extendSelectionTo(int row) {
    // Nothing happens with the editing set or when no row exists below the fixed one.
    if (options_ != GridOptions::RowSelecting || rowCount_ <= fixedRows()) {
        return;
    }
    // Out-of-range rows are clamped into the non-fixed rows, e.g. -3 becomes 1 and 99 becomes
    // rowCount - 1.
    row = std::clamp(row, fixedRows(), rowCount_ - 1);
    if (row == anchorRow_) {
        return;
    }
    // Only the anchor moves; the current cell stays and no sink event is raised.
    anchorRow_ = row;
    notify([](GridChangeObserver& o) { o.currentChanged(); });
}

void StringGrid::raiseSelectCell(int col, int row) {
    // With a null sink events are dropped and the grid keeps working.
    if (sink_ != nullptr) {
        sink_->selectCell(col, row);
    }
}

void StringGrid::raiseClick() {
    if (sink_ != nullptr) {
        sink_->click();
    }
}

GridRect StringGrid::selection() const {
    if (options_ == GridOptions::Editing) {
        return {col_, row_, col_, row_};
    }
    // Anchor row 7 and current row 3 on a 4-column grid give {0, 3, 3, 7}.
    return {fixedCols(), std::min(anchorRow_, row_), colCount_ - 1, std::max(anchorRow_, row_)};
}

void StringGrid::setOptions(GridOptions options) {
    if (options == options_) {
        return;
    }
    options_ = options;
    // Switching sets drops any row range by putting the anchor back on the current cell.
    anchorCol_ = col_;
    anchorRow_ = row_;
    // The option set is announced before the current change, so views apply the new set first.
    notify([](GridChangeObserver& o) { o.optionsChanged(); });
    notify([](GridChangeObserver& o) { o.currentChanged(); });
}

void StringGrid::moveRow(int from, int to) {
    // from and to may equal the row count; only indices beyond it throw.
    if (from < 0 || to < 0 || from > rowCount_ || to > rowCount_) {
        throwGridIndex();
    }
    if (from == to) {
        return;
    }
    notify([&](GridChangeObserver& o) { o.rowsAboutToMove(from, to); });
    cells_.moveRow(from, to);
    // From 2 to 5 with current row 4 leaves it on row 3, still the same row of data.
    const int row = followMove(row_, from, to);
    const int anchorRow = followMove(anchorRow_, from, to);
    const bool currentMoved = row != row_ || anchorRow != anchorRow_;
    row_ = row;
    anchorRow_ = anchorRow;
    notify([&](GridChangeObserver& o) { o.rowsMoved(from, to); });
    // currentChanged follows rowsMoved only when the current row or anchor index shifted.
    if (currentMoved) {
        notify([](GridChangeObserver& o) { o.currentChanged(); });
    }
}

void StringGrid::moveColumn(int from, int to) {
    if (from < 0 || to < 0 || from > colCount_ || to > colCount_) {
        throwGridIndex();
    }
    if (from == to) {
        return;
    }
    notify([&](GridChangeObserver& o) { o.columnsAboutToMove(from, to); });
    cells_.moveColumn(from, to);
    // Same rules as moveRow, applied to the current column and the anchor column.
    const int col = followMove(col_, from, to);
    const int anchorCol = followMove(anchorCol_, from, to);
    const bool currentMoved = col != col_ || anchorCol != anchorCol_;
    col_ = col;
    anchorCol_ = anchorCol;
    notify([&](GridChangeObserver& o) { o.columnsMoved(from, to); });
    if (currentMoved) {
        notify([](GridChangeObserver& o) { o.currentChanged(); });
    }
}

void StringGrid::deleteRow(int row) {
    // Observers hear a move then a count change; for the last row the move is skipped and only the
    // shrink remains.
    moveRow(row, rowCount_ - 1);
    // The shrink empties the moved row and pulls in a current cell that stood on it.
    setRowCount(rowCount_ - 1);
}

void StringGrid::removeRows(int first, int count) {
    // At least one row must remain, and the block must lie inside the grid.
    if (first < 0 || count < 0 || first + count > rowCount_ || count >= rowCount_) {
        throwGridIndex();
    }
    if (count == 0) {
        return;
    }
    const int old = rowCount_;
    notify([&](GridChangeObserver& o) { o.rowsAboutToBeRemoved(first, count); });
    // The store is updated before rowCount_ changes, so it gets the old size.
    cells_.eraseRows(first, count, old);
    rowCount_ = old - count;
    // Rows below the block move up; a row inside it is gone, like a row that dropped off.
    const auto follow = [&](int row) {
        // Removing rows 3..4 from 10: row 6 becomes 4, row 2 stays, row 4 becomes 8, the new
        // count, which is outside and is clamped below.
        return row >= first + count ? row - count : (row >= first ? rowCount_ : row);
    };
    const int row = follow(row_);
    const int anchorRow = follow(anchorRow_);
    const bool moved = row != row_ || anchorRow != anchorRow_;
    row_ = row;
    anchorRow_ = anchorRow;
    notify([&](GridChangeObserver& o) { o.rowsRemoved(first, count); });
    // A row that fell in the block is pulled in (select-cell for the current cell); otherwise only
    // a shift announces currentChanged.
    if (row_ >= rowCount_ || anchorRow_ >= rowCount_) {
        pullCurrentInside();
    } else if (moved) {
        notify([](GridChangeObserver& o) { o.currentChanged(); });
    }
}

void StringGrid::deleteColumn(int col) {
    // The moved column is not emptied, since setColCount changes no cell.
    moveColumn(col, colCount_ - 1);
    setColCount(colCount_ - 1);
}

} // namespace qorvel
