#pragma once

#include "grid/StringGrid.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qorvel {

// List files (the working list and the favourite lists): one list line per walked row, each
// followed by CR LF; an empty list gives 0 bytes. An entry with a CR or LF in a cell cannot be
// one line: it raises "改行を含む項目はリストに保存できません: %s" with its path.
std::string listFileBytes(const StringGrid& grid);
// Replaces the file atomically with the list's lines; a failure, that of an entry with a line
// break included, leaves the old file whole.
void saveListFile(const StringGrid& grid, const std::string& path);

// Appends the rows of a list file's bytes after the entries: for each line the row count grows by
// one, then the line fills the row; fileCount rises by the number of lines at the end.
void appendListFileBytes(StringGrid& grid, std::int32_t& fileCount, std::string_view bytes);

} // namespace qorvel
