#pragma once

#include <QString>

namespace qorvel {

// A tooltip that shows the text exactly as written. Qt renders a tooltip as rich text when it
// merely looks like HTML ("<b>", "&lt;"), which would format such characters away and join its
// lines; the text is therefore escaped and kept in a paragraph that keeps its line breaks and
// spaces. An empty text stays empty (no tooltip).
QString plainTextToolTip(const QString& text);

} // namespace qorvel
