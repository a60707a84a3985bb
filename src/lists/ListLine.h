#pragma once

#include "grid/StringGrid.h"

#include <array>
#include <string>
#include <string_view>

namespace qorvel {

// The one-line text form of a file-list row: full path, file name and title, comma-separated.
// A blank is any byte from 0x01 to 0x20. All tests are on single bytes, which is safe in
// Shift-JIS too: no second byte of a double-byte character lies below 0x40.
using ListRow = std::array<std::string, 3>;
using ListFields = std::array<std::string_view, 3>;

// A cell holding a blank, a double quote or a comma is quoted, with its double quotes doubled;
// any other cell, the empty one included, stands as it is. Exactly two commas outside quotes.
std::string FormatListLine(std::string_view path, std::string_view name, std::string_view title);
// The same, appended to out (one buffer for a whole list file).
void appendListLine(std::string& out, std::string_view path, std::string_view name,
                    std::string_view title);

// One field as the list line holds it: quoted where it must be.
void appendListField(std::string& out, std::string_view cell);

// The cells a list line gives: up to three fields, each empty field as a single space; columns
// without a field stay empty, fields after the third are dropped.
ListRow parseListFields(std::string_view line);
// The same as views of the line, or of scratch where a field had doubled quotes; valid while
// both are.
ListFields parseListFieldViews(std::string_view line, std::string& scratch);
// Overwrites the three cells of the row with the line's fields; no count changes.
void ParseListLine(StringGrid& grid, std::string_view line, int row);

} // namespace qorvel
