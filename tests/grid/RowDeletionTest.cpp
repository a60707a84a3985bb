/*
 * Checks that deleteRowBlock leaves a grid exactly as calling deleteRowAndFocus once per row
 * would. Random cases build two identical lists, each with a window-like sink, and compare the
 * cells, including one past the count, the row count, current cell, anchor, selection and what the
 * last click read. A block reaching the last row must throw as the single deletions do.
 */
#include "grid/RowDeletion.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qorvel {
namespace {

// Hears the grid as the window does: select-cell keeps the row, click reads that row's cells.
class WindowLikeSink : public GridEventSink {
public:
    explicit WindowLikeSink(const StringGrid& grid) : grid_(grid) {}
    void selectCell(int, int row) override { currentRow = row; }
    void click() override {
        // The click reads the grid as it stands when raised, so the recorded text also shows at
        // which point in the deletion the click came.
        clickedText = grid_.cell(0, currentRow) + "|" + grid_.cell(2, currentRow);
    }

    int currentRow = 0;
    std::string clickedText = "(none)";

private:
    const StringGrid& grid_;
};

struct GridState {
    std::vector<std::string> cells;
    int rowCount = 0;
    int col = 0;
    int row = 0;
    int anchorRow = 0;
    GridRect selection;
    int currentRow = 0;
    std::string clickedText;
    // The defaulted comparison covers every field, so one check compares the whole state.
    bool operator==(const GridState&) const = default;
};

GridState stateOf(const StringGrid& grid, const WindowLikeSink& sink, int rowsToCompare) {
    GridState state{{},
                    grid.rowCount(),
                    grid.col(),
                    grid.row(),
                    grid.anchorRow(),
                    grid.selection(),
                    sink.currentRow,
                    sink.clickedText};
    for (int row = 0; row < rowsToCompare; ++row) {
        for (int col = 0; col < 3; ++col) {
            state.cells.push_back(grid.cell(col, row));
        }
    }
    return state;
}

// A file list of `entries` entries (with a cell written past its end), the current cell and the
// anchor where the case puts them.
void fillList(StringGrid& grid, int entries, GridOptions options, int col, int row, int anchorRow) {
    grid.setOptions(options);
    grid.setRowCount(entries + 2);
    for (int r = 1; r <= entries; ++r) {
        grid.setCell(0, r, "p" + std::to_string(r));
        grid.setCell(2, r, "t" + std::to_string(r));
    }
    // Row entries + 4 lies past the count of entries + 2, and comparing entries + 6 rows shows
    // whether a deletion disturbs it.
    grid.setCell(1, entries + 4, "beyond");
    grid.moveCurrentByUser(col, anchorRow, false);
    // The first move sets the anchor, the second extends the selection from it to the current row.
    grid.moveCurrentByUser(col, row, true);
}

TEST(RowDeletionTest, ABlockEndsAsTheSingleDeletionsEnd) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 400; ++trial) {
        const int entries = 1 + static_cast<int>(random() % 12);
        const int top = 1 + static_cast<int>(random() % entries);
        // count is at most entries - top + 1, so the block never passes row entries; the start and
        // anchor rows may fall on the empty final row entries + 1.
        const int count = 1 + static_cast<int>(random() % (entries - top + 1));
        const int column = static_cast<int>(random() % 3);
        const int startCol = static_cast<int>(random() % 3);
        const int startRow = 1 + static_cast<int>(random() % (entries + 1));
        const int anchorRow = 1 + static_cast<int>(random() % (entries + 1));
        const GridOptions options = random() % 2 ? GridOptions::Editing : GridOptions::RowSelecting;

        StringGrid one;
        StringGrid block;
        WindowLikeSink oneSink(one);
        WindowLikeSink blockSink(block);
        fillList(one, entries, options, startCol, startRow, anchorRow);
        fillList(block, entries, options, startCol, startRow, anchorRow);
        one.setEventSink(&oneSink);
        block.setEventSink(&blockSink);

        for (int i = 0; i < count; ++i) {
            deleteRowAndFocus(one, column, top);
        }
        deleteRowBlock(block, column, top, count);

        EXPECT_EQ(stateOf(block, blockSink, entries + 6), stateOf(one, oneSink, entries + 6))
            << "entries " << entries << ", rows " << top << " to " << top + count - 1 << ", column "
            << column << ", current " << startCol << "," << startRow;
    }
}

TEST(RowDeletionTest, ABlockReachingTheLastRowRaisesTheIndexErrorAsSingleDeletionsDo) {
    StringGrid grid;
    fillList(grid, 3, GridOptions::RowSelecting, 0, 1, 1);
    EXPECT_THROW(deleteRowBlock(grid, 0, 3, 2), std::exception);
    // Five rows went in and three remain after the throw, so both rows were dropped before the
    // error, and row 2 keeps its path.
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(0, 2), "p2");
}

} // namespace
} // namespace qorvel
