#include "lists/ListSort.h"

#include "base/PathRules.h"
#include "grid/FileList.h"
#include "lists/ListLine.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace qorvel {
namespace {

constexpr int columns = 3;

void placeRow(std::vector<std::string>& cells, int row, ListRow values) {
    for (int col = 0; col < columns; ++col) {
        cells[static_cast<std::size_t>(row - 1) * columns + col] = std::move(values[col]);
    }
}

// The title as its key's first field holds it: in double quotes, each "," made "_".
std::string quotedTitle(std::string title) {
    std::replace(title.begin(), title.end(), ',', '_');
    return '"' + title + '"';
}

std::string withoutQuotes(std::string text) {
    std::erase(text, '"');
    return text;
}

} // namespace

void sortByFileName(StringGrid& grid, Collation& collation) {
    const int count = entryCount(grid);
    if (count <= 0) {
        return;
    }
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int row = 1; row <= count; ++row) {
        keys.push_back(FormatListLine(grid.cell(0, row), grid.cell(1, row), grid.cell(2, row)));
    }
    const std::vector<std::size_t> order = collation.order(keys);
    std::vector<std::string> cells(static_cast<std::size_t>(count) * columns);
    for (int i = 0; i < count; ++i) {
        placeRow(cells, i + 1, parseListFields(keys[order[i]]));
    }
    grid.setRowBlock(1, columns, std::move(cells));
}

void sortByTitle(StringGrid& grid, Collation& collation) {
    const int count = entryCount(grid);
    if (count <= 0) {
        return;
    }
    std::vector<std::string> keys;
    std::vector<int> keyedRows;
    std::vector<std::string> cells(static_cast<std::size_t>(count) * columns);
    for (int row = 1; row <= count; ++row) {
        const std::string& path = grid.cell(0, row);
        if (path.empty()) {
            placeRow(cells, row, {path, grid.cell(1, row), grid.cell(2, row)});
            continue;
        }
        keys.push_back(FormatListLine(quotedTitle(grid.cell(2, row)), grid.cell(1, row), path));
        keyedRows.push_back(row);
    }
    const std::vector<std::size_t> order = collation.order(keys);
    for (std::size_t i = 0; i < keyedRows.size(); ++i) {
        ListRow row = parseListFields(keys[order[i]]);
        std::string title = withoutQuotes(trimBlanks(row[0]));
        row[0] = trimBlanks(row[2]);
        row[2] = std::move(title);
        placeRow(cells, keyedRows[i], std::move(row));
    }
    grid.setRowBlock(1, columns, std::move(cells));
}

} // namespace qorvel
