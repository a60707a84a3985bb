#include "pages/SourceText.h"

#include "base/TextLineFile.h"

#include <algorithm>

namespace qorvel {
namespace {

// Lines of a box's text, the inverse of joining lines with LF: no text gives no lines, and
// every LF ends a line, so a final LF leaves an empty last line.
std::vector<std::u16string> splitBoxLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    if (text.empty()) {
        return lines;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(u'\n', start);
        lines.emplace_back(
            text.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

} // namespace

LoadedText::LoadedText(std::string_view bytes, const CodePage& codePage)
    : lines_(splitLines(bytes)) {
    shown_.reserve(lines_.size());
    for (const std::string& line : lines_) {
        shown_.push_back(codePage.toUtf16(line));
    }
}

std::u16string LoadedText::shownText() const {
    std::u16string text;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        if (i > 0) {
            text += u'\n';
        }
        text += shown_[i];
    }
    return text;
}

std::vector<std::string> LoadedText::linesToSave(std::u16string_view boxText,
                                                 const CodePage& codePage) const {
    if (boxText == shownText()) {
        return lines_;
    }
    const std::vector<std::u16string> boxLines = splitBoxLines(boxText);
    const std::size_t common = std::min(boxLines.size(), shown_.size());
    std::size_t head = 0;
    while (head < common && boxLines[head] == shown_[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < common - head &&
           boxLines[boxLines.size() - 1 - tail] == shown_[shown_.size() - 1 - tail]) {
        ++tail;
    }
    std::vector<std::string> result(lines_.begin(), lines_.begin() + static_cast<long>(head));
    for (std::size_t i = head; i < boxLines.size() - tail; ++i) {
        result.push_back(codePage.fromUtf16(boxLines[i]));
    }
    result.insert(result.end(), lines_.end() - static_cast<long>(tail), lines_.end());
    return result;
}

} // namespace qorvel
