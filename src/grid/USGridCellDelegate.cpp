/*
 * The cell editor's delegate makes a frameless line edit that pushes each user edit into the model
 * at once and reloads from the model only when the text differs. It answers every tooltip request
 * with the grid's one hint. Its event filter hands the editor's key presses and input-method text
 * to the grid's handlers first, and turns left double-clicks into the grid's dblClick.
 */
#include "grid/USGridCellDelegate.h"

#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolTip>

namespace qorvel {

QWidget* USGrid::CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex&) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setContextMenuPolicy(Qt::NoContextMenu); // the grid's own menu shows instead
    // createEditor is const, but the connection needs a non-const receiver to emit commitData
    // from.
    auto* self = const_cast<CellDelegate*>(this);
    // textEdited fires only on user edits, not on setText, so reloading the editor never writes
    // back.
    connect(editor, &QLineEdit::textEdited, self,
            [self, editor] { emit self->commitData(editor); });
    return editor;
}

void USGrid::CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* lineEdit = qobject_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // Skipping an unchanged text keeps setText from moving the user's cursor.
    if (lineEdit != nullptr && lineEdit->text() != text) {
        lineEdit->setText(text);
    }
}

void USGrid::CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, lineEdit->text(), Qt::EditRole);
    }
}

bool USGrid::CellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    // The grid has one hint for all its cells.
    if (view_->toolTip().isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPos(), view_->toolTip(), view);
    }
    // Returning true stops the base delegate from showing a per-index tooltip.
    return true;
}

bool USGrid::CellDelegate::eventFilter(QObject* object, QEvent* event) {
    if (auto* editor = qobject_cast<QLineEdit*>(object)) {
        if (event->type() == QEvent::KeyPress &&
            view_->editorKeyPress(editor, static_cast<QKeyEvent*>(event))) {
            return true;
        }
        if (event->type() == QEvent::InputMethod &&
            view_->editorInputMethod(editor, static_cast<QInputMethodEvent*>(event))) {
            return true;
        }
        // The double-click is reported but not consumed, so the editor still gets it, for example
        // to select a word.
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            emit view_->dblClick();
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace qorvel
