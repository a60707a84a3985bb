/*
 * Reads and writes the ten-line settings file behind OptionStates, and computes the window-size
 * presets. The two pointer-array helpers fix one file order, so reading and writing agree on which
 * line holds which option. Reading parses all four leading lines before it changes any option. The
 * later lines are checked one by one and never raise an error.
 */
#include "app/SettingsFile.h"

#include "base/IntegerConversion.h"
#include "base/Messages.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace qorvel {
namespace {

constexpr std::size_t optionCount = 4;
constexpr std::size_t settingsLineCount = 10;
// Lines 5 to 8, counted from 0: the options a "1" turns on.
constexpr std::size_t firstLaterLine = optionCount;
constexpr std::size_t laterOptionCount = 4;

std::array<bool*, optionCount> optionsInFileOrder(OptionStates& states) {
    return {&states.noDeleteConfirm, &states.openAfterWrite, &states.cellEdit,
            &states.titleFromSelected};
}

std::array<bool*, laterOptionCount> laterOptionsInFileOrder(OptionStates& states) {
    return {&states.convertTitles, &states.gallery.followExifOrientation,
            &states.gallery.skipUnreadablePictures, &states.gallery.keepCurrentThumbnails};
}

} // namespace

OptionStates applySettingsFile(const std::string& path, OptionStates design) {
    const std::vector<std::string> lines = readLines(path);
    // All four numbers are parsed before any option is touched. A throw from the line check or
    // from strToInt therefore skips the return, and the caller receives no partly applied states.
    std::array<std::int32_t, optionCount> numbers{};
    for (std::size_t i = 0; i < optionCount; ++i) {
        if (i >= lines.size()) {
            // For example, a two-line file passes i = 0 and i = 1 and throws at i = 2 with
            // listIndexMessage(2).
            throw PlatformError(listIndexMessage(static_cast<std::int32_t>(lines.size())));
        }
        numbers[i] = strToInt(lines[i]);
    }
    // The pointers point into the by-value copy design, which is the value returned.
    const auto options = optionsInFileOrder(design);
    for (std::size_t i = 0; i < optionCount; ++i) {
        if (numbers[i] == 1) {
            *options[i] = false;
        }
    }
    const auto laterOptions = laterOptionsInFileOrder(design);
    for (std::size_t i = 0; i < laterOptionCount; ++i) {
        const std::size_t line = firstLaterLine + i;
        // The bounds test comes first, so a file of four to seven lines never indexes past its
        // end.
        if (line < lines.size() && parsePlatformInteger(lines[line]) == 1) {
            *laterOptions[i] = true;
        }
    }
    return design;
}

std::vector<std::string> settingsLines(const OptionStates& states) {
    // The order helpers take a non-const reference, so they run on a local copy of the const
    // argument.
    OptionStates copy = states;
    std::vector<std::string> lines;
    lines.reserve(settingsLineCount);
    for (const bool* option : optionsInFileOrder(copy)) {
        lines.emplace_back(*option ? "0" : "1");
    }
    for (const bool* option : laterOptionsInFileOrder(copy)) {
        lines.emplace_back(*option ? "1" : "0");
    }
    lines.resize(settingsLineCount, "0");
    return lines;
}

void writeSettingsFile(const std::string& path, const OptionStates& states) {
    writeLines(path, settingsLines(states));
}

SizePresetWidths sizePresetWidths(int tag, int windowOuterWidth) {
    switch (tag) {
    case 500:
        return {560, 0, 200};
    case 501:
        return {10, 300, 600};
    case 502:
        // For example, an outer width of 831 gives a browser width of 821.
        return {windowOuterWidth - 10, 0, std::nullopt};
    default:
        return {};
    }
}

int nextSizePreset(int current) {
    const int next = current + 1;
    // 502 wraps to 500. Any other value simply goes up by one: 499 gives 500 and 510 gives 511.
    return next == 503 ? 500 : next;
}

} // namespace qorvel
