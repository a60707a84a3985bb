/*
 * Checks CellStore, a sparse table of text cells addressed by column and row, by comparing what
 * reads back after writes, clears, row and column moves, whole-row writes, copies and reorderings.
 * The helpers numbered and column0 put each row's index in column 0 and read that column back as a
 * list, so a case can compare it with a literal vector. Parameterised suites run moveRow and
 * arrangeRows over tables of cases, and the longer tests cover a hundred thousand rows, hundreds
 * of overwrites and cells written from the store itself.
 */
#include "grid/CellStore.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {
namespace {

// Rows 0..count-1 of column 0 as one string each.
std::vector<std::string> column0(const CellStore& store, int count) {
    std::vector<std::string> cells;
    for (int row = 0; row < count; ++row) {
        cells.push_back(store.cell(0, row));
    }
    return cells;
}

// For example numbered(3) holds "0", "1", "2" in rows 0 to 2 of column 0; every other cell reads
// empty.
CellStore numbered(int count) {
    CellStore store;
    for (int row = 0; row < count; ++row) {
        store.setCell(0, row, std::to_string(row));
    }
    return store;
}

TEST(CellStore, NeverWrittenCellsReadEmptyAndAnyCellCanBeWritten) {
    CellStore store;
    EXPECT_EQ(store.cell(0, 0), "");
    EXPECT_EQ(store.cell(7, 100000), "");
    EXPECT_EQ(store.cell(-1, -1), "");
    store.setCell(5, 250000, "far");
    EXPECT_EQ(store.cell(5, 250000), "far");
    // The cells next to the far one stay empty, so a write reaches only its own cell.
    EXPECT_EQ(store.cell(4, 250000), "");
    EXPECT_EQ(store.cell(5, 249999), "");
}

TEST(CellStore, ClearRowsEmptiesOnlyThoseRows) {
    CellStore store = numbered(5);
    store.setCell(2, 3, "title");
    // The end is excluded: rows 3 and 4 are emptied in every column, including the title in column
    // 2.
    store.clearRows(3, 5);
    EXPECT_EQ(column0(store, 5), (std::vector<std::string>{"0", "1", "2", "", ""}));
    EXPECT_EQ(store.cell(2, 3), "");
    store.clearRow(0);
    EXPECT_EQ(store.cell(0, 0), "");
    EXPECT_EQ(store.cell(0, 1), "1");
}

// One moveRow call: the row at from is taken out, the rows after it close up, and it is put back
// in at to.
struct MoveCase {
    int from;
    int to;
    std::vector<std::string> expected; // rows 0..5 afterwards
};

class CellStoreRowMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CellStoreRowMove, TakesTheRowOutAndPutsItInAtTheTarget) {
    CellStore store = numbered(5); // row 5 was never written
    store.moveRow(GetParam().from, GetParam().to);
    EXPECT_EQ(column0(store, 6), GetParam().expected);
}

// Traced for {3, 1}: taking row 3 out leaves 0, 1, 2, 4, and putting it in at row 1 gives 0, 3, 1,
// 2, 4. {7, 6} moves only empty rows among empty rows, so nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Moves, CellStoreRowMove,
    ::testing::Values(MoveCase{3, 1, {"0", "3", "1", "2", "4", ""}},
                      MoveCase{1, 3, {"0", "2", "3", "1", "4", ""}},
                      MoveCase{2, 2, {"0", "1", "2", "3", "4", ""}},
                      MoveCase{5, 1, {"0", "", "1", "2", "3", "4"}}, // from just past the end
                      MoveCase{1, 5, {"0", "2", "3", "4", "", "1"}},
                      MoveCase{7, 6, {"0", "1", "2", "3", "4", ""}}));

TEST(CellStore, ColumnMoveShiftsTheCellsOfEveryRow) {
    CellStore store;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            store.setCell(col, row, std::to_string(row) + std::to_string(col));
        }
    }
    store.moveColumn(0, 2);
    for (int row = 0; row < 3; ++row) {
        const std::string r = std::to_string(row);
        EXPECT_EQ(store.cell(0, row), r + "1");
        EXPECT_EQ(store.cell(1, row), r + "2");
        EXPECT_EQ(store.cell(2, row), r + "0");
    }
    store.moveColumn(3, 0); // an empty column comes in from past the end
    // The empty column pushes the others one to the right, so row 1 reads "", "11", "12", "10".
    EXPECT_EQ(store.cell(0, 1), "");
    EXPECT_EQ(store.cell(1, 1), "11");
    EXPECT_EQ(store.cell(3, 1), "10");
}

