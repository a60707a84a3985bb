// The text-line rule on arbitrary bytes: both splits agree, and the lines are exactly the text
// up to its first NUL with every CR LF, lone CR and lone LF read as one break.

#include "base/TextLineFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The text before the first NUL, each break written as LF and the last line closed by one.
std::string normalised(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string text;
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        if (bytes[pos] == '\r') {
            text += '\n';
            if (pos + 1 < bytes.size() && bytes[pos + 1] == '\n') {
                ++pos;
            }
        } else {
            text += bytes[pos];
        }
    }
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = qorvel::splitLines(bytes);
    const std::vector<std::string_view> views = qorvel::splitLineViews(bytes);
    if (lines.size() != views.size()) {
        std::abort();
    }
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != views[i] ||
            lines[i].find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            std::abort();
        }
        joined += lines[i];
        joined += '\n';
    }
    if (joined != normalised(bytes)) {
        std::abort();
    }
    return 0;
}
