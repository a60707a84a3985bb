#include "lists/ListFile.h"

#include "base/Messages.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"
#include "grid/FileList.h"
#include "lists/ListLine.h"

namespace qorvel {
namespace {

// A CR or LF in a cell would split its line in two when the list is read back.
void refuseLineBreaks(const StringGrid& grid, int row) {
    for (int column = 0; column < 3; ++column) {
        if (grid.cell(column, row).find_first_of("\r\n") != std::string::npos) {
            throw PlatformError(listLineBreakMessage(grid.cell(0, row)));
        }
    }
}

} // namespace

std::string listFileBytes(const StringGrid& grid) {
    // Room for the lines as they stand, so that a long list is not copied as it grows.
    std::size_t size = 0;
    walkEntries(grid, 1, [&grid, &size](int row) {
        size += grid.cell(0, row).size() + grid.cell(1, row).size() + grid.cell(2, row).size() + 4;
    });
    std::string bytes;
    bytes.reserve(size);
    walkEntries(grid, 1, [&grid, &bytes](int row) {
        refuseLineBreaks(grid, row);
        appendListLine(bytes, grid.cell(0, row), grid.cell(1, row), grid.cell(2, row));
        bytes += "\r\n";
    });
    return bytes;
}

void saveListFile(const StringGrid& grid, const std::string& path) {
    writeFileBytes(path, listFileBytes(grid));
}

void appendListFileBytes(StringGrid& grid, std::int32_t& fileCount, std::string_view bytes) {
    const std::vector<std::string_view> lines = splitLineViews(bytes);
    appendRows(grid, fileCount, static_cast<int>(lines.size()),
               [&grid, &lines](int row, int index) { ParseListLine(grid, lines[index], row); });
}

} // namespace qorvel
