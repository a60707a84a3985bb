/*
 * Shows a StringGrid to Qt views as a table, with grid row 0 as the column headings and the other
 * rows converted through modelRow and gridRow. The model observes the grid. Cell, row-move and
 * option changes are merged into one rectangle and announced by a queued flush, so a burst of
 * writes gives one dataChanged. Added rows are inserted at that same flush. Shrinking, row removal
 * and column changes are bracketed by begin/end calls around the grid's own change. shownRows_ is
 * the row count the views were last told of.
 */
#include "grid/GridTableModel.h"

#include "base/CodePage.h"
#include "base/TextEncoding.h"

#include <algorithm>

namespace qorvel {

GridTableModel::GridTableModel(StringGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), shownRows_(std::max(0, modelRow(grid.rowCount()))) {
    grid_.addObserver(this);
}

GridTableModel::~GridTableModel() {
    grid_.removeObserver(this);
}

QString GridTableModel::decode(const std::string& bytes) {
    // Empty bytes give an empty QString without decoding.
    if (bytes.empty()) {
        return QString();
    }
    return QString::fromStdU16String(decodeForDisplay(bytes, CodePage::host()));
}

std::string GridTableModel::encode(const QString& text) {
    return CodePage::host().fromUtf16(text.toStdU16String());
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.colCount();
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return QVariant();
    }
    return decode(grid_.cell(index.column(), gridRow(index.row())));
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QVariant();
    }
    return decode(grid_.cell(section, 0));
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    const QString text = value.toString();
    // The decoded texts are compared, so an edit that keeps the text does not rewrite the cell
    // with re-encoded bytes.
    if (text == data(index, Qt::EditRole).toString()) {
        return false; // looked at, not changed: the stored bytes stay as they are
    }
    grid_.setCell(index.column(), gridRow(index.row()), encode(text));
    return true;
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid_.options() == GridOptions::Editing) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

void GridTableModel::flush() {
    flushScheduled_ = false;
    const int rows = std::max(0, modelRow(grid_.rowCount()));
    // Rows are inserted before changes are announced, because announce clamps to shownRows_ and
    // would drop the new rows otherwise.
    if (rows > shownRows_) {
        beginInsertRows(QModelIndex(), shownRows_, rows - 1);
        shownRows_ = rows;
        endInsertRows();
    }
    if (hasChanges_) {
        hasChanges_ = false;
        announce(changed_);
    }
}

void GridTableModel::scheduleFlush() {
    if (flushScheduled_) {
        return;
    }
    flushScheduled_ = true;
    // The lambda checks the flag, so a flush that ran directly in between makes the queued call do
    // nothing.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (flushScheduled_) {
                flush();
            }
        },
        Qt::QueuedConnection);
}

void GridTableModel::noteChanged(const GridRect& cells) {
    if (!hasChanges_) {
        changed_ = cells;
        hasChanges_ = true;
    } else {
        // The bounding box of both: {0,3,1,3} merged with {2,7,2,7} gives {0,3,2,7}.
        changed_ = {std::min(changed_.left, cells.left), std::min(changed_.top, cells.top),
                    std::max(changed_.right, cells.right), std::max(changed_.bottom, cells.bottom)};
    }
    scheduleFlush();
}

void GridTableModel::rowCountAboutToChange(int, int newCount) {
    const int newRows = std::max(0, modelRow(newCount));
    // Growth is announced at the next flush, since rows appended and filled in one burst then give
    // one insertion.
    if (newRows >= shownRows_) {
        // Rows added, or rows taken away that the views were never told of.
        scheduleFlush();
        return;
    }
    // Removal must begin before the grid shrinks; removingRows_ lets rowCountChanged end only a
    // removal that began here.
    beginRemoveRows(QModelIndex(), newRows, shownRows_ - 1);
    removingRows_ = true;
}

void GridTableModel::rowCountChanged(int, int newCount) {
    if (removingRows_) {
        removingRows_ = false;
        shownRows_ = std::max(0, modelRow(newCount));
        endRemoveRows();
    }
}

void GridTableModel::rowsAboutToBeRemoved(int first, int count) {
    // Pending insertions and changes go out first, so the removed indexes match what the views
    // show.
    flush();
    if (first < StringGrid::fixedRows()) {
        // Removing a fixed row changes which row serves as headings, so the whole model is reset.
        beginResetModel(); // the headings move too
        return;
    }
    beginRemoveRows(QModelIndex(), modelRow(first), modelRow(first + count - 1));
}

void GridTableModel::rowsRemoved(int first, int) {
    shownRows_ = std::max(0, modelRow(grid_.rowCount()));
    if (first < StringGrid::fixedRows()) {
        endResetModel();
        return;
    }
    endRemoveRows();
}

void GridTableModel::colCountAboutToChange(int oldCount, int newCount) {
    // Pending changes are flushed first, while their columns still match what the views show.
    flush();
    if (newCount > oldCount) {
        beginInsertColumns(QModelIndex(), oldCount, newCount - 1);
    } else {
        beginRemoveColumns(QModelIndex(), newCount, oldCount - 1);
    }
}

void GridTableModel::colCountChanged(int oldCount, int newCount) {
    if (newCount > oldCount) {
        endInsertColumns();
    } else {
        endRemoveColumns();
    }
}

void GridTableModel::announce(const GridRect& cells) {
    const int left = std::max(cells.left, 0);
    const int right = std::min(cells.right, grid_.colCount() - 1);
    if (left > right) {
        return;
    }
    // The heading row is announced when the rectangle covers grid row 0.
    if (cells.top <= 0 && cells.bottom >= 0) {
        emit headerDataChanged(Qt::Horizontal, left, right);
    }
    const int top = std::max(modelRow(cells.top), 0);
    // Rows not yet shown are left out; their insertion at flush brings them in.
    const int bottom = std::min(modelRow(cells.bottom), shownRows_ - 1);
    if (top <= bottom) {
        emit dataChanged(index(top, left), index(bottom, right), {Qt::DisplayRole, Qt::EditRole});
    }
}

void GridTableModel::cellsChanged(const GridRect& cells) {
    noteChanged(cells);
}

void GridTableModel::rowsMoved(int from, int to) {
    // Every row between the two ends shifted by one, so all of them change.
    noteChanged({0, std::min(from, to), grid_.colCount() - 1, std::max(from, to)});
}

void GridTableModel::columnsMoved(int from, int to) {
    noteChanged({std::min(from, to), 0, std::max(from, to), grid_.rowCount() - 1});
}

void GridTableModel::optionsChanged() {
    // Editability is a flag of every cell.
    noteChanged({0, 0, grid_.colCount() - 1, grid_.rowCount() - 1});
}

} // namespace qorvel
