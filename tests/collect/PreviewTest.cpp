/*
 * Drives the shown grid with clicks, keys, input-method commits and tooltip events, then checks
 * the three places the current entry shows up: the grid's hint text, status panel 2 and the file
 * URLs that listView() records as navigations. A single click previews without navigating, while
 * double clicks, key presses and committed characters navigate to the current row's file. Titles
 * and paths stored as Shift_JIS bytes are shown decoded and stay unchanged unless edited, and
 * HTML-like text is shown as written. A long path is cut in the middle of panel 2 but given whole
 * in its tooltip and accessible name.
 */
#include "collect/CollectFixture.h"

#include "app/StatusPanel.h"
#include "support/ShownText.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QToolTip>

namespace qorvel::testing {
namespace {

using PreviewTest = CollectFixture;

// The tooltip Qt shows now, if any.
const QLabel* shownToolTip() {
    // Qt shows a tooltip in a top-level label with this object name; the first visible one is
    // taken.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "qtooltip_label" && widget->isVisible()) {
            return qobject_cast<const QLabel*>(widget);
        }
    }
    return nullptr;
}

// What a widget's tooltip puts on the screen.
QString shownToolTipOf(const QWidget& widget) {
    // Renders the tooltip text in a label, so shownText reports what is seen rather than the raw
    // string.
    QLabel tip;
    tip.setText(widget.toolTip());
    return shownText(tip);
}

TEST_F(PreviewTest, AClickShowsTitleAndPathWithoutNavigating) {
    appendEntries(3);
    // The navigation count is taken first, so the click can be shown to add none.
    const std::size_t navigations = listView().urls.size();
    clickRow(2);
    EXPECT_EQ(form->CurrentRow, 2);
    EXPECT_EQ(form->USGrid->hintText(), "タイトル=t2\nファイル名＝/pages/e2.htm");
    EXPECT_EQ(form->statusPanelText(2), "Preview File=/pages/e2.htm");
    EXPECT_EQ(listView().urls.size(), navigations);
}

// A title read from a Shift_JIS page, its bytes kept as read, is shown as Shift_JIS in the cell,
// the tooltip and panel 2; looking at it in the cell editor leaves its bytes alone.
TEST_F(PreviewTest, BytesOfAnotherCodePageAreShownDecoded) {
    appendEntries(2);
    const std::string title = "\x90V\x92\x85\x8f\xee\x95\xf1"; // "新着情報"
    const std::string path = "/pages/\x90V\x92\x85.htm";       // "新着"
    StringGrid& grid = form->USGrid->grid();
    grid.setCell(2, 2, title);
    grid.setCell(0, 2, path);
    QApplication::processEvents();
    // Model row 1 holds grid row 2's cells; the model gives the title decoded while the grid keeps
    // its bytes.
    EXPECT_EQ(form->USGrid->model()->index(1, 2).data().toString(), "新着情報");

    clickRow(2);
    EXPECT_EQ(form->USGrid->hintText(), "タイトル=新着情報\nファイル名＝/pages/新着.htm");
    EXPECT_EQ(form->statusPanelText(2), "Preview File=/pages/新着.htm");

    useCellEditing(true);
    grid.focusCell(2, 2);
    ASSERT_NE(form->USGrid->cellEditor(), nullptr);
    EXPECT_EQ(form->USGrid->cellEditor()->text(), "新着情報");
    grid.focusCell(1, 2);
    // Opening the editor and leaving it without typing stores nothing, so the original bytes
    // survive.
    EXPECT_EQ(grid.cell(2, 2), title);

    grid.focusCell(2, 2);
    // End moves the caret past the title, so the typed mark is appended.
    QTest::keyClick(form->USGrid->cellEditor(), Qt::Key_End);
    QTest::keyClicks(form->USGrid->cellEditor(), QStringLiteral("!"));
    grid.focusCell(1, 2);
    EXPECT_EQ(grid.cell(2, 2), "新着情報!") << "an edited cell is stored in the host's code page";
}

