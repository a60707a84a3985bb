/*
 * Drives USGrid, a Qt view over a StringGrid, with real mouse, key and input-method events and
 * with program calls, then checks the signals it raised and the state of grid and view. The
 * fixture shows a 600×400 view with three set column widths and connects selectCell, click,
 * dblClick and keyPress so that each appends a string to log. take() hands back the log and
 * empties it, so each check sees only the events since the previous take. Grid row 0 holds the
 * headings the view shows as its header, so view model row r is grid row r+1. The tests cover
 * selection, keyboard moves, double clicks, the published row and column operations, the editing
 * option set and the batched view updates for long appends.
 */
#include "grid/USGrid.h"

#include "base/Messages.h"
#include "base/PlatformError.h"
#include "grid/FileList.h"
#include "grid/RowDeletion.h"
#include "support/ShownText.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qorvel {
namespace {

using Events = std::vector<std::string>;

class USGridTest : public ::testing::Test {
protected:
    USGridTest() {
        // The widths 100, 114 and 200 are distinct so that the column tests can see each width
        // follow its column when columns move, open or close.
        view.resize(600, 400);
        view.setColumnWidth(0, 100);
        view.setColumnWidth(1, 114);
        view.setColumnWidth(2, 200);
        QObject::connect(&view, &USGrid::selectCell, [this](int col, int row) {
            log.push_back("select(" + std::to_string(col) + "," + std::to_string(row) + ")");
        });
        QObject::connect(&view, &USGrid::click, [this] { log.push_back("click"); });
        QObject::connect(&view, &USGrid::dblClick, [this] { log.push_back("dblclick"); });
        QObject::connect(&view, &USGrid::keyPress, [this](QChar key) {
            log.push_back("key(" + std::to_string(key.unicode()) + ")");
        });
        view.show();
        // The view must be exposed before any test, or cellRect and the viewport coordinates used
        // for mouse events would not match what is drawn.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // The StringGrid the view displays; tests change data and the current cell through it and
    // expect the view to follow.
    StringGrid& grid() { return view.grid(); }

    // Rows 0..count-1 with "r<row>" in column 0 and "n<row>" in column 1; events cleared.
    void fill(int count) {
        grid().setRowCount(count);
        for (int row = 0; row < count; ++row) {
            grid().setCell(0, row, "r" + std::to_string(row));
            grid().setCell(1, row, "n" + std::to_string(row));
        }
        // Filling may itself raise events, so the log is cleared and the test's first take sees
        // only what it caused.
        log.clear();
    }

    // Reads the column over every grid row from 0 to rowCount()-1, so the result's size shows the
    // row count as well as the cells.
    std::vector<std::string> column(int col) {
        std::vector<std::string> cells;
        for (int row = 0; row < grid().rowCount(); ++row) {
            cells.push_back(grid().cell(col, row));
        }
        return cells;
    }

    // Item views take mouse events on their viewport, so every mouse event is sent there.
    QWidget* cells() { return view.viewport(); }
    // col and row are grid coordinates, so at(1, 3) is the centre of model row 2 in viewport
    // pixels.
    QPoint at(int col, int row) { return view.cellRect(col, row).center(); }
    // std::exchange returns the recorded events and leaves log empty in one step.
    Events take() { return std::exchange(log, {}); }

    // The grid rows the view shows as selected.
    std::vector<int> selectedRows() {
        std::vector<int> rows;
        for (const QModelIndex& index : view.selectionModel()->selectedRows()) {
            // Adds 1 to turn the model row into the grid row; the rows are then sorted because the
            // selection model gives no set order.
            rows.push_back(index.row() + 1);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    USGrid view;
    Events log;
};

// Row 0 is the header, not a model row; besides, the vertical header is hidden, the horizontal
// scroll bar is off, the font is 15 pixels and a zero column width is kept as given.
TEST_F(USGridTest, ShowsTheHeadingsRowAsTheHeader) {
    grid().setCell(0, 0, "フルパス");
    grid().setCell(1, 0, "ファイル名");
    QAbstractItemModel* model = view.model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("フルパス"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ファイル名"));
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->columnCount(), 3);
    EXPECT_TRUE(view.verticalHeader()->isHidden());
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view.font().pixelSize(), 15);
    view.setColumnWidth(0, 0);
    EXPECT_EQ(view.columnWidth(0), 0);
}

// A press raises selectCell at once and moves the current row; the release alone raises click.
// Pressing another column of the current row still raises selectCell, and grid row 3 shows as
// model row 2.
TEST_F(USGridTest, PressRaisesSelectCellAndReleaseRaisesClick) {
    fill(6);
    QTest::mousePress(cells(), Qt::LeftButton, {}, at(1, 3));
    EXPECT_EQ(take(), (Events{"select(1,3)"}));
    EXPECT_EQ(grid().row(), 3);
    QTest::mouseRelease(cells(), Qt::LeftButton, {}, at(1, 3));
    EXPECT_EQ(take(), (Events{"click"}));
    QTest::mouseClick(cells(), Qt::LeftButton, {}, at(2, 3));
    EXPECT_EQ(take(), (Events{"select(2,3)", "click"})) << "the row already current too";
    EXPECT_EQ(selectedRows(), (std::vector<int>{3}));
    EXPECT_EQ(view.currentIndex().row(), 2);
}

// Shift-click raises only click: the current row stays 2 while the selection grows to columns
// 0..2, rows 2..5.
TEST_F(USGridTest, ShiftClickAndDraggingOnlyExtendTheSelection) {
    fill(8);
    QTest::mouseClick(cells(), Qt::LeftButton, {}, at(0, 2));
    take();
    QTest::mouseClick(cells(), Qt::LeftButton, Qt::ShiftModifier, at(0, 5));
    EXPECT_EQ(take(), (Events{"click"}));
    EXPECT_EQ(grid().row(), 2);
    EXPECT_EQ(grid().selection(), (GridRect{0, 2, 2, 5}));
    EXPECT_EQ(selectedRows(), (std::vector<int>{2, 3, 4, 5}));

    // Dragging from row 6 up to row 3 raises selectCell only for the press and click only for the
    // release; the current row stays 6 and the rows passed over join the selection.
    QTest::mousePress(cells(), Qt::LeftButton, {}, at(0, 6));
    QTest::mouseMove(cells(), at(0, 4));
    QTest::mouseMove(cells(), at(0, 3));
    QTest::mouseRelease(cells(), Qt::LeftButton, {}, at(0, 3));
    EXPECT_EQ(take(), (Events{"select(0,6)", "click"}));
    EXPECT_EQ(grid().row(), 6);
    EXPECT_EQ(selectedRows(), (std::vector<int>{3, 4, 5, 6}));
}

// One keyboard case: the key and modifiers, the events it must raise and the selection rectangle,
// given as columns 0..2 and the rows it spans, that must follow.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Events events; // from row 3 of rows 0..7
    GridRect selection;
};

class USGridKeys : public USGridTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(USGridKeys, MoveTheCurrentCellWithSelectCellThenClick) {
    fill(8);
    grid().setRow(3);
    // setRow(3) raises its own events, which take() drops before the key is sent.
    take();
    QTest::keyClick(&view, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(take(), GetParam().events);
    EXPECT_EQ(grid().selection(), GetParam().selection);
}

// Home lands on row 1, not 0, because row 0 is the heading; End and PageDown from row 3 both land
// on row 7, the last of eight rows. Shift keeps row 3 in the selection as the current row moves,
// and Right raises nothing since the selection spans whole rows.
INSTANTIATE_TEST_SUITE_P(
    Keys, USGridKeys,
    ::testing::Values(
        KeyCase{"Down", Qt::Key_Down, {}, {"select(0,4)", "click"}, {0, 4, 2, 4}},
        KeyCase{"Up", Qt::Key_Up, {}, {"select(0,2)", "click"}, {0, 2, 2, 2}},
        KeyCase{
            "ShiftDown", Qt::Key_Down, Qt::ShiftModifier, {"select(0,4)", "click"}, {0, 3, 2, 4}},
        KeyCase{"ShiftUp", Qt::Key_Up, Qt::ShiftModifier, {"select(0,2)", "click"}, {0, 2, 2, 3}},
        KeyCase{"Home", Qt::Key_Home, {}, {"select(0,1)", "click"}, {0, 1, 2, 1}},
        KeyCase{"End", Qt::Key_End, {}, {"select(0,7)", "click"}, {0, 7, 2, 7}},
        KeyCase{"PageDown", Qt::Key_PageDown, {}, {"select(0,7)", "click"}, {0, 7, 2, 7}},
        KeyCase{"Right", Qt::Key_Right, {}, {}, {0, 3, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// After fill(3) the current row is 1, the first data row, so Up raises nothing; of the two Downs
// only the first moves (to row 2), giving a single select and click pair.
TEST_F(USGridTest, KeyboardStopsAtTheEdges) {
    fill(3);
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(take(), Events{});
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(take(), (Events{"select(0,2)", "click"}));
}

// Program moves raise the same select-then-click pair as the user's: setRow(4) and then setCol(2)
// give two pairs, and the view's current index becomes model row 3, column 2.
TEST_F(USGridTest, ProgramStepsRaiseSelectCellThenClick) {
    fill(5);
    grid().setRow(4);
    grid().setCol(2);
    EXPECT_EQ(take(), (Events{"select(0,4)", "click", "select(2,4)", "click"}));
    EXPECT_EQ(view.currentIndex(), view.model()->index(3, 2));
    EXPECT_EQ(selectedRows(), (std::vector<int>{4}));
}

// After a click on the same cell, the double click adds only dblclick, with no second selectCell
// or click.
TEST_F(USGridTest, DoubleClickComesOnTheSecondPress) {
    fill(4);
    QTest::mouseClick(cells(), Qt::LeftButton, {}, at(1, 2));
    QTest::mouseDClick(cells(), Qt::LeftButton, {}, at(1, 2));
    EXPECT_EQ(take(), (Events{"select(1,2)", "click", "dblclick"}));
}

// The events carry timestamps as a window system sends them: the second press at 1150 comes just
// before the double-click event with the same time, and that second press must add nothing to the
// log.
TEST_F(USGridTest, TheSecondPressOfARealDoubleClickRaisesNothingElse) {
    fill(4);
    const QPoint pos = at(1, 2);
    const QPoint global = cells()->mapToGlobal(pos);
    const std::pair<QEvent::Type, quint64> sequence[] = {
        {QEvent::MouseButtonPress, 1000},   {QEvent::MouseButtonRelease, 1050},
        {QEvent::MouseButtonPress, 1150},   {QEvent::MouseButtonDblClick, 1150},
        {QEvent::MouseButtonRelease, 1200},
    };
    for (const auto& [type, time] : sequence) {
        // Releases carry no held buttons; presses and the double click carry the left button.
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, global, Qt::LeftButton, buttons, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(cells(), &event);
    }
    EXPECT_EQ(take(), (Events{"select(1,2)", "click", "dblclick"}));
}

// A double click anywhere on the header, in a column or on a column border, raises the grid's
// dblClick and leaves the current row at 1.
TEST_F(USGridTest, ADoubleClickOnTheHeadingsRowIsTheGridsDoubleClick) {
    fill(4);
    QHeaderView* headings = view.horizontalHeader();
    // 57 pixels is half of column 1's 114-pixel width, so this point is in the middle of that
    // column.
    const int middleOfColumn1 = headings->sectionViewportPosition(1) + 57;
    // One pixel left of where column 2 starts is the right border of column 1, where a header
    // would fit the column to its contents.
    const int borderOfColumn1 = headings->sectionViewportPosition(2) - 1;
    QTest::mouseDClick(headings->viewport(), Qt::LeftButton, {},
                       QPoint(middleOfColumn1, headings->height() / 2));
    QTest::mouseDClick(headings->viewport(), Qt::LeftButton, {},
                       QPoint(borderOfColumn1, headings->height() / 2));
    EXPECT_EQ(take(), (Events{"dblclick", "dblclick"}));
    EXPECT_EQ(view.columnWidth(1), 114); // the border's double click fits nothing
    EXPECT_EQ(grid().row(), 1);
}

// Text committed by an input method, as a Japanese user types.
void commitText(QWidget* widget, const QString& text) {
    // The event has only a commit string, no preedit text.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// Each committed character raises its own keyPress with its code, in order. Without editing the
// current row stays 1; with editing the editor also inserts the text at its cursor (after "n2")
// and the result is written back to grid cell (1, 2).
TEST_F(USGridTest, EachCharacterAnInputMethodCommitsIsAKeyPress) {
    fill(4);
    const Events twoKanji{"key(" + std::to_string(QChar(u'漢').unicode()) + ")",
                          "key(" + std::to_string(QChar(u'字').unicode()) + ")"};
    commitText(&view, QStringLiteral("漢字"));
    EXPECT_EQ(take(), twoKanji);
    EXPECT_EQ(grid().row(), 1);

    view.setEditingOptions(true);
    QTest::mouseClick(cells(), Qt::LeftButton, {}, at(1, 2));
    take();
    view.cellEditor()->setCursorPosition(2);
    commitText(view.cellEditor(), QStringLiteral("漢字"));
    EXPECT_EQ(take(), twoKanji);
    EXPECT_EQ(grid().cell(1, 2), "n2漢字");
}

// A window of its own puts line edits before and after the grid. For both option sets Tab must
// move focus to the next widget and Backtab to the previous one, without any keyPress; in the
// editing set the grid's focus lands on its cell editor.
TEST_F(USGridTest, TabAndShiftTabLeaveTheGridWithoutAKeyPress) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* grid = new USGrid(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    int keyPresses = 0;
    QObject::connect(grid, &USGrid::keyPress, [&] { ++keyPresses; });
    window.show();
    // The window must be active, or focus changes and the key clicks that follow would not take
    // effect.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (const bool editing : {false, true}) {
        grid->setEditingOptions(editing);
        grid->setFocus();
        QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused == grid->cellEditor(), editing);
        QTest::keyClick(focused, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after);

        grid->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), before);
    }
    EXPECT_EQ(keyPresses, 0);
}

// A key as the window system delivers it: the key code with the text it types.
void typeKey(QWidget* widget, Qt::Key key, const QString& text,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Press and release are both sent, each with the text, as a real keystroke delivers them.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// keyPress comes for every key whose text holds a character, control characters included (Return
// 13, Backspace 8, Escape 27, Ctrl+B 2); keys with no text and Delete, whose text is 0x7f, raise
// nothing.
TEST_F(USGridTest, KeyPressComesForCharactersOnly) {
    struct Case {
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        Events events;
    };
    const Case cases[] = {
        {Qt::Key_A, QStringLiteral("a"), {}, {"key(97)"}},
        {Qt::Key_Return, QStringLiteral("\r"), {}, {"key(13)"}},
        {Qt::Key_Backspace, QStringLiteral("\b"), {}, {"key(8)"}},
        {Qt::Key_Escape, QStringLiteral("\x1b"), {}, {"key(27)"}},
        {Qt::Key_B, QStringLiteral("\x02"), Qt::ControlModifier, {"key(2)"}},
        {Qt::Key_F5, QString(), {}, {}},
        {Qt::Key_Left, QString(), {}, {}},
        {Qt::Key_Delete, QStringLiteral("\x7f"), {}, {}},
    };
    for (const Case& c : cases) {
        typeKey(&view, c.key, c.text, c.modifiers);
        // The key's name labels a failing case.
        EXPECT_EQ(take(), c.events) << QKeySequence(c.key).toString().toStdString();
    }
}

// A right click raises no event and leaves the current row at 2; a context-menu event then opens
// the menu set with setContextMenu, again without moving the current row.
TEST_F(USGridTest, RightClickLeavesTheCurrentCellAndOpensTheMenu) {
    fill(6);
    QTest::mouseClick(cells(), Qt::LeftButton, {}, at(0, 2));
    take();
    QTest::mouseClick(cells(), Qt::RightButton, {}, at(0, 4));
    EXPECT_EQ(take(), Events{});
    EXPECT_EQ(grid().row(), 2);

    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    view.setContextMenu(&menu);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at(0, 4), cells()->mapToGlobal(at(0, 4)));
    QApplication::sendEvent(cells(), &event);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    EXPECT_EQ(grid().row(), 2);
}

// The hint is kept verbatim and becomes the tooltip; shown by a label, which may take text as rich
// text, it must read exactly as written even when it holds tags and entities. An empty hint leaves
// no tooltip.
TEST_F(USGridTest, HintTextIsTheTooltipShownAsWritten) {
    for (const QString& hint :
         {QStringLiteral("タイトル=t\nファイル名＝p"),
          QStringLiteral("タイトル=<b>新着</b> &lt;\nファイル名＝<i>p</i>")}) {
        view.setHintText(hint);
        EXPECT_EQ(view.hintText(), hint);
        QLabel tip; // a tooltip is a label that guesses its text's format
        tip.setText(view.toolTip());
        EXPECT_EQ(testing::shownText(tip), hint);
    }
    view.setHintText(QString());
    EXPECT_TRUE(view.toolTip().isEmpty());
}

// ---- the published operations, on rows 0..4

TEST_F(USGridTest, DeleteRowRemovesTheRowThenSetsRowAndColumn) {
    // DeleteRow(1, 2) takes out grid row 2, so the rows below move up and the count drops from 5
    // to 4; then the current cell is set to row 2 and to column 1, each raising a select and click
    // pair.
    fill(5);
    view.DeleteRow(1, 2);
    EXPECT_EQ(column(0), (std::vector<std::string>{"r0", "r1", "r3", "r4"}));
    EXPECT_EQ(grid().cell(0, 4), "");
    EXPECT_EQ(take(), (Events{"select(0,2)", "click", "select(1,2)", "click"}));
    EXPECT_EQ(view.model()->rowCount(), 3);
}

// Deleting grid row 4, the last, still removes it (column 0 ends at r3); then setting the current
// row to 4, which no longer exists, throws the grid index error before any event is raised.
TEST_F(USGridTest, DeleteRowOnTheLastRowRemovesItThenRaisesTheIndexError) {
    fill(5);
    try {
        view.DeleteRow(0, 4);
        FAIL() << "no grid index error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.what(), gridIndexMessage());
    }
    EXPECT_EQ(column(0), (std::vector<std::string>{"r0", "r1", "r2", "r3"}));
    EXPECT_EQ(take(), Events{});
}

// With the current row at 4, deleting row 2 moves the current cell to 3, and the move back to row
// 2 is the only pair raised.
TEST_F(USGridTest, DeletingTheCurrentRowPullsTheCurrentCellAlong) {
    fill(5);
    grid().setRow(4);
    take();
    view.DeleteRow(0, 2);
    EXPECT_EQ(take(), (Events{"select(0,2)", "click"})) << "row 4 followed its row to 3";
}

// InsertRow(0, 1) opens a blank row 1 and moves rows down without changing the count of 5, so r4
// falls past the end; growing the count to 6 shows it still in row 5.
TEST_F(USGridTest, InsertRowOpensAnEmptyRowAndKeepsTheCount) {
    fill(5);
    view.InsertRow(0, 1);
    EXPECT_EQ(column(0), (std::vector<std::string>{"r0", "", "r1", "r2", "r3"}));
    EXPECT_EQ(take(), (Events{"select(0,1)", "click"}));
    grid().setRowCount(6);
    EXPECT_EQ(grid().cell(0, 5), "r4");
}

// MoveRow(3, 1) takes row 3 out and puts it in at row 1, so model row 0 shows r3; the move raises
// no event.
TEST_F(USGridTest, MoveRowPutsTheRowInAtTheTarget) {
    fill(5);
    view.MoveRow(3, 1);
    EXPECT_EQ(column(0), (std::vector<std::string>{"r0", "r3", "r1", "r2", "r4"}));
    EXPECT_EQ(view.model()->index(0, 0).data().toString(), QStringLiteral("r3"));
    EXPECT_EQ(take(), Events{});
}

// MoveColumn(0, 2) moves column 0 to the last place: the widths 100, 114 and 200 become 114, 200
// and 100, and the current column goes from 0 to 2 with it.
TEST_F(USGridTest, MoveColumnTakesTheWidthAlong) {
    fill(3);
    view.MoveColumn(0, 2);
    EXPECT_EQ(grid().cell(2, 1), "r1");
    EXPECT_EQ(grid().cell(0, 1), "n1");
    EXPECT_EQ(view.columnWidth(0), 114);
    EXPECT_EQ(view.columnWidth(1), 200);
    EXPECT_EQ(view.columnWidth(2), 100);
    EXPECT_EQ(grid().col(), 2) << "the current column followed its column";
}

// DeleteColumn(1, 2) removes column 1, so column 2 with "t2" and width 200 becomes column 1 in
// both grid and model; the current cell is then set to row 2 and to column 1.
TEST_F(USGridTest, DeleteColumnRemovesTheColumnThenSetsRowAndColumn) {
    fill(4);
    grid().setCell(2, 2, "t2");
    take();
    view.DeleteColumn(1, 2);
    EXPECT_EQ(grid().colCount(), 2);
    EXPECT_EQ(view.model()->columnCount(), 2);
    EXPECT_EQ(grid().cell(1, 2), "t2");
    EXPECT_EQ(view.columnWidth(1), 200);
    EXPECT_EQ(take(), (Events{"select(0,2)", "click", "select(1,2)", "click"}));
}

// InsertCol(0, 1) opens an empty column 1 and moves the rest right with their widths, while the
// column count stays 3.
TEST_F(USGridTest, InsertColOpensAnEmptyColumn) {
    fill(3);
    view.InsertCol(0, 1);
    EXPECT_EQ(grid().colCount(), 3);
    EXPECT_EQ(grid().cell(0, 1), "");
    EXPECT_EQ(grid().cell(1, 1), "r1");
    EXPECT_EQ(grid().cell(2, 1), "n1");
    EXPECT_EQ(view.columnWidth(1), 100);
    EXPECT_EQ(view.columnWidth(2), 114);
    EXPECT_EQ(take(), (Events{"select(0,1)", "click"}));
}

// ---- the editing set

TEST_F(USGridTest, EditingSetOpensOneEditorAndAllowsNoRange) {
    // In the editing set a press raises select and click at once and the release nothing; a single
    // QLineEdit lies over the cell with its text. Shift-click selects just the one clicked cell,
    // and after setEditingOptions(false) the selection is row 5 again.
    fill(6);
    EXPECT_FALSE(view.isEditing());
    view.setEditingOptions(true);
    EXPECT_TRUE(view.isEditing());
    QTest::mousePress(cells(), Qt::LeftButton, {}, at(1, 3));
    EXPECT_EQ(take(), (Events{"select(1,3)", "click"})) << "click right after the press";
    QTest::mouseRelease(cells(), Qt::LeftButton, {}, at(1, 3));
    EXPECT_EQ(take(), Events{});
    ASSERT_NE(view.cellEditor(), nullptr);
    EXPECT_EQ(view.cellEditor()->text(), QStringLiteral("n3"));
    EXPECT_EQ(view.cellEditor()->geometry(), view.cellRect(1, 3));

    QTest::mouseClick(cells(), Qt::LeftButton, Qt::ShiftModifier, at(1, 5));
    EXPECT_EQ(grid().selection(), (GridRect{1, 5, 1, 5}));
    EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 1);
    // Runs pending deleteLater calls, so any editor the view dropped is gone before the line edits
    // are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.findChildren<QLineEdit*>().size(), 1);

    view.setEditingOptions(false);
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(selectedRows(), (std::vector<int>{5}));
}

// A cell whose bytes do not decode keeps them exactly when the editor only visits it; a cell
// edited for real is written back at once as UTF-8.
TEST_F(USGridTest, EditedCellIsWrittenBackOnlyOnARealChange) {
    fill(4);
    const std::string undecodable = "\xff\xfe"
                                    "abc";
    grid().setCell(1, 2, undecodable);
    view.setEditingOptions(true);
    grid().focusCell(1, 2);
    ASSERT_TRUE(view.isEditing());
    grid().focusCell(0, 2); // looked at, left alone
    EXPECT_EQ(grid().cell(1, 2), undecodable);

    QLineEdit* editor = view.cellEditor();
    ASSERT_NE(editor, nullptr);
    std::vector<QString> seen;
    QObject::connect(&view, &USGrid::keyPress, [&](QChar) { seen.push_back(editor->text()); });
    // End removes the editor's initial selection, so the typed characters are added after "r2".
    QTest::keyClick(editor, Qt::Key_End); // the editor opens with its text selected
    typeKey(editor, Qt::Key_X, QStringLiteral("x"));
    typeKey(editor, Qt::Key_Eacute, QStringLiteral("é"));
    EXPECT_EQ(grid().cell(0, 2), "r2x\xc3\xa9");
    // Each keyPress handler sees the editor text from before its own key.
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("r2"), QStringLiteral("r2x")}))
        << "the handler runs before the editor takes the key";
    EXPECT_EQ(take(),
              (Events{"select(1,2)", "click", "select(0,2)", "click", "key(120)", "key(233)"}));
}

