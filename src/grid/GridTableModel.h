#pragma once

#include "grid/StringGrid.h"

#include <QAbstractTableModel>

namespace qorvel {

// Shows a StringGrid to a table view. The grid's fixed row 0 is the horizontal header; model row
// r is grid row r + 1. Cells are bytes of the host's code page, decoded for display (a title read
// from a Shift_JIS or EUC-JP page is shown as such); an edit is encoded back and written only when
// its text differs from what is shown, so bytes that do not decode survive being looked at.
//
// Rows added at the end and cells written are told to the views once, when control returns to
// the event loop or at flush(): a command that appends a hundred thousand entries makes one row
// insertion and one data change, not one each (an assistive technology hears each of them).
// Everything else (rows removed, columns, the options) flushes first and is told at once.
class GridTableModel : public QAbstractTableModel, private GridChangeObserver {
    Q_OBJECT

public:
    explicit GridTableModel(StringGrid& grid, QObject* parent = nullptr);
    ~GridTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Tells the views of the rows added and the cells changed since the last flush.
    void flush();

    static QString decode(const std::string& bytes);
    static std::string encode(const QString& text);

    // Grid rows and model rows.
    static int gridRow(int modelRow) { return modelRow + StringGrid::fixedRows(); }
    static int modelRow(int gridRow) { return gridRow - StringGrid::fixedRows(); }

private:
    void rowCountAboutToChange(int oldCount, int newCount) override;
    void rowCountChanged(int oldCount, int newCount) override;
    void colCountAboutToChange(int oldCount, int newCount) override;
    void colCountChanged(int oldCount, int newCount) override;
    void cellsChanged(const GridRect& cells) override;
    void rowsMoved(int from, int to) override;
    void rowsAboutToBeRemoved(int first, int count) override;
    void rowsRemoved(int first, int count) override;
    void columnsMoved(int from, int to) override;
    void optionsChanged() override;

    // Notes that the cells of grid rows top..bottom, columns left..right changed.
    void noteChanged(const GridRect& cells);
    // Tells the views that those cells changed; parts they do not show are left out.
    void announce(const GridRect& cells);
    void scheduleFlush();

    StringGrid& grid_;
    // The model rows the views have been told of.
    int shownRows_ = 0;
    bool hasChanges_ = false;
    GridRect changed_;
    bool flushScheduled_ = false;
    bool removingRows_ = false;
};

} // namespace qorvel
