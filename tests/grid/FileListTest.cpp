/*
 * Checks the free functions that keep a file list in a StringGrid: row 0 holds headings, each
 * entry fills a row from 1 on with its path in column 0 and its name in column 1, one empty row
 * follows the last entry, and fileCount is kept beside the grid. The fixture holds the grid and
 * count that AppendEntry, appendRows and appendRowBlock update, and walkedRows shows which rows a
 * walk over the paths reaches.
 */
#include "grid/FileList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qorvel {
namespace {

class FileListTest : public ::testing::Test {
protected:
    // The path is the name under /p/, so append("b") writes "/p/b" and "b".
    void append(const std::string& name) { AppendEntry(grid, fileCount, "/p/" + name, name); }

    // Column 1 of every row below the headings.
    std::vector<std::string> names() const {
        std::vector<std::string> cells;
        for (int row = 1; row < grid.rowCount(); ++row) {
            cells.push_back(grid.cell(1, row));
        }
        return cells;
    }

    StringGrid grid;
    std::int32_t fileCount = 0;
};

TEST_F(FileListTest, ThreeAppendsGiveFiveRows) {
    append("a");
    append("b");
    append("c");
    EXPECT_EQ(fileCount, 3);
    // Headings, three entries and the empty final row make fileCount + 2 rows.
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c", ""}));
    EXPECT_EQ(grid.cell(0, 2), "/p/b");
    EXPECT_EQ(entryCount(grid), 3);
}

TEST_F(FileListTest, AppendLeavesTheTitleColumnAlone) {
    grid.setCell(2, 1, "old title");
    append("a");
    EXPECT_EQ(grid.cell(2, 1), "old title");
}

TEST_F(FileListTest, DeleteThenAppendPutsTheNewEntryAfterTheRest) {
    append("a");
    append("b");
    append("c");
    // The window's deletion: the row goes, the last row is emptied, the count follows.
    grid.deleteRow(2);
    for (int col = 0; col < 3; ++col) {
        grid.setCell(col, grid.rowCount() - 1, "");
    }
    // Four rows remain, so the count is 2 and the next append lands on row 3, right after "c".
    fileCount = grid.rowCount() - 2;
    append("d");
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c", "d", ""}));
    EXPECT_EQ(grid.rowCount(), fileCount + 2);
}

TEST_F(FileListTest, AppendRowsFillsEachNewRowThenCounts) {
    append("a");
    std::vector<int> filled;
    // With one entry already, the new rows are 2, 3 and 4, and the grid ends at 4 + 2 = 6 rows.
    appendRows(grid, fileCount, 3, [&](int row, int index) {
        EXPECT_EQ(grid.rowCount(), row + 2) << "an empty final row follows the filled one";
        EXPECT_EQ(fileCount, 1) << "the count rises after the last line";
        grid.setCell(0, row, "/q/" + std::to_string(index));
        filled.push_back(row);
    });
    EXPECT_EQ(filled, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(fileCount, 4);
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(walkedRows(grid), (std::vector<int>{1, 2, 3, 4}));
}

// Counts the row-count and cell notices a grid gives.
class GridNotices : public GridChangeObserver {
public:
    void rowCountChanged(int oldCount, int newCount) override {
        counts.push_back({oldCount, newCount});
    }
    void cellsChanged(const GridRect& rect) override { cells.push_back(rect); }
    std::vector<std::pair<int, int>> counts;
    std::vector<GridRect> cells;
};

TEST_F(FileListTest, AppendRowBlockLeavesWhatAppendRowsLeavesWithOneNoticeEach) {
    append("a");
    GridNotices notices;
    grid.addObserver(&notices);
    std::vector<std::string> row;
    std::vector<std::string_view> views;
    appendRowBlock(grid, fileCount, 3, [&](int index) {
        EXPECT_EQ(fileCount, 1) << "the count rises after the last line";
        // The middle line has one field only.
        row = index == 1 ? std::vector<std::string>{"/q/1"}
                         : std::vector<std::string>{"/q/" + std::to_string(index), "n", "t"};
        // row and views are reused for every line, so each returned span is valid only until the
        // next call, and appendRowBlock must take a line's cells before asking for the next.
        views.assign(row.begin(), row.end());
        return std::span<const std::string_view>(views);
    });
    grid.removeObserver(&notices);
    EXPECT_EQ(notices.counts, (std::vector<std::pair<int, int>>{{3, 6}}));
    // One notice each: columns 0 to 2 of rows 2 to 4, the new rows alone.
    EXPECT_EQ(notices.cells, (std::vector<GridRect>{{0, 2, 2, 4}}));
    EXPECT_EQ(fileCount, 4);
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(walkedRows(grid), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(grid.cell(0, 4), "/q/2");
    EXPECT_EQ(grid.cell(2, 4), "t");
    EXPECT_EQ(grid.cell(1, 3), "");
    // With zero lines the callback is never called, so its throw never happens and the grid keeps
    // its rows.
    appendRowBlock(grid, fileCount, 0, [](int) -> std::span<const std::string_view> {
        throw std::logic_error("no line, no row");
    });
    EXPECT_EQ(grid.rowCount(), 6);
}

TEST_F(FileListTest, AppendRowBlockThatThrowsKeepsTheRowsUpToItsOwn) {
    append("a");
    GridNotices notices;
    grid.addObserver(&notices);
    std::string path;
    std::string_view view;
    EXPECT_THROW(appendRowBlock(grid, fileCount, 4,
                                [&](int index) {
                                    if (index == 2) {
                                        throw std::runtime_error("no room");
                                    }
                                    path = "/q/" + std::to_string(index);
                                    view = path;
                                    return std::span<const std::string_view>(&view, 1);
                                }),
                 std::runtime_error);
    grid.removeObserver(&notices);
    // As line by line: three rows in, the third one unfilled; the count as it was; the views
    // told of the rows written.
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(fileCount, 1);
    EXPECT_EQ(walkedRows(grid), (std::vector<int>{1, 2, 3}));
    // Each line carries only a path, so the notice covers column 0 of the two rows written.
    EXPECT_EQ(notices.cells, (std::vector<GridRect>{{0, 2, 0, 3}}));
}

class FileListClear : public ::testing::TestWithParam<int> {};

TEST_P(FileListClear, AnyLengthGivesTheEmptyList) {
    StringGrid grid;
    std::int32_t fileCount = 0;
    for (int i = 0; i < GetParam(); ++i) {
        AppendEntry(grid, fileCount, "/p/x", "x");
        // fileCount is the row just appended, so each entry gets a title that clearList must also
        // empty.
        grid.setCell(2, fileCount, "t");
    }
    clearList(grid, fileCount);
    EXPECT_EQ(fileCount, 0);
    EXPECT_EQ(grid.rowCount(), 2);
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(grid.cell(col, 1), "");
    }
    EXPECT_TRUE(walkedRows(grid).empty());
}

INSTANTIATE_TEST_SUITE_P(Lengths, FileListClear, ::testing::Values(0, 1, 2, 7, 1000));

TEST_F(FileListTest, WalkStopsBeforeTheFirstEmptyPath) {
    append("a");
    append("b");
    append("c");
    grid.setCell(0, 2, "");
    EXPECT_EQ(walkedRows(grid), (std::vector<int>{1}));
    // Started at row 3, the walk takes that row and stops at the empty final row 4.
    EXPECT_EQ(walkedRows(grid, 3), (std::vector<int>{3}));
}

TEST_F(FileListTest, WalkReadsCellsNotCounts) {
    append("a");
    grid.setCell(0, 2, "/beyond/the/last/row");
    // Row 2 is the empty final row by the count, yet its path makes the walk take it.
    EXPECT_EQ(walkedRows(grid), (std::vector<int>{1, 2}));
}

} // namespace
} // namespace qorvel