// Titles and paths that look like HTML, as pages and their names may well be.
TEST_F(PreviewTest, TheTooltipAndPanel2ShowTitleAndPathAsWritten) {
    struct Entry {
        std::string path;
        std::string title;
    };
    const Entry entries[] = {{"/<b>新着</b>.htm", "<b>新着</b>"},
                             {"/a&lt;b.htm", "&lt; &amp; <i>x</i>  two spaces"},
                             {"/p/x.htm", "<br>"}};
    for (const Entry& entry : entries) {
        AppendEntry(form->USGrid->grid(), form->FileCount, entry.path, "x.htm");
        form->USGrid->grid().setCell(2, form->FileCount, entry.title);
    }
    for (int row = 1; row <= 3; ++row) {
        const Entry& entry = entries[row - 1];
        SCOPED_TRACE(entry.title);
        clickRow(row);
        const QString hint =
            QString::fromStdString("タイトル=" + entry.title + "\nファイル名＝" + entry.path);
        EXPECT_EQ(form->USGrid->hintText(), hint);
        // The tooltip as the pointer resting on a cell shows it: two lines, as written.
        const QPoint where = cellCenter(1, row);
        QHelpEvent rest(QEvent::ToolTip, where, form->USGrid->viewport()->mapToGlobal(where));
        QCoreApplication::sendEvent(form->USGrid->viewport(), &rest);
        const QLabel* tip = shownToolTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(shownText(*tip), hint);
        // Hidden so that the next row's lookup finds only its own tooltip.
        QToolTip::hideText();

        const StatusPanel& panel = *form->StatusPanels[2];
        const QString status = QString::fromStdString("Preview File=" + entry.path);
        // The panel's text and its tooltip both keep the markup as literal text.
        EXPECT_EQ(shownText(panel), status);
        EXPECT_EQ(shownToolTipOf(panel), status);
    }
}

TEST_F(PreviewTest, ALongPathIsCutInTheMiddleOfPanel2AndShownWholeInItsTooltip) {
    // The eighty letters make the status text wider than the panel.
    const std::string longPath = "/pages/" + std::string(80, 'a') + "/<b>新着</b>.htm";
    AppendEntry(form->USGrid->grid(), form->FileCount, longPath, "x.htm");
    appendEntries(1);
    const StatusPanel& panel = *form->StatusPanels[2];

    clickRow(1);
    const QString full = QString::fromStdString("Preview File=" + longPath);
    EXPECT_EQ(form->statusPanelText(2), full);
    EXPECT_EQ(panel.width(), 250);
    const QString shown = shownText(panel);
    EXPECT_TRUE(shown.startsWith("Preview File=/pa")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("a/<b>新着</b>.htm")) << shown.toStdString();
    // A single ellipsis, with the start and the end kept, shows the cut is in the middle; the next
    // line checks that the cut text fits the panel's contents.
    EXPECT_EQ(shown.count(u'…'), 1) << shown.toStdString();
    EXPECT_LE(panel.fontMetrics().horizontalAdvance(shown), panel.contentsRect().width());
    EXPECT_EQ(shownToolTipOf(panel), full);
    EXPECT_EQ(panel.accessibleName(), full);

    clickRow(2); // a path that fits is shown whole again
    // Once a short path is chosen, both the panel and its tooltip show the whole text again.
    EXPECT_EQ(shownText(panel), "Preview File=/pages/e1.htm");
    EXPECT_EQ(shownToolTipOf(panel), "Preview File=/pages/e1.htm");
}

TEST_F(PreviewTest, ADoubleClickShowsTheRowsFile) {
    appendEntries(3);
    clickRow(3);
    // The first click has made row 3 current; the double click then navigates to its path as a
    // file URL.
    QTest::mouseDClick(form->USGrid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(1, 3));
    EXPECT_EQ(form->CurrentRow, 3);
    EXPECT_EQ(listView().urls.back(), "file:///pages/e3.htm");
}

TEST_F(PreviewTest, ADoubleClickOnTheHeadingsShowsTheCurrentRowsFile) {
    appendEntries(3);
    clickRow(2);
    QHeaderView* headings = form->USGrid->horizontalHeader();
    // The point is 20 pixels into heading section 2, halfway down the header.
    QTest::mouseDClick(headings->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(headings->sectionViewportPosition(2) + 20, headings->height() / 2));
    EXPECT_EQ(form->CurrentRow, 2);
    EXPECT_EQ(listView().urls.back(), "file:///pages/e2.htm");
}

TEST_F(PreviewTest, ADoubleClickOnTheEmptyFinalRowNavigatesToTheEmptyPath) {
    appendEntries(1);
    clickRow(2);
    QTest::mouseDClick(form->USGrid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(1, 2));
    EXPECT_EQ(listView().urls.back(), "file:///");
}

TEST_F(PreviewTest, ShiftClickKeepsTheCurrentRowWhereTheRangeStarted) {
    useCellEditing(false);
    appendEntries(5);
    clickRow(2);
    clickRow(4, Qt::ShiftModifier);
    // The range reaches row 4 while the current row stays where the click started.
    EXPECT_EQ(form->CurrentRow, 2);
    EXPECT_EQ(form->USGrid->grid().selection().bottom, 4);
}

