#pragma once

#include "grid/StringGrid.h"
#include "lists/Collation.h"

namespace qorvel {

// The two sorts of the file list. Both cover rows 1 to the row count - 2, make each row's key
// with its list line, sort the keys with the collation and rebuild the rows from the sorted keys,
// so every empty cell that takes part comes back as a single space. The grid is rewritten once;
// the counts and the current cell stay.

// Keyed by the row's list line: the full path decides, then the file name, then the title.
void sortByFileName(StringGrid& grid, Collation& collation);

// Keyed by the title (quoted, each "," made "_"), then the file name, then the full path. The
// rebuilt title loses its double quotes and its surrounding blanks inside the quotes stay; the
// full path is trimmed. A row whose full path is empty gets no key and keeps its place and its
// cells; the keyed rows are sorted among the other places.
void sortByTitle(StringGrid& grid, Collation& collation);

} // namespace qorvel
