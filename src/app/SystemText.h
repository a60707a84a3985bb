#pragma once

#include <QString>
#include <string>

namespace qorvel {

// The edge between the system's bytes and Qt's text: decoded for display, encoded when the user
// typed or chose something.
QString fromSystemBytes(const std::string& bytes);
std::string toSystemBytes(const QString& text);
// Bytes read from a file (a title, a path): decoded as Shift_JIS or EUC-JP when they are not valid
// in the host's code page and one of those reads them cleanly.
QString fromCellBytes(const std::string& bytes);

} // namespace qorvel

namespace qorvel {

// One of the program's own texts (written in UTF-8 in the source) in the system's code page.
std::string systemText(const std::string& utf8);

} // namespace qorvel
