#include "grid/USGrid.h"

#include "grid/GridTableModel.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>
#include <algorithm>

// The grid widget's mouse, keyboard, focus and input-method handling: each turns into the grid's
// own moves and the select-cell, click, double-click and key-press signals.

namespace qorvel {

bool USGrid::isSecondPressOfDoubleClick(const QMouseEvent* event) {
    // The toolkit delivers the second press of a double click as a press followed by a
    // double-click event; the same rule tells it apart here so that it raises nothing else.
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPoint pos = event->globalPosition().toPoint();
    const bool second =
        event->button() == lastPressButton_ &&
        event->timestamp() - lastPressTime_ <
            static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
        (pos - lastPressPos_).manhattanLength() <= hints->mouseDoubleClickDistance();
    if (second) {
        lastPressButton_ = Qt::NoButton;
    } else {
        lastPressButton_ = event->button();
        lastPressTime_ = event->timestamp();
        lastPressPos_ = pos;
    }
    return second;
}

void USGrid::mousePressEvent(QMouseEvent* event) {
    event->accept();
    model_->flush(); // the press may land on a row the view has not shown yet
    if (event->button() != Qt::LeftButton) {
        return; // the right button opens the context menu and leaves the current cell alone
    }
    if (isSecondPressOfDoubleClick(event)) {
        selecting_ = false;
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        return;
    }
    const int col = index.column();
    const int row = GridTableModel::gridRow(index.row());
    if (grid_.options() == GridOptions::RowSelecting) {
        if (event->modifiers() & Qt::ShiftModifier) {
            grid_.extendSelectionTo(row);
        } else {
            grid_.moveCurrentByUser(col, row, false);
        }
        selecting_ = true; // click comes with the release
        return;
    }
    if (col != grid_.col() || row != grid_.row()) {
        grid_.moveCurrentByUser(col, row, false);
    }
    grid_.raiseClick();
}

void USGrid::mouseMoveEvent(QMouseEvent* event) {
    if (selecting_ && (event->buttons() & Qt::LeftButton)) {
        const int modelRow = gridRowAt(event->position().toPoint().y());
        if (modelRow >= 0) {
            grid_.extendSelectionTo(GridTableModel::gridRow(modelRow));
            scrollTo(model_->index(modelRow, std::max(grid_.col(), 0)));
        }
        event->accept();
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        QTableView::mouseMoveEvent(event); // hover only
    }
}

void USGrid::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && selecting_) {
        selecting_ = false;
        grid_.raiseClick();
    }
}

void USGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
        emit dblClick();
    }
}

void USGrid::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (contextMenu_ != nullptr) {
        contextMenu_->popup(event->globalPos());
    }
}

void USGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (QLineEdit* editor = cellEditor()) {
        editor->setFocus(event->reason());
    }
}

void USGrid::emitCharacters(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        return; // types no character on the platform
    }
    emitCharacters(event->text());
}

void USGrid::emitCharacters(const QString& text) {
    for (const QChar key : text) {
        emit keyPress(key);
    }
}

void USGrid::inputMethodEvent(QInputMethodEvent* event) {
    // Without a cell editor there is nothing to type into: the committed text only raises
    // key presses (the view's own search would move its current index behind the grid's back).
    emitCharacters(event->commitString());
    event->accept();
}

bool USGrid::editorInputMethod(QLineEdit* editor, QInputMethodEvent* event) {
    const QPointer<QLineEdit> guard(editor);
    emitCharacters(event->commitString());
    // A handler that moved the current cell closed this editor: its text goes nowhere.
    return guard == nullptr || cellEditor() != editor;
}

bool USGrid::focusNextPrevChild(bool next) {
    // The grid's own children (the cell editor, the headings) are passed over.
    for (QWidget* widget = next ? nextInFocusChain() : previousInFocusChain(); widget != this;
         widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain()) {
        if (!isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isVisible() && widget->isEnabled()) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void USGrid::keyPressEvent(QKeyEvent* event) {
    emitCharacters(event);
    if (navigate(event)) {
        event->accept();
        return;
    }
    event->ignore(); // nothing else is the grid's: let the window see it
}

bool USGrid::navigate(const QKeyEvent* event) {
    const bool editing = grid_.options() == GridOptions::Editing;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int firstRow = StringGrid::fixedRows();
    const int lastRow = grid_.rowCount() - 1;
    int col = grid_.col();
    int row = grid_.row();
    switch (event->key()) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_PageUp:
        row -= visibleRowCount();
        break;
    case Qt::Key_PageDown:
        row += visibleRowCount();
        break;
    case Qt::Key_Home:
        if (!editing || ctrl) {
            row = firstRow;
        }
        if (editing) {
            col = StringGrid::fixedCols();
        }
        break;
    case Qt::Key_End:
        if (!editing || ctrl) {
            row = lastRow;
        }
        if (editing) {
            col = grid_.colCount() - 1;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!editing) {
            return false; // whole rows are selected: there is no column to move to
        }
        col += event->key() == Qt::Key_Left ? -1 : 1;
        break;
    default:
        return false;
    }
    if (lastRow < firstRow) {
        return true;
    }
    row = std::clamp(row, firstRow, lastRow);
    col = std::clamp(col, StringGrid::fixedCols(), grid_.colCount() - 1);
    if (col == grid_.col() && row == grid_.row()) {
        return true;
    }
    grid_.moveCurrentByUser(col, row, event->modifiers() & Qt::ShiftModifier);
    grid_.raiseClick();
    return true;
}

bool USGrid::editorKeyPress(QLineEdit* editor, QKeyEvent* event) {
    const bool plainTab = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plainTab && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        focusNextPrevChild(event->key() == Qt::Key_Tab &&
                           !(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    const QPointer<QLineEdit> guard(editor);
    emitCharacters(event);
    if (guard == nullptr || cellEditor() != editor) {
        return true; // the handler moved the current cell: this editor is gone
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool atStart = editor->cursorPosition() == 0 && !editor->hasSelectedText();
    const bool atEnd =
        editor->cursorPosition() == editor->text().size() && !editor->hasSelectedText();
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return navigate(event);
    case Qt::Key_Left:
        return atStart && navigate(event);
    case Qt::Key_Right:
        return atEnd && navigate(event);
    case Qt::Key_Home:
    case Qt::Key_End:
        return ctrl && navigate(event);
    case Qt::Key_Tab: // with Ctrl or Alt
    case Qt::Key_Backtab:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Escape:
        // The editor stays open on its cell, whose text is already stored.
        return true;
    default:
        return false;
    }
}

int USGrid::gridRowAt(int y) const {
    const int rows = model_->rowCount();
    if (rows == 0) {
        return -1;
    }
    const int height = viewport()->height();
    if (y < 0) {
        return std::max(0, rowAt(0) - 1);
    }
    if (y >= height) {
        const int last = rowAt(height - 1);
        return last < 0 ? rows - 1 : std::min(rows - 1, last + 1);
    }
    const int row = rowAt(y);
    return row < 0 ? rows - 1 : row;
}
} // namespace qorvel
