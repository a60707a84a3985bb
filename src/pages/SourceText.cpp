#include "pages/SourceText.h"

#include "base/Messages.h"
#include "base/PlatformError.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace qorvel {
namespace {

// Bytes of one code unit: UTF-16 cannot be split into lines at the byte 0x0A, every other
// encoding here can, since none of them uses a byte below 0x21 inside a multi-byte character.
std::size_t unitWidth(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE ? 2 : 1;
}

char16_t unitAt(std::string_view bytes, std::size_t pos, TextEncoding encoding) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return static_cast<char16_t>(byte(pos) | byte(pos + 1) << 8);
    case TextEncoding::Utf16BE:
        return static_cast<char16_t>(byte(pos) << 8 | byte(pos + 1));
    default:
        return byte(pos);
    }
}

std::string_view ownByteOrderMark(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "\xEF\xBB\xBF";
    case TextEncoding::Utf16LE:
        return "\xFF\xFE";
    case TextEncoding::Utf16BE:
        return "\xFE\xFF";
    default:
        return {};
    }
}

// Lines of the text after the byte-order mark by the text-line rules, counted in code units: split
// at CR LF, lone CR and lone LF; the text ends at the first NUL; a final break adds no empty
// line. A lone byte at the end of UTF-16 text stays in the last line.
std::vector<std::pair<std::size_t, std::size_t>>
splitUnits(std::string_view bytes, std::size_t from, TextEncoding encoding) {
    const std::size_t width = unitWidth(encoding);
    std::size_t end = bytes.size();
    for (std::size_t pos = from; pos + width <= bytes.size(); pos += width) {
        if (unitAt(bytes, pos, encoding) == 0) {
            end = pos;
            break;
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t start = from;
    std::size_t pos = from;
    while (pos + width <= end) {
        const char16_t unit = unitAt(bytes, pos, encoding);
        pos += width;
        if (unit != u'\r' && unit != u'\n') {
            continue;
        }
        lines.push_back({start, pos - width - start});
        if (unit == u'\r' && pos + width <= end && unitAt(bytes, pos, encoding) == u'\n') {
            pos += width;
        }
        start = pos;
    }
    if (start < end) {
        lines.push_back({start, end - start});
    }
    return lines;
}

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

char32_t characterAt(std::u16string_view text, std::size_t pos) {
    const char16_t first = text[pos];
    const bool pair = first >= 0xD800 && first <= 0xDBFF && pos + 1 < text.size() &&
                      text[pos + 1] >= 0xDC00 && text[pos + 1] <= 0xDFFF;
    if (!pair) {
        return first;
    }
    return 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (text[pos + 1] - 0xDC00);
}

// A changed line in the file's encoding; a character it cannot hold raises the failure.
std::string encodeLine(std::u16string_view line, std::size_t lineNumber, TextEncoding encoding) {
    EncodedText encoded = encodeText(line, encoding);
    if (encoded.unrepresentableAt) {
        throw PlatformError(unrepresentableCharacterMessage(
            lineNumber, characterAt(line, *encoded.unrepresentableAt), encodingLabel(encoding)));
    }
    return std::move(encoded.bytes);
}

} // namespace

TextKind textKindOfPath(std::string_view path) {
    static constexpr std::array<std::string_view, 4> pageExtensions = {".htm", ".html", ".shtml",
                                                                       ".xhtml"};
    std::string tail(path.substr(path.size() - std::min<std::size_t>(path.size(), 6)));
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string_view extension : pageExtensions) {
        if (std::string_view(tail).ends_with(extension)) {
            return TextKind::Page;
        }
    }
    return TextKind::PlainText;
}

LoadedText::LoadedText() : encoding_(textEncodingOf(CodePage::host())) {}

LoadedText::LoadedText(std::string bytes, TextKind kind, const CodePage& host)
    : bytes_(std::move(bytes)) {
    const DetectedEncoding detected = detectEncoding(bytes_, kind, host);
    encoding_ = detected.encoding;
    bomLength_ = detected.bomLength;
    readLines();
}

LoadedText::LoadedText(std::string bytes, TextEncoding encoding)
    : bytes_(std::move(bytes)), encoding_(encoding) {
    const std::string_view mark = ownByteOrderMark(encoding);
    bomLength_ = !mark.empty() && std::string_view(bytes_).starts_with(mark) ? mark.size() : 0;
    readLines();
}

void LoadedText::readLines() {
    lines_ = splitUnits(bytes_, bomLength_, encoding_);
    shown_.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        shown_.push_back(decodeText(lineBytes(i), encoding_));
    }
}

std::string_view LoadedText::lineBytes(std::size_t line) const {
    return std::string_view(bytes_).substr(lines_[line].first, lines_[line].second);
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

std::string LoadedText::bytesToSave(std::u16string_view boxText) const {
    const std::string lineBreak = encodeText(u"\r\n", encoding_).bytes;
    std::string bytes(bytes_.substr(0, bomLength_));
    const auto appendKept = [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            bytes += lineBytes(i);
            bytes += lineBreak;
        }
    };
    if (boxText == shownText()) {
        appendKept(0, lines_.size());
        return bytes;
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
    appendKept(0, head);
    for (std::size_t i = head; i < boxLines.size() - tail; ++i) {
        bytes += encodeLine(boxLines[i], i + 1, encoding_);
        bytes += lineBreak;
    }
    appendKept(lines_.size() - tail, lines_.size());
    return bytes;
}

} // namespace qorvel
