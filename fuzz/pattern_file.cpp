// The pattern file: every line parsed, at most the table's size, each line's fields as its
// space-separated words before the first ";"; and the open dialog's filter of every pattern in
// both code pages holds only what Qt's name-filter pattern carries.

#include "MemoryFile.h"
#include "app/ExtensionPatterns.h"
#include "base/TextLineFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using qorvel::ExtensionPattern;

// The line's words before its first ";" split at each space; none at all without a ";".
ExtensionPattern referencePattern(const std::string& line) {
    const std::size_t semicolon = line.find(';');
    if (semicolon == std::string::npos) {
        return {};
    }
    std::string fields[3];
    std::size_t k = 0;
    for (std::size_t pos = 0; pos < semicolon && k < 3; ++pos) {
        if (line[pos] == ' ') {
            ++k;
        } else {
            fields[k] += line[pos];
        }
    }
    return {fields[0], fields[1], fields[2]};
}

// "*" followed by bytes a Qt name-filter pattern carries, "?" standing for the others.
bool isDialogPattern(std::string_view pattern) {
    constexpr std::string_view carried = "_.,*?+#-[]@{}/!<>$%&=^~:|";
    return !pattern.empty() && pattern[0] == '*' &&
           std::all_of(pattern.begin(), pattern.end(), [&](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      carried.find(c) != std::string_view::npos;
           });
}

void checkFilter(const ExtensionPattern& pattern, const qorvel::CodePage& codePage) {
    const std::string filter = qorvel::openDialogFilter(pattern, codePage);
    const std::string description = pattern.name.empty() ? "(" : pattern.name + " (";
    if (filter.compare(0, description.size(), description) != 0 || filter.back() != ')') {
        std::abort();
    }
    const std::string_view group =
        std::string_view(filter).substr(description.size(), filter.size() - description.size() - 1);
    const std::size_t space = group.find(' ');
    if (space == std::string_view::npos || !isDialogPattern(group.substr(0, space)) ||
        !isDialogPattern(group.substr(space + 1))) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = qorvel::fuzzing::memoryFile().holding(data, size);
    const std::vector<ExtensionPattern> patterns = qorvel::readPatternFile(path);
    const std::vector<std::string> lines =
        qorvel::splitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::size_t expected =
        std::min(lines.size(), static_cast<std::size_t>(qorvel::maxExtensionPatterns));
    if (patterns.size() != expected) {
        std::abort();
    }
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (patterns[i] != referencePattern(lines[i])) {
            std::abort();
        }
        checkFilter(patterns[i], qorvel::CodePage(qorvel::Encoding::ShiftJis));
        checkFilter(patterns[i], qorvel::CodePage(qorvel::Encoding::Utf8));
    }
    return 0;
}
