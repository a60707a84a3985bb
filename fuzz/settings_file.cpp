// The settings file: any bytes either raise the platform's error or turn off exactly the options
// whose line (1 to 4) reads the integer 1 and turn on exactly the later options (the title
// conversion, then the gallery options) whose line (5 to 8) reads the integer 1; a failure never
// changes an option.

#include "MemoryFile.h"
#include "app/SettingsFile.h"
#include "base/IntegerConversion.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using qorvel::OptionStates;

// What the file's lines make of the design states; nothing when they raise an error.
std::optional<OptionStates> referenceStates(const std::vector<std::string>& lines,
                                            OptionStates design) {
    bool* options[] = {&design.noDeleteConfirm, &design.openAfterWrite, &design.cellEdit,
                       &design.titleFromSelected};
    bool off[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        if (i >= lines.size()) {
            return std::nullopt;
        }
        const std::optional<std::int32_t> number = qorvel::parsePlatformInteger(lines[i]);
        if (!number) {
            return std::nullopt;
        }
        off[i] = *number == 1;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (off[i]) {
            *options[i] = false;
        }
    }
    bool* laterOptions[] = {&design.convertTitles, &design.gallery.followExifOrientation,
                            &design.gallery.skipUnreadablePictures,
                            &design.gallery.keepCurrentThumbnails};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t line = 4 + i;
        if (line < lines.size() && qorvel::parsePlatformInteger(lines[line]) == 1) {
            *laterOptions[i] = true;
        }
    }
    return design;
}

void check(const std::string& path, const std::vector<std::string>& lines, OptionStates design) {
    std::optional<OptionStates> applied;
    try {
        applied = qorvel::applySettingsFile(path, design);
    } catch (const qorvel::PlatformError&) {
    }
    if (applied != referenceStates(lines, design)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = qorvel::fuzzing::memoryFile().holding(data, size);
    const std::vector<std::string> lines =
        qorvel::splitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    check(path, lines, OptionStates{});
    check(path, lines, OptionStates{false, true, false, true});
    return 0;
}
