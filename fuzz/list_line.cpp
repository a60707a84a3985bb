// The list line: parseListFields takes any bytes, and a row written by FormatListLine reads back.
//
// The round trip, for any three cells a, b, c (any bytes): parseListFields(FormatListLine(a, b,
// c)) gives a, b and c byte for byte, except that an empty cell comes back as a single space.
// In a list file the line must also survive the text-line split: when no cell holds CR, LF or
// NUL, splitLines of the line gives that line alone. (A cell with CR or LF cannot live in the
// one-line format: the file's reader breaks the line there.)

#include "base/TextLineFile.h"
#include "lists/ListLine.h"

#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>

namespace {

std::string expectedCell(const std::string& cell) {
    return cell.empty() ? std::string(" ") : cell;
}

bool fitsOneLine(const std::string& cell) {
    return cell.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qorvel::parseListFields(std::string_view(reinterpret_cast<const char*>(data), size));

    FuzzedDataProvider provider(data, size);
    const std::string path = provider.ConsumeRandomLengthString();
    const std::string name = provider.ConsumeRandomLengthString();
    const std::string title = provider.ConsumeRemainingBytesAsString();
    const std::string line = qorvel::FormatListLine(path, name, title);
    const qorvel::ListRow row = qorvel::parseListFields(line);
    if (row[0] != expectedCell(path) || row[1] != expectedCell(name) ||
        row[2] != expectedCell(title)) {
        std::abort();
    }
    if (fitsOneLine(path) && fitsOneLine(name) && fitsOneLine(title)) {
        const std::vector<std::string> lines = qorvel::splitLines(line);
        if (lines.size() != 1 || lines[0] != line) {
            std::abort();
        }
    }
    return 0;
}
