#include "lists/ListFile.h"

#include "base/TextLineFile.h"
#include "grid/FileList.h"
#include "lists/ListLine.h"

namespace qorvel {

std::string listFileBytes(const StringGrid& grid) {
    std::string bytes;
    walkEntries(grid, 1, [&grid, &bytes](int row) {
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
