#pragma once

#include "grid/USGrid.h"

#include <QStyledItemDelegate>

namespace qorvel {

// The cell editor: a line edit whose every change goes into the cell at once (the model writes
// only real changes); key presses reach the grid's handlers before the editor sees them.
class USGrid::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(USGrid* view) : QStyledItemDelegate(view), view_(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    USGrid* view_;
};

} // namespace qorvel
