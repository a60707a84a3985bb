/*
 * Checks StringGrid, a three-column grid with a fixed heading row, a current cell, an anchor row
 * and a selection between them. Program steps tell the GridEventSink selectCell and then click,
 * user moves tell it only selectCell, and edits tell each GridChangeObserver what changed, bulk
 * writes once with one rectangle. The fixture attaches a RecordingSink from the start and fill
 * drops its own events, so take returns only those of the step under test.
 */
#include "grid/StringGrid.h"

#include "base/Messages.h"
#include "base/PlatformError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qorvel {
namespace {

// Records the grid's events as "select(col,row)" and "click", in order.
class RecordingSink : public GridEventSink {
public:
    void selectCell(int col, int row) override {
        events.push_back("select(" + std::to_string(col) + "," + std::to_string(row) + ")");
    }
    void click() override { events.push_back("click"); }
    // std::exchange hands back the events and leaves an empty list, so each check sees only the
    // events since the last take.
    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class StringGridTest : public ::testing::Test {
protected:
    StringGridTest() { grid.setEventSink(&sink); }

    // Rows 0..count-1, column 0 holding "r<row>".
    void fill(int count) {
        grid.setRowCount(count);
        for (int row = 0; row < count; ++row) {
            grid.setCell(0, row, "r" + std::to_string(row));
        }
        sink.take();
    }

    std::vector<std::string> column0() const {
        std::vector<std::string> cells;
        for (int row = 0; row < grid.rowCount(); ++row) {
            cells.push_back(grid.cell(0, row));
        }
        return cells;
    }

    // Passes only on a PlatformError with the grid index message; another exception type escapes
    // and fails the test.
    void expectGridIndexError(void (StringGrid::*step)(int), int value) {
        try {
            (grid.*step)(value);
            FAIL() << "no grid index error";
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.what(), gridIndexMessage());
        }
    }

    StringGrid grid;
    RecordingSink sink;
};

TEST_F(StringGridTest, StartsWithThreeColumnsTwoRowsAndRowOneCurrent) {
    EXPECT_EQ(grid.colCount(), 3);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(StringGrid::fixedRows(), 1);
    EXPECT_EQ(StringGrid::fixedCols(), 0);
    EXPECT_EQ(grid.col(), 0);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.options(), GridOptions::RowSelecting);
    // Row selecting spans all three columns of the current row.
    EXPECT_EQ(grid.selection(), (GridRect{0, 1, 2, 1}));
}

TEST_F(StringGridTest, CellsAreKeptApartFromTheCounts) {
    grid.setCell(1, 9, "beyond");
    EXPECT_EQ(grid.cell(1, 9), "beyond");
    fill(5);
    grid.setCell(2, 4, "title");
    // Shrinking to 3 and growing back empties rows 3 and 4, which lay inside the count, while row
    // 9 lay outside both counts and keeps its cell.
    grid.setRowCount(3);
    grid.setRowCount(5);
    EXPECT_EQ(grid.cell(0, 3), "");
    EXPECT_EQ(grid.cell(2, 4), "");
    EXPECT_EQ(grid.cell(1, 9), "beyond") << "rows past the old count do not drop off";
    grid.setColCount(1);
    grid.setColCount(3);
    EXPECT_EQ(grid.cell(0, 1), "r1");
    grid.setCell(2, 1, "kept");
    grid.setColCount(2);
    // Unlike rows, cells of a column dropped from the count stay readable.
    EXPECT_EQ(grid.cell(2, 1), "kept");
}

TEST_F(StringGridTest, ProgramStepsRaiseSelectCellThenClickAndMoveTheAnchor) {
    fill(6);
    grid.setRow(4);
    EXPECT_EQ(sink.take(), (Events{"select(0,4)", "click"}));
    grid.setCol(2);
    EXPECT_EQ(sink.take(), (Events{"select(2,4)", "click"}));
    grid.focusCell(1, 2);
    EXPECT_EQ(sink.take(), (Events{"select(1,2)", "click"}));
    EXPECT_EQ(grid.anchorRow(), 2);
    grid.setRow(2);
    grid.setCol(1);
    EXPECT_EQ(sink.take(), Events{}) << "the current cell again changes nothing";
}

TEST_F(StringGridTest, SelectCellSeesTheOldCellAndClickTheNewOne) {
    fill(4);
    struct Probe : GridEventSink {
        StringGrid* grid = nullptr;
        std::vector<int> rows;
        void selectCell(int, int) override { rows.push_back(grid->row()); }
        void click() override { rows.push_back(grid->row()); }
    } probe;
    probe.grid = &grid;
    grid.setEventSink(&probe);
    grid.setRow(3);
    // selectCell sees row 1, before the move, and click sees row 3, after it.
    EXPECT_EQ(probe.rows, (std::vector<int>{1, 3}));
}

