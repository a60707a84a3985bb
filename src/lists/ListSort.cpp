#include "lists/ListSort.h"

#include "grid/FileList.h"
#include "lists/ListLine.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {
namespace {

constexpr int columns = 3;

// Rebuilding a row from its key gives back each cell as it was, except that an empty cell
// comes back as a single space (see parseListFields); so a sort moves the rows and writes only
// the cells that the rebuilding changes.

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

// Every byte from 0x00 to 0x20 removed from both ends.
std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The key's first field for a title: the title in double quotes, each "," made "_", written as
// a list field (so in quotes once more, with its double quotes doubled).
void appendTitleField(std::string& out, std::string_view title) {
    out += R"(""")";
    for (const char c : title) {
        if (c == ',') {
            out += '_';
        } else if (c == '"') {
            out += R"("")";
        } else {
            out += c;
        }
    }
    out += R"(""")";
}

// The title as the rebuilt row holds it: each "," made "_", every double quote gone.
bool titleChanges(std::string_view title) {
    return title.find_first_of(",\"") != std::string_view::npos;
}

std::string rebuiltTitle(std::string_view title) {
    std::string rebuilt;
    rebuilt.reserve(title.size());
    for (const char c : title) {
        if (c != '"') {
            rebuilt += c == ',' ? '_' : c;
        }
    }
    return rebuilt;
}

} // namespace

void sortByFileName(StringGrid& grid, Collation& collation) {
    const int count = entryCount(grid);
    if (count <= 0) {
        return;
    }
    const std::vector<std::size_t> order = collation.order(
        static_cast<std::size_t>(count), [&grid](std::size_t index, std::string& key) {
            const int row = static_cast<int>(index) + 1;
            appendListLine(key, grid.cell(0, row), grid.cell(1, row), grid.cell(2, row));
        });
    std::vector<int> sources(order.size());
    std::vector<CellEdit> edits;
    for (int i = 0; i < count; ++i) {
        sources[i] = static_cast<int>(order[i]) + 1;
        for (int col = 0; col < columns; ++col) {
            if (grid.cell(col, sources[i]).empty()) {
                edits.push_back({col, i + 1, " "});
            }
        }
    }
    grid.arrangeRows(1, columns, sources, edits);
}

void sortByTitle(StringGrid& grid, Collation& collation) {
    const int count = entryCount(grid);
    if (count <= 0) {
        return;
    }
    // Rows without a full path keep their places; the others are sorted among theirs.
    std::vector<int> keyedRows;
    for (int row = 1; row <= count; ++row) {
        if (!grid.cell(0, row).empty()) {
            keyedRows.push_back(row);
        }
    }
    const std::vector<std::size_t> order =
        collation.order(keyedRows.size(), [&grid, &keyedRows](std::size_t index, std::string& key) {
            const int row = keyedRows[index];
            appendTitleField(key, grid.cell(2, row));
            key += ',';
            appendListField(key, grid.cell(1, row));
            key += ',';
            appendListField(key, grid.cell(0, row));
        });
    std::vector<int> sources(static_cast<std::size_t>(count));
    for (int row = 1; row <= count; ++row) {
        sources[row - 1] = row;
    }
    std::vector<CellEdit> edits;
    for (std::size_t i = 0; i < keyedRows.size(); ++i) {
        const int row = keyedRows[i];
        const int source = keyedRows[order[i]];
        sources[row - 1] = source;
        const CellText path = grid.cell(0, source);
        if (const std::string_view trimmed = trimmedBlanks(path); trimmed.size() != path.size()) {
            edits.push_back({0, row, std::string(trimmed)});
        }
        if (grid.cell(1, source).empty()) {
            edits.push_back({1, row, " "});
        }
        if (const CellText title = grid.cell(2, source); titleChanges(title)) {
            edits.push_back({2, row, rebuiltTitle(title)});
        }
    }
    grid.arrangeRows(1, columns, sources, edits);
}

} // namespace qorvel
