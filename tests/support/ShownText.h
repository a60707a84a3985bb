#pragma once

#include <QLabel>
#include <QTextDocument>

namespace qorvel::testing {

// The characters a label puts on the screen, lines joined with LF: its text as it stands when
// shown as plain text, the text of the rendered HTML when the label takes it as rich text (as
// Qt does for a text that merely looks like HTML unless told otherwise).
inline QString shownText(const QLabel& label) {
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (!rich) {
        return label.text();
    }
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

} // namespace qorvel::testing
