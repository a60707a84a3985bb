/*
 * Keeps the whole text in fullText_ and shows a copy cut to the label's current width. showElided
 * runs again whenever the text, the size or the font changes. The resize and change handlers call
 * the base class first, so the contents rectangle and font metrics are already updated.
 */
#include "app/StatusPanel.h"

#include "grid/PlainTextToolTip.h"

#include <QEvent>
#include <QFontMetrics>

namespace qorvel {

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
    // Plain text format shows markup-like characters literally, as written.
    setTextFormat(Qt::PlainText);
}

void StatusPanel::setFullText(const QString& text) {
    fullText_ = text;
    setToolTip(plainTextToolTip(text));
    setAccessibleName(text); // a screen reader reads the whole text, not the cut one
    showElided();
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showElided();
}

void StatusPanel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        showElided();
    }
}

void StatusPanel::showElided() {
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(fullText_, Qt::ElideMiddle, room);
    // Setting the text only when the cut result differs avoids needless label updates on every
    // resize.
    if (shown != text()) {
        setText(shown);
    }
}

} // namespace qorvel
