#include "grid/USGrid.h"

#include "grid/GridTableModel.h"
#include "grid/PlainTextToolTip.h"
#include "grid/RowDeletion.h"
#include "grid/USGridCellDelegate.h"

#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

// The grid widget's construction, its wiring to the grid and its public operations. Input
// handling is in USGridInput.cpp, keeping the view in step with the grid in USGridSync.cpp.

namespace qorvel {
namespace {

// The platform grid's default row height and column width.
constexpr int kRowHeight = 24;
constexpr int kColumnWidth = 64;

} // namespace

// Passes the grid's select-cell and click events on as signals.
class USGrid::EventRelay : public GridEventSink {
public:
    explicit EventRelay(USGrid& view) : view_(view) {}
    void selectCell(int col, int row) override { emit view_.selectCell(col, row); }
    void click() override { emit view_.click(); }

private:
    USGrid& view_;
};

// Keeps the view's current index, selection, editor and column widths in line with the grid.
class USGrid::Follower : public GridChangeObserver {
public:
    explicit Follower(USGrid& view) : view_(view) {}
    void rowCountChanged(int oldCount, int newCount) override {
        if (newCount < oldCount) {
            view_.syncView();
        }
    }
    void rowsRemoved(int, int) override { view_.syncView(); }
    void colCountChanged(int, int) override { view_.syncView(); }
    void rowsMoved(int, int) override { view_.syncView(); }
    void columnsAboutToMove(int, int) override { view_.rememberColumnWidths(); }
    void columnsMoved(int from, int to) override {
        view_.moveColumnWidths(from, to);
        view_.syncView();
    }
    void currentChanged() override { view_.syncView(); }
    void optionsChanged() override { view_.applyOptions(); }

private:
    USGrid& view_;
};

USGrid::USGrid(QWidget* parent)
    : QTableView(parent), relay_(std::make_unique<EventRelay>(*this)),
      model_(std::make_unique<GridTableModel>(grid_)),
      follower_(std::make_unique<Follower>(*this)) {
    grid_.setEventSink(relay_.get());
    grid_.addObserver(follower_.get());

    delegate_ = new CellDelegate(this);
    setItemDelegate(delegate_);
    setModel(model_.get());

    QFont cellFont(QStringLiteral("ＭＳ ゴシック"));
    cellFont.setPixelSize(15);
    setFont(cellFont);

    setEditTriggers(QAbstractItemView::NoEditTriggers); // the editor is opened by the grid
    setAttribute(Qt::WA_InputMethodEnabled);
    setTabKeyNavigation(false);
    setDragEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone); // long text is cut at the cell's border
    setShowGrid(true);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(kRowHeight);

    QHeaderView* headings = horizontalHeader();
    headings->setSectionResizeMode(QHeaderView::Interactive);
    headings->setSectionsClickable(false);
    headings->setSectionsMovable(false);
    headings->setHighlightSections(false);
    headings->setStretchLastSection(false);
    headings->setMinimumSectionSize(0);
    headings->setDefaultSectionSize(kColumnWidth);
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The headings row is a row of the grid: a double click on it is the grid's double click,
    // and it never fits a column to its contents.
    disconnect(headings, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(headings, &QHeaderView::sectionDoubleClicked, this, [this] { emit dblClick(); });
    connect(headings, &QHeaderView::sectionHandleDoubleClicked, this, [this] { emit dblClick(); });

    applyOptions();
    syncView();
}

USGrid::~USGrid() {
    closeCellEditor();
    grid_.removeObserver(follower_.get());
    grid_.setEventSink(nullptr);
    setModel(nullptr);
}

void USGrid::setEditingOptions(bool editing) {
    grid_.setOptions(editing ? GridOptions::Editing : GridOptions::RowSelecting);
}

bool USGrid::isEditing() const {
    return editingOptions() && cellEditor() != nullptr;
}

QLineEdit* USGrid::cellEditor() const {
    if (!editorIndex_.isValid()) {
        return nullptr;
    }
    return qobject_cast<QLineEdit*>(indexWidget(editorIndex_));
}

void USGrid::setHintText(const QString& text) {
    hintText_ = text;
    setToolTip(plainTextToolTip(text));
}

void USGrid::setContextMenu(QMenu* menu) {
    contextMenu_ = menu;
}

void USGrid::flushViewChanges() {
    model_->flush();
}

QRect USGrid::cellRect(int column, int row) const {
    model_->flush();
    return visualRect(model_->index(GridTableModel::modelRow(row), column));
}

int USGrid::visibleRowCount() const {
    return std::max(1, viewport()->height() / verticalHeader()->defaultSectionSize());
}

void USGrid::DeleteRow(int column, int row) {
    deleteRowAndFocus(grid_, column, row);
}

void USGrid::DeleteColumn(int column, int row) {
    grid_.deleteColumn(column);
    grid_.setRow(row);
    grid_.setCol(column);
}

void USGrid::MoveRow(int fromIndex, int toIndex) {
    grid_.moveRow(fromIndex, toIndex);
}

void USGrid::MoveColumn(int fromIndex, int toIndex) {
    grid_.moveColumn(fromIndex, toIndex);
}

void USGrid::InsertRow(int column, int row) {
    grid_.moveRow(grid_.rowCount(), row);
    grid_.setRow(row);
    grid_.setCol(column);
}

void USGrid::InsertCol(int column, int row) {
    grid_.moveColumn(grid_.colCount(), column);
    grid_.setRow(row);
    grid_.setCol(column);
}
} // namespace qorvel