// A keyPress handler reacting to Enter (code 13) moves to column 1 of the next row; the editor
// then shows the new cell "n2", the old cell keeps "r1", and Down in the editor moves one row.
TEST_F(USGridTest, EnterWhileEditingCanMoveTheCurrentCell) {
    fill(5);
    view.setEditingOptions(true);
    // The window's reaction: column 1 of the next row.
    QObject::connect(&view, &USGrid::keyPress, [this](QChar key) {
        if (key == QChar(13) && view.isEditing()) {
            grid().setCol(1);
            grid().setRow(grid().row() + 1);
        }
    });
    QTest::keyClick(view.cellEditor(), Qt::Key_Return);
    // key(13) comes first, then a pair for setCol(1) on row 1 and a pair for setRow(2).
    EXPECT_EQ(take(), (Events{"key(13)", "select(1,1)", "click", "select(1,2)", "click"}));
    ASSERT_NE(view.cellEditor(), nullptr);
    EXPECT_EQ(view.cellEditor()->text(), QStringLiteral("n2"));
    EXPECT_EQ(grid().cell(0, 1), "r1");
    QTest::keyClick(view.cellEditor(), Qt::Key_Down);
    EXPECT_EQ(take(), (Events{"select(1,3)", "click"}));
}

// 500 AppendEntry calls tell the model nothing while they run; once the event loop runs, one
// rowsInserted and one dataChanged bring the model from 1 to 501 rows.
TEST_F(USGridTest, TheViewHearsTheRowsAndCellsOfACommandOnceWhenControlReturns) {
    int insertions = 0;
    int dataChanges = 0;
    QObject::connect(view.model(), &QAbstractItemModel::rowsInserted, [&] { ++insertions; });
    QObject::connect(view.model(), &QAbstractItemModel::dataChanged, [&] { ++dataChanges; });
    std::int32_t fileCount = 0;
    for (int i = 0; i < 500; ++i) {
        AppendEntry(grid(), fileCount, "/p/" + std::to_string(i), std::to_string(i));
    }
    EXPECT_EQ(insertions, 0);
    EXPECT_EQ(view.model()->rowCount(), 1);
    QApplication::processEvents();
    EXPECT_EQ(insertions, 1);
    EXPECT_EQ(dataChanges, 1);
    EXPECT_EQ(view.model()->rowCount(), 501);
    EXPECT_EQ(view.model()->index(499, 0).data().toString(), "/p/499");
}

