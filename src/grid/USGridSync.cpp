#include "grid/USGrid.h"

#include "grid/GridTableModel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

// Keeps the grid widget's current index, selection, cell editor and column widths in step with
// the grid it shows, and spares the view work the grid's changes do not need.

namespace qorvel {

bool USGrid::rowIsVisible(int modelRow) const {
    const int top = verticalScrollBar()->value();
    return modelRow >= top && modelRow <= top + visibleRowCount() + 1;
}

void USGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                         const QList<int>& roles) {
    // A single cell off the screen needs no repaint; appending many entries stays cheap.
    if (topLeft == bottomRight && topLeft.isValid() && topLeft != QModelIndex(editorIndex_) &&
        !rowIsVisible(topLeft.row())) {
        return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

void USGrid::rowsInserted(const QModelIndex& parent, int start, int end) {
    // Rows added below the cell editor do not move it: an append needs no editor layout.
    if (editorIndex_.isValid() && start > editorIndex_.row()) {
        return;
    }
    QTableView::rowsInserted(parent, start, end);
}

void USGrid::syncView() {
    if (syncing_) {
        return;
    }
    syncing_ = true;
    model_->flush(); // the current cell may stand in a row the view has not been told of yet
    QItemSelectionModel* selection = selectionModel();
    const QModelIndex current = model_->index(GridTableModel::modelRow(grid_.row()), grid_.col());
    if (!current.isValid()) {
        selection->clear();
    } else {
        if (selection->currentIndex() != current) {
            selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        }
        const GridRect cells = grid_.selection();
        const int lastRow = model_->rowCount() - 1;
        const int top = std::clamp(GridTableModel::modelRow(cells.top), 0, lastRow);
        const int bottom = std::clamp(GridTableModel::modelRow(cells.bottom), 0, lastRow);
        const QItemSelection wanted(model_->index(top, cells.left),
                                    model_->index(bottom, cells.right));
        if (selection->selection() != wanted) {
            selection->select(wanted, QItemSelectionModel::ClearAndSelect);
        }
    }
    syncing_ = false;
    syncEditor();
}

void USGrid::syncEditor() {
    if (!editingOptions()) {
        closeCellEditor();
        return;
    }
    const QModelIndex current = model_->index(GridTableModel::modelRow(grid_.row()), grid_.col());
    if (current.isValid() && QModelIndex(editorIndex_) == current && cellEditor() != nullptr) {
        return;
    }
    QLineEdit* old = cellEditor();
    const bool focused =
        hasFocus() || viewport()->hasFocus() || (old != nullptr && old->hasFocus());
    closeCellEditor();
    if (!current.isValid()) {
        return;
    }
    openPersistentEditor(current);
    editorIndex_ = current;
    if (QLineEdit* editor = cellEditor()) {
        if (focused) {
            editor->setFocus(Qt::OtherFocusReason);
        }
    }
}

void USGrid::closeCellEditor() {
    if (editorIndex_.isValid() && isPersistentEditorOpen(editorIndex_)) {
        closePersistentEditor(editorIndex_);
    }
    editorIndex_ = QPersistentModelIndex();
}

void USGrid::applyOptions() {
    if (editingOptions()) {
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setSelectionMode(QAbstractItemView::SingleSelection);
    } else {
        closeCellEditor();
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
}

void USGrid::rememberColumnWidths() {
    widthsBeforeMove_.clear();
    for (int col = 0; col < grid_.colCount(); ++col) {
        widthsBeforeMove_.push_back(columnWidth(col));
    }
}

void USGrid::moveColumnWidths(int from, int to) {
    // Widths travel with their columns; one that comes in from past the end gets the default.
    std::vector<int> widths = widthsBeforeMove_;
    widths.resize(std::max({widths.size(), static_cast<std::size_t>(from) + 1,
                            static_cast<std::size_t>(to) + 1}),
                  horizontalHeader()->defaultSectionSize());
    const int moved = widths[from];
    widths.erase(widths.begin() + from);
    widths.insert(widths.begin() + to, moved);
    for (int col = 0; col < grid_.colCount(); ++col) {
        if (columnWidth(col) != widths[col]) {
            setColumnWidth(col, widths[col]);
        }
    }
}

} // namespace qorvel
