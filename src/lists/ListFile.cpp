#include "lists/ListFile.h"

#include "base/Messages.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"
#include "grid/FileList.h"
#include "lists/ListLine.h"

namespace qorvel {
namespace {

bool hasLineBreak(std::string_view cell) {
    return cell.find('\r') != std::string_view::npos || cell.find('\n') != std::string_view::npos;
}

} // namespace

std::string listFileBytes(const StringGrid& grid) {
    // Room for the lines as they stand, so that a long list is not copied as it grows.
    std::size_t size = 0;
    for (int row = 1; !grid.cell(0, row).empty(); ++row) {
        size += grid.cell(0, row).size() + grid.cell(1, row).size() + grid.cell(2, row).size() + 4;
    }
    std::string bytes;
    bytes.reserve(size + size / 8);
    for (int row = 1;; ++row) {
        const CellText path = grid.cell(0, row);
        if (path.empty()) {
            break;
        }
        const CellText name = grid.cell(1, row);
        const CellText title = grid.cell(2, row);
        // A CR or LF in a cell would split its line in two when the list is read back.
        if (hasLineBreak(path) || hasLineBreak(name) || hasLineBreak(title)) {
            throw PlatformError(listLineBreakMessage(path));
        }
        appendListLine(bytes, path, name, title);
        bytes += "\r\n";
    }
    return bytes;
}

void saveListFile(const StringGrid& grid, const std::string& path) {
    writeFileBytes(path, listFileBytes(grid));
}

void appendListFileBytes(StringGrid& grid, std::int32_t& fileCount, std::string_view bytes) {
    const std::vector<std::string_view> lines = splitLineViews(bytes);
    std::string scratch;
    ListFields fields;
    appendRowBlock(grid, fileCount, static_cast<int>(lines.size()),
                   [&lines, &scratch, &fields](int index) {
                       fields = parseListFieldViews(lines[index], scratch);
                       return std::span<const std::string_view>(fields);
                   });
}

} // namespace qorvel
