#pragma once

#include "grid/StringGrid.h"

#include <string>
#include <utility>
#include <vector>

namespace qorvel::testing {

// A file list of (full path, title) entries with the empty row after them.
inline StringGrid listOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    StringGrid grid;
    grid.setRowCount(static_cast<int>(entries.size()) + 2);
    int row = 1;
    for (const auto& [path, title] : entries) {
        grid.setCell(0, row, path);
        grid.setCell(2, row, title);
        ++row;
    }
    return grid;
}

// The bytes of a page of these lines.
inline std::string crlfLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

} // namespace qorvel::testing