TEST_F(StringGridTest, CellsOutsideTheGridRaiseTheGridIndexError) {
    fill(4);
    expectGridIndexError(&StringGrid::setRow, 4);
    expectGridIndexError(&StringGrid::setRow, -1);
    expectGridIndexError(&StringGrid::setRow, 0); // the fixed headings row
    expectGridIndexError(&StringGrid::setCol, 3);
    EXPECT_EQ(sink.take(), Events{});
    EXPECT_EQ(grid.row(), 1);
}

TEST_F(StringGridTest, ShrinkingPullsTheCurrentCellBackWithSelectCellOnly) {
    fill(6);
    grid.focusCell(2, 5);
    sink.take();
    grid.setRowCount(3);
    // Row 5 lies past the new last row 2, so the current cell and the anchor are pulled back there
    // with one selectCell and no click.
    EXPECT_EQ(sink.take(), (Events{"select(2,2)"}));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.anchorRow(), 2);
    grid.setColCount(2);
    EXPECT_EQ(sink.take(), (Events{"select(1,2)"}));
    grid.setRowCount(10);
    EXPECT_EQ(sink.take(), Events{}) << "growing moves nothing";
}

TEST_F(StringGridTest, UserMovesRaiseSelectCellAndLeaveClickToTheCaller) {
    fill(6);
    grid.moveCurrentByUser(0, 1, false);
    EXPECT_EQ(sink.take(), (Events{"select(0,1)"})) << "also on the row already current";
    grid.moveCurrentByUser(0, 3, false);
    // raiseClick is the caller's step after a user move; moveCurrentByUser alone raised no click.
    grid.raiseClick();
    EXPECT_EQ(sink.take(), (Events{"select(0,3)", "click"}));
}

struct SelectionCase {
    const char* name;
    GridOptions options;
    int extendTo;      // shift-click or drag, 0 for none
    int keyboardRow;   // a Shift+arrow move of the current row afterwards, 0 for none
    GridRect expected; // current row 2, column 1 before
};

class StringGridSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(StringGridSelection, RunsFromTheCurrentCellToTheAnchor) {
    StringGrid grid;
    RecordingSink sink;
    grid.setRowCount(8);
    grid.setOptions(GetParam().options);
    grid.focusCell(1, 2);
    // The sink is attached after focusCell, so those events are not recorded and only the
    // extension is checked.
    grid.setEventSink(&sink);
    if (GetParam().extendTo != 0) {
        grid.extendSelectionTo(GetParam().extendTo);
        EXPECT_EQ(sink.take(), Events{}) << "extending raises nothing";
        EXPECT_EQ(grid.row(), 2) << "the current cell stays";
    }
    if (GetParam().keyboardRow != 0) {
        grid.moveCurrentByUser(1, GetParam().keyboardRow, true);
    }
    EXPECT_EQ(grid.selection(), GetParam().expected);
}

