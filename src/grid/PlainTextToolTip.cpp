/*
 * Escapes the text as HTML in a whitespace-preserving paragraph, leaving empty text unchanged.
 */
#include "grid/PlainTextToolTip.h"

namespace qorvel {

QString plainTextToolTip(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace qorvel
