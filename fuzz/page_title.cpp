// The title scan on the bytes of a file, against a plain scan of the whole text.
//
// The file is the input after its first byte. A first byte 0xFF puts 64 KiB of filler, less the
// value of the second byte, before the input after those two bytes, so that the keyword and the
// title cross the reader's block boundary (only on that byte, since the filler makes a run slow).

#include "MemoryFile.h"
#include "lists/PageTitle.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

char folded(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool endsLine(char c) {
    return c == '\r' || c == '\n';
}

// The title read the plain way: the text to its first NUL searched whole for the keyword, then
// its line scanned from the second byte after it.
std::string referenceTitle(std::string_view bytes) {
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), folded);
    const std::size_t keyword = upper.find("TITLE");
    if (keyword == std::string::npos) {
        return {};
    }
    const std::size_t after = keyword + 5;
    if (after >= text.size() || text[after] == '<' || endsLine(text[after])) {
        return {};
    }
    std::size_t start = after + 1;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] == '>') {
            start = i + 1;
        } else if (text[i] == '<') {
            return std::string(text.substr(start, i - start));
        } else if (endsLine(text[i])) {
            return {};
        }
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string bytes;
    std::size_t start = 1;
    if (data[0] == 0xFF && size >= 2) {
        bytes.assign(qorvel::TitleReadBuffer::size() - data[1], 'a');
        start = 2;
    }
    bytes.append(reinterpret_cast<const char*>(data) + start, size - start);
    const std::string& path = qorvel::fuzzing::memoryFile().holding(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    static qorvel::TitleReadBuffer buffer;
    if (qorvel::GetHtmlTitle(path, buffer) != referenceTitle(bytes)) {
        std::abort();
    }
    return 0;
}