TEST_F(PreviewTest, EveryKeyShowsTheCurrentRowsFile) {
    useCellEditing(false);
    appendEntries(3);
    clickRow(2);
    QTest::keyClick(form->USGrid, Qt::Key_Down);
    EXPECT_EQ(form->CurrentRow, 3);
    EXPECT_EQ(form->statusPanelText(2), "Preview File=/pages/e3.htm");
    const std::size_t navigations = listView().urls.size();
    // A letter key and Return each navigate once to the current row's file without moving the row.
    QTest::keyClick(form->USGrid, Qt::Key_A);
    QTest::keyClick(form->USGrid, Qt::Key_Return);
    EXPECT_EQ(form->CurrentRow, 3);
    ASSERT_EQ(listView().urls.size(), navigations + 2);
    EXPECT_EQ(listView().urls.back(), "file:///pages/e3.htm");
}

TEST_F(PreviewTest, EachCharacterAnInputMethodCommitsShowsTheCurrentRowsFile) {
    appendEntries(3);
    // Each of the two committed characters navigates once, so each mode adds two URLs.
    for (const bool editing : {false, true}) {
        useCellEditing(editing);
        clickRow(2);
        const std::size_t navigations = listView().urls.size();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("漢字"));
        QWidget* target = editing ? static_cast<QWidget*>(form->USGrid->cellEditor())
                                  : static_cast<QWidget*>(form->USGrid);
        QCoreApplication::sendEvent(target, &commit);
        ASSERT_EQ(listView().urls.size(), navigations + 2) << editing;
        EXPECT_EQ(listView().urls.back(), "file:///pages/e2.htm");
    }
    // The editing pass typed the commit over the name in column 1, which the click had selected.
    EXPECT_EQ(form->USGrid->grid().cell(1, 2), "漢字"); // typed over the selected text
}

TEST_F(PreviewTest, EnterWhileEditingMovesToTheNextRowOrBackToTheFirst) {
    useCellEditing(true);
    appendEntries(8); // rows 0 to 9
    struct Step {
        int fromRow;
        int toRow;
    };
    // Enter on row 3 moves to row 4; on row 9, the empty final row, it goes back to row 1. In both
    // cases the column becomes 1.
    for (const Step step : {Step{3, 4}, Step{9, 1}}) {
        SCOPED_TRACE(step.fromRow);
        QTest::mouseClick(form->USGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          cellCenter(2, step.fromRow));
        ASSERT_TRUE(form->USGrid->isEditing());
        QWidget* editor = form->USGrid->cellEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(form->USGrid->grid().row(), step.toRow);
        EXPECT_EQ(form->USGrid->grid().col(), 1);
        EXPECT_EQ(form->CurrentRow, step.toRow);
        const std::string expected =
            step.toRow <= 8 ? "file:///pages/e" + std::to_string(step.toRow) + ".htm" : "file:///";
        EXPECT_EQ(listView().urls.back(), expected);
    }
}

TEST_F(PreviewTest, HelpShowsTheHelpPage) {
    appendEntries(1);
    clickRow(1);
    form->N5->trigger();
    // The help page is readme.html in the fixture's folder, and panel 2 shows a fixed label
    // instead of a path.
    EXPECT_EQ(listView().urls.back(), "file://" + folder.file("readme.html"));
    EXPECT_EQ(form->statusPanelText(2), "Preview File=ヘルプファイル");
}

TEST_F(PreviewTest, TheRightButtonKeepsTheCurrentRow) {
    appendEntries(3);
    clickRow(1);
    // With no context menu the right click reaches the grid itself, and the current row and the
    // grid's row both stay at 1.
    form->USGrid->setContextMenuPolicy(Qt::NoContextMenu);
    QTest::mouseClick(form->USGrid->viewport(), Qt::RightButton, Qt::NoModifier, cellCenter(1, 3));
    EXPECT_EQ(form->CurrentRow, 1);
    EXPECT_EQ(form->USGrid->grid().row(), 1);
}

} // namespace
} // namespace qorvel::testing

namespace qorvel::testing {
namespace {

TEST_F(PreviewTest, CellEditingOpensOneCellAndAllowsNoRange) {
    appendEntries(5);
    useCellEditing(true);
    clickRow(2);
    EXPECT_TRUE(form->USGrid->isEditing());
    clickRow(4, Qt::ShiftModifier);
    // In editing mode a shift-click still leaves a single-cell selection.
    GridRect selection = form->USGrid->grid().selection();
    EXPECT_EQ(selection.top, selection.bottom);
    EXPECT_EQ(selection.left, selection.right);

    useCellEditing(false);
    clickRow(2);
    clickRow(4, Qt::ShiftModifier);
    selection = form->USGrid->grid().selection();
    EXPECT_FALSE(form->USGrid->isEditing());
    // Without editing, the shift-click spreads the selection from row 2 down to row 4.
    EXPECT_EQ(selection, (GridRect{0, 2, 2, 4}));
}

} // namespace
} // namespace qorvel::testing