TEST(CellStore, HandlesAHundredThousandRows) {
    constexpr int kRows = 100000;
    CellStore store;
    for (int row = 0; row < kRows; ++row) {
        store.setCell(0, row, "path");
        store.setCell(1, row, "name");
    }
    // Every row moves up one, so row kRows - 2 holds the former last row; the column move then
    // puts its "path" in column 1.
    store.moveRow(0, kRows - 1);
    store.moveColumn(0, 1);
    EXPECT_EQ(store.cell(1, kRows - 2), "path");
    store.clearRows(2, kRows);
    // Only rows 0 and 1 still hold cells after the clear.
    EXPECT_EQ(store.storedRows(), 2);
}

TEST(CellStore, ARowWrittenAtOnceKeepsItsOtherCells) {
    CellStore store;
    store.setCell(4, 2, "far");
    const std::vector<std::string_view> cells = {"path", "", "title"};
    // Only the three given columns are written, the empty view empties its cell, and column 4
    // keeps "far".
    store.setRowCells(2, cells);
    EXPECT_EQ(store.cell(0, 2), "path");
    EXPECT_EQ(store.cell(1, 2), "");
    EXPECT_EQ(store.cell(2, 2), "title");
    EXPECT_EQ(store.cell(4, 2), "far");
    const std::vector<std::string_view> empty = {"", "", ""};
    store.setRowCells(9, empty);
    // The count is 3 while only row 2 holds cells, so it reaches up to the last row holding one.
    EXPECT_EQ(store.storedRows(), 3) << "empty cells past the end store nothing";
}

TEST(CellStore, CellsReadAsNulTerminatedTextAndJoinLikeStrings) {
    CellStore store;
    store.setCell(1, 0, std::string("a\0b", 3));
    store.setCell(2, 0, "c");
    const CellText cell = store.cell(1, 0);
    EXPECT_EQ(cell.size(), 3u);
    // The terminator sits one past the stored length although the text already holds a NUL.
    EXPECT_EQ(cell.c_str()[3], '\0');
    EXPECT_STREQ(store.cell(2, 0).c_str(), "c");
    EXPECT_STREQ(store.cell(0, 0).c_str(), "");
    const std::string joined = store.cell(2, 0) + "/" + store.cell(2, 0) + '.' + std::string("x");
    EXPECT_EQ(joined, "c/c.x");
    // Binding to a const reference keeps the temporary string alive, so it must still read "c"
    // after the write.
    const std::string& copied = store.cell(2, 0);
    store.setCell(2, 0, "d");
    EXPECT_EQ(copied, "c") << "a cell kept as a string is a copy";
}

TEST(CellStore, ACellThatEndsTheCellBeforeItReadsTheSame) {
    CellStore store;
    // Each cell is a tail of the cell to its left; the checks hold that each still reads its own
    // text after the left cell is rewritten or moved.
    const std::vector<std::string_view> row = {"/p/page.htm", "page.htm", "htm"};
    store.setRowCells(0, row);
    EXPECT_EQ(store.cell(1, 0), "page.htm");
    EXPECT_STREQ(store.cell(1, 0).c_str(), "page.htm");
    EXPECT_EQ(store.cell(2, 0), "htm");
    store.setCell(0, 0, "/q/other.htm");
    EXPECT_EQ(store.cell(0, 0), "/q/other.htm");
    EXPECT_EQ(store.cell(1, 0), "page.htm") << "the name stays when its path changes";
    EXPECT_EQ(store.cell(2, 0), "htm");
    const std::vector<std::string_view> whole = {"same", "same", "", "e"};
    store.setRowCells(1, whole);
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(store.cell(col, 1), whole[col]) << col;
    }
    store.moveColumn(0, 1);
    EXPECT_EQ(store.cell(0, 0), "page.htm");
    EXPECT_EQ(store.cell(1, 0), "/q/other.htm");
}

TEST(CellStore, ACellWrittenFromAnotherCellOfTheStoreIsCopied) {
    CellStore store = numbered(3);
    store.setCell(1, 0, "left");
    // The text handed to setCell is a read of this store; the next line overwrites that source
    // cell, and column 2 must still say "left".
    store.setCell(2, 0, store.cell(1, 0));
    store.setCell(1, 0, store.cell(0, 2));
    EXPECT_EQ(store.cell(2, 0), "left");
    EXPECT_EQ(store.cell(1, 0), "2");
}