// Making a row the model has not yet heard of current brings the model up to date at once: 21
// rows, with grid row 20 as model row 19.
TEST_F(USGridTest, TheViewShowsNewRowsAtOnceWhenTheCurrentCellMovesIntoThem) {
    std::int32_t fileCount = 0;
    for (int i = 0; i < 20; ++i) {
        AppendEntry(grid(), fileCount, "/p/" + std::to_string(i), std::to_string(i));
    }
    grid().setRow(20);
    EXPECT_EQ(view.model()->rowCount(), 21);
    EXPECT_EQ(view.currentIndex(), view.model()->index(19, 0));
}

// With these arguments rows 3 to 8 go, so the model drops from 11 rows to 5 in at most two
// removals and grid row 3 now holds r9 and is the selected row.
TEST_F(USGridTest, ABlockDeletionRemovesTheRowsFromTheViewInOneStep) {
    fill(12);
    int removals = 0;
    QObject::connect(view.model(), &QAbstractItemModel::rowsRemoved, [&] { ++removals; });
    deleteRowBlock(grid(), 0, 3, 6);
    QApplication::processEvents();
    EXPECT_EQ(view.model()->rowCount(), 5);
    EXPECT_LE(removals, 2);
    EXPECT_EQ(view.model()->index(2, 0).data().toString(), "r9");
    EXPECT_EQ(selectedRows(), (std::vector<int>{3}));
}

class USGridAppend : public USGridTest, public ::testing::WithParamInterface<bool> {};

// Run once per option set: 100000 appends leave the grid with 100002 rows and the model one fewer;
// making the last row current must scroll it into view, and clearList leaves one model row with
// row 1 current.
TEST_P(USGridAppend, AHundredThousandEntriesOneAtATime) {
    view.setEditingOptions(GetParam());
    std::int32_t fileCount = 0;
    for (int i = 0; i < 100000; ++i) {
        AppendEntry(grid(), fileCount, "/p/" + std::to_string(i), std::to_string(i));
    }
    QApplication::processEvents();
    EXPECT_EQ(grid().rowCount(), 100002);
    EXPECT_EQ(view.model()->rowCount(), 100001);
    grid().setRow(100000);
    EXPECT_TRUE(view.viewport()->rect().intersects(view.cellRect(0, 100000)));
    clearList(grid(), fileCount);
    EXPECT_EQ(view.model()->rowCount(), 1);
    EXPECT_EQ(grid().row(), 1);
}

// Names the two instances after the option set each one uses.
INSTANTIATE_TEST_SUITE_P(OptionSets, USGridAppend, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Editing" : "RowSelecting"; });

} // namespace
} // namespace qorvel
