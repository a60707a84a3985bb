#pragma once

#include "grid/StringGrid.h"
#include "lists/Collation.h"
#include "lists/ListLine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace qorvel::bench {

// What the list commands left before they were made fast, written as plainly as possible: each
// benchmark compares its result with these and stops when they differ.

inline std::vector<ListRow> gridRows(const StringGrid& grid, int count) {
    std::vector<ListRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int row = 1; row <= count; ++row) {
        rows.push_back({grid.cell(0, row), grid.cell(1, row), grid.cell(2, row)});
    }
    return rows;
}

// A list written and read back: every empty cell comes back as a single space.
inline std::vector<ListRow> loadedRows(std::vector<ListRow> rows) {
    for (ListRow& row : rows) {
        for (std::string& cell : row) {
            if (cell.empty()) {
                cell = " ";
            }
        }
    }
    return rows;
}

inline std::string trimmedBlanks(const std::string& text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin])) {
        ++begin;
    }
    while (end > begin && blank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Every row's list line as a key, the keys in collated order, every row parsed from its key.
inline std::vector<ListRow> sortedByFileName(const std::vector<ListRow>& rows,
                                             Collation& collation) {
    std::vector<std::string> keys;
    for (const ListRow& row : rows) {
        keys.push_back(FormatListLine(row[0], row[1], row[2]));
    }
    std::vector<ListRow> sorted;
    for (const std::size_t index : collation.order(keys)) {
        sorted.push_back(parseListFields(keys[index]));
    }
    return sorted;
}

// The title quoted with each "," made "_", then the name and the path; rows without a path keep
// their places; the rebuilt title loses its quotes, the path its surrounding blanks.
inline std::vector<ListRow> sortedByTitle(const std::vector<ListRow>& rows, Collation& collation) {
    std::vector<std::string> keys;
    std::vector<std::size_t> keyed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i][0].empty()) {
            std::string title = rows[i][2];
            std::replace(title.begin(), title.end(), ',', '_');
            keys.push_back(FormatListLine('"' + title + '"', rows[i][1], rows[i][0]));
            keyed.push_back(i);
        }
    }
    std::vector<ListRow> sorted = rows;
    const std::vector<std::size_t> order = collation.order(keys);
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        ListRow fields = parseListFields(keys[order[i]]);
        std::string title = trimmedBlanks(fields[0]);
        std::erase(title, '"');
        sorted[keyed[i]] = {trimmedBlanks(fields[2]), fields[1], title};
    }
    return sorted;
}

inline void checkResult(bool same, const char* what) {
    if (!same) {
        std::fprintf(stderr, "%s differs from what it was\n", what);
        std::exit(1);
    }
    std::printf("%-32s the same as before\n", what);
}

} // namespace qorvel::bench