TEST(CellStore, ManyOverwritesLeaveEveryCellIntact) {
    // Enough rewrites and clearings that the store compacts its records several times; a plain
    // table of strings says what every cell must read.
    constexpr int rows = 300;
    CellStore store;
    std::vector<std::vector<std::string>> expected(rows, std::vector<std::string>(3));
    for (int round = 0; round < 200; ++round) {
        // Each round writes every seventh row from round % 7 in column (row + round) % 3, with a
        // length of 100 to 149 and a letter that change each round, so stale or cut text would not
        // match.
        for (int row = round % 7; row < rows; row += 7) {
            const int col = (row + round) % 3;
            expected[row][col] = std::string(100 + round % 50, static_cast<char>('a' + round % 26));
            store.setCell(col, row, expected[row][col]);
        }
        // The cleared row wraps around: round 23 clears row 299, round 24 clears row 12.
        const int cleared = (round * 13) % rows;
        store.clearRow(cleared);
        expected[cleared].assign(3, std::string());
    }
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < 3; ++col) {
            ASSERT_EQ(store.cell(col, row), expected[row][col]) << col << "," << row;
        }
    }
}

TEST(CellStore, CopiesAndMovesAreWholeAndApart) {
    CellStore original = numbered(4);
    original.setCell(2, 3, "title");
    CellStore copy = original;
    original.setCell(0, 1, "changed");
    EXPECT_EQ(copy.cell(0, 1), "1");
    EXPECT_EQ(copy.cell(2, 3), "title");
    CellStore moved = std::move(copy);
    EXPECT_EQ(moved.cell(2, 3), "title");
    // copy was moved from; assigning to it must give a working store apart from moved.
    copy = moved;
    copy.setCell(0, 0, "again");
    EXPECT_EQ(copy.cell(0, 0), "again");
    EXPECT_EQ(moved.cell(0, 0), "0");
}

// sources[i] names the row whose cells go to row 1 + i, so the block is as long as the list.
struct ArrangeCase {
    const char* what;
    std::vector<int> sources; // for rows 1..4
    std::vector<std::string> column0;
    std::vector<std::string> column3;
};

class CellStoreArrange : public ::testing::TestWithParam<ArrangeCase> {};

TEST_P(CellStoreArrange, ReordersTheBlockInItsColumnsOnly) {
    CellStore store = numbered(6);
    store.setCell(3, 2, "kept");
    // Column 0 follows the sources while the "kept" cell in column 3 stays on row 2.
    store.arrangeRows(1, 3, GetParam().sources);
    EXPECT_EQ(column0(store, 6), GetParam().column0);
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(store.cell(3, row), GetParam().column3[row]) << row;
    }
}

// Traced for rotated: rows 1 to 4 take rows 2, 3, 4 and 1, giving 0, 2, 3, 4, 1, 5.
INSTANTIATE_TEST_SUITE_P(Orders, CellStoreArrange,
                         ::testing::Values(ArrangeCase{"reversed",
                                                       {4, 3, 2, 1},
                                                       {"0", "4", "3", "2", "1", "5"},
                                                       {"", "", "kept", "", "", ""}},
                                           ArrangeCase{"unchanged",
                                                       {1, 2, 3, 4},
                                                       {"0", "1", "2", "3", "4", "5"},
                                                       {"", "", "kept", "", "", ""}},
                                           ArrangeCase{"rotated",
                                                       {2, 3, 4, 1},
                                                       {"0", "2", "3", "4", "1", "5"},
                                                       {"", "", "kept", "", "", ""}}));

TEST(CellStore, ArrangingRowsWithoutCellsAndPastTheEnd) {
    CellStore store = numbered(2);
    const std::vector<int> sources = {3, 1, 2};
    // Row 1 takes the never-written row 3, row 2 takes "1" and row 3 takes the empty row 2.
    store.arrangeRows(1, 3, sources);
    EXPECT_EQ(column0(store, 4), (std::vector<std::string>{"0", "", "1", ""}));
    EXPECT_EQ(store.storedRows(), 3);
}

TEST(CellStore, ArrangingRefusesWhatIsNoReorderingOfTheBlock) {
    CellStore store = numbered(4);
    for (const std::vector<int>& sources :
         {std::vector<int>{1, 1, 2}, std::vector<int>{1, 2, 4}, std::vector<int>{0, 1, 2}}) {
        // Refused in turn: a duplicate row, row 4 outside the block 1 to 3, and row 0 outside it;
        // the check after the loop shows no cell changed.
        EXPECT_THROW(store.arrangeRows(1, 3, sources), std::invalid_argument);
    }
    EXPECT_EQ(column0(store, 4), (std::vector<std::string>{"0", "1", "2", "3"}));
}

} // namespace
} // namespace qorvel