// Traced: with row selecting, shift-clicking row 5 from row 2 selects rows 2 to 5 in all columns,
// and a Shift+arrow to row 4 moves the current row while the anchor stays on 2. With editing, the
// selection in these cases is the current cell alone, so extending changes nothing and the arrow
// move gives column 1 of row 4.
INSTANTIATE_TEST_SUITE_P(
    Sets, StringGridSelection,
    ::testing::Values(
        SelectionCase{"RowAlone", GridOptions::RowSelecting, 0, 0, {0, 2, 2, 2}},
        SelectionCase{"ShiftClickDown", GridOptions::RowSelecting, 5, 0, {0, 2, 2, 5}},
        SelectionCase{"DragUp", GridOptions::RowSelecting, 1, 0, {0, 1, 2, 2}},
        SelectionCase{"ShiftArrows", GridOptions::RowSelecting, 0, 4, {0, 2, 2, 4}},
        SelectionCase{"EditingCellAlone", GridOptions::Editing, 0, 0, {1, 2, 1, 2}},
        SelectionCase{"EditingNoRange", GridOptions::Editing, 5, 0, {1, 2, 1, 2}},
        SelectionCase{"EditingShiftArrows", GridOptions::Editing, 0, 4, {1, 4, 1, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StringGridTest, MoveRowKeepsCurrentAndAnchorOnTheirRows) {
    fill(6);
    grid.setRow(3);
    grid.extendSelectionTo(4);
    sink.take();
    // Row 3 goes to 1, so the current row follows it there; the anchor on 4 lies outside rows 1 to
    // 3 and stays.
    grid.moveRow(3, 1);
    EXPECT_EQ(column0(), (std::vector<std::string>{"r0", "r3", "r1", "r2", "r4", "r5"}));
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.anchorRow(), 4);
    // Row 2 goes to 5, so rows 3 to 5 move up one and the anchor moves from 4 to 3.
    grid.moveRow(2, 5);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.anchorRow(), 3);
    EXPECT_EQ(sink.take(), Events{}) << "moves raise no event";
}

TEST_F(StringGridTest, MoveColumnKeepsTheCurrentColumnOnItsColumn) {
    grid.setCell(0, 1, "a");
    grid.setCell(2, 1, "c");
    grid.setCol(2);
    // Column 2 comes out and is put in at 0, so row 1 reads "c", "a", "" and the current column
    // follows to 0.
    grid.moveColumn(2, 0);
    EXPECT_EQ(grid.cell(0, 1), "c");
    EXPECT_EQ(grid.cell(1, 1), "a");
    EXPECT_EQ(grid.col(), 0);
}

TEST_F(StringGridTest, DeleteRowMovesTheRowToTheEndAndDropsIt) {
    fill(5);
    grid.setRow(4);
    sink.take();
    // Rows 3 and 4 move up one and the count drops to 4; the current row 4 follows its row to 3
    // without an event.
    grid.deleteRow(2);
    EXPECT_EQ(column0(), (std::vector<std::string>{"r0", "r1", "r3", "r4"}));
    EXPECT_EQ(grid.cell(0, 4), "") << "the removed row is emptied";
    EXPECT_EQ(grid.row(), 3) << "the current row followed its row";
    EXPECT_EQ(sink.take(), Events{});
    grid.deleteRow(3);
    EXPECT_EQ(sink.take(), (Events{"select(0,2)"})) << "pulled back from the dropped row";
}

TEST_F(StringGridTest, DeleteColumnShiftsTheColumnsLeft) {
    for (int col = 0; col < 3; ++col) {
        grid.setCell(col, 1, std::string(1, static_cast<char>('a' + col)));
    }
    // Column 0 goes to the end and the count drops, so "a" lands in column 2, outside the count
    // yet still stored.
    grid.deleteColumn(0);
    EXPECT_EQ(grid.colCount(), 2);
    EXPECT_EQ(grid.cell(0, 1), "b");
    EXPECT_EQ(grid.cell(1, 1), "c");
    EXPECT_EQ(grid.cell(2, 1), "a") << "column counts change no cell";
}

// Counts what a view would be told.
class CountingObserver : public GridChangeObserver {
public:
    void rowCountAboutToChange(int oldCount, int newCount) override {
        log.push_back("rows " + std::to_string(oldCount) + ">" + std::to_string(newCount));
    }
    void cellsChanged(const GridRect& cells) override {
        log.push_back("cell " + std::to_string(cells.left) + "," + std::to_string(cells.top));
    }
    void rowsMoved(int from, int to) override {
        log.push_back("moved " + std::to_string(from) + ">" + std::to_string(to));
    }
    void currentChanged() override { log.push_back("current"); }
    std::vector<std::string> log;
};

TEST_F(StringGridTest, ObserversHearOfEachChange) {
    CountingObserver observer;
    grid.addObserver(&observer);
    grid.setRowCount(3);
    grid.setCell(1, 2, "x");
    grid.moveRow(2, 1);
    grid.removeObserver(&observer);
    grid.setRowCount(9);
    // moveRow(2, 1) pushes row 1, the current row, down to 2, hence the closing "current"; the
    // resize after removeObserver is not logged.
    EXPECT_EQ(observer.log,
              (std::vector<std::string>{"rows 2>3", "cell 1,2", "moved 2>1", "current"}));
}

TEST_F(StringGridTest, ARowBlockIsAnnouncedOnceForTheRowsThatChanged) {
    class RectObserver : public GridChangeObserver {
    public:
        void cellsChanged(const GridRect& cells) override { changes.push_back(cells); }
        std::vector<GridRect> changes;
    } observer;
    grid.setRowCount(6);
    grid.setCell(0, 1, "a");
    grid.setCell(0, 3, "c");
    grid.addObserver(&observer);
    // Twelve cells fill rows 1 to 4 three at a time: row 1 already holds "a", "", "" and row 3
    // loses "c", so rows 2 to 4 changed; the second call changes nothing and sends nothing.
    grid.setRowBlock(1, 3, {"a", "", "", "b", "", "", "c", "", "", "d", "", "e"});
    grid.setRowBlock(1, 3, {"a", "", ""});
    grid.removeObserver(&observer);
    EXPECT_EQ(observer.changes, (std::vector<GridRect>{{0, 2, 2, 4}}));
    EXPECT_EQ(grid.cell(0, 2), "b");
    EXPECT_EQ(grid.cell(0, 4), "d");
    EXPECT_EQ(grid.cell(2, 4), "e");
    EXPECT_EQ(grid.rowCount(), 6) << "no count changes";
}

class CellRectObserver : public GridChangeObserver {
public:
    void cellsChanged(const GridRect& cells) override { changes.push_back(cells); }
    std::vector<GridRect> changes;
};

TEST_F(StringGridTest, ARowWrittenAtOnceIsAnnouncedForTheCellsThatChanged) {
    CellRectObserver observer;
    grid.setCell(1, 1, "b");
    grid.addObserver(&observer);
    const std::vector<std::string_view> same = {"", "b"};
    grid.setRowCells(1, same);
    const std::vector<std::string_view> changed = {"a", "b", "c"};
    grid.setRowCells(1, changed);
    const std::vector<std::string_view> middle = {"a", "x", "c"};
    grid.setRowCells(1, middle);
    grid.removeObserver(&observer);
    // The same cells send nothing; changing columns 0 and 2 sends the whole span 0 to 2, and
    // changing column 1 alone sends just that cell.
    EXPECT_EQ(observer.changes, (std::vector<GridRect>{{0, 1, 2, 1}, {1, 1, 1, 1}}));
    EXPECT_EQ(grid.cell(1, 1), "x");
    EXPECT_THROW(grid.setRowCells(-1, same), PlatformError);
}

TEST_F(StringGridTest, ArrangedRowsWithEditsAreAnnouncedOnceForTheRowsThatDiffer) {
    grid.setRowCount(7);
    for (int row = 1; row <= 5; ++row) {
        grid.setCell(0, row, std::to_string(row));
    }
    CellRectObserver observer;
    grid.addObserver(&observer);
    // Rows 2 and 3 swap; the edit gives row 5 a title; row 4's edit writes what it holds.
    const std::vector<int> sources = {1, 3, 2, 4, 5};
    const std::vector<CellEdit> edits = {{2, 5, "t"}, {0, 4, "4"}};
    // Rows 2, 3 and 5 change and row 4 does not, so one rectangle covers rows 2 to 5 in every
    // column.
    grid.arrangeRows(1, 3, sources, edits);
    const std::vector<int> unchanged = {1, 2, 3, 4, 5};
    // The same order with no edits changes nothing and sends nothing.
    grid.arrangeRows(1, 3, unchanged, {});
    grid.removeObserver(&observer);
    EXPECT_EQ(observer.changes, (std::vector<GridRect>{{0, 2, 2, 5}}));
    EXPECT_EQ(grid.cell(0, 2), "3");
    EXPECT_EQ(grid.cell(0, 3), "2");
    EXPECT_EQ(grid.cell(2, 5), "t");
    const std::vector<CellEdit> outside = {{0, 6, "x"}};
    // Row 6 lies outside the block of rows 1 to 5.
    EXPECT_THROW(grid.arrangeRows(1, 3, unchanged, outside), PlatformError);
}

TEST_F(StringGridTest, ArrangedRowsTakeTheLaterOfTwoEditsOfACell) {
    grid.setRowCount(7);
    for (int row = 1; row <= 5; ++row) {
        grid.setCell(0, row, std::to_string(row));
    }
    CellRectObserver observer;
    grid.addObserver(&observer);
    const std::vector<int> unchanged = {1, 2, 3, 4, 5};
    // Out of place order; in row 2 the later edit writes back what the cell holds, in row 4 the
    // later edit is the one that changes it.
    const std::vector<CellEdit> edits = {
        {1, 4, "a"}, {0, 2, "x"}, {0, 2, "2"}, {1, 4, "b"}, {2, 1, ""}};
    grid.arrangeRows(1, 3, unchanged, edits);
    grid.removeObserver(&observer);
    // Row 2 ends as it was and row 1's empty edit writes an empty cell, so only row 4 changed.
    EXPECT_EQ(observer.changes, (std::vector<GridRect>{{0, 4, 2, 4}}));
    EXPECT_EQ(grid.cell(0, 2), "2");
    EXPECT_EQ(grid.cell(1, 4), "b");
}

} // namespace
} // namespace qorvel
