/*
 * Converts between the host's code page and UTF-16 through ICU, and walks code-page bytes one
 * whole character at a time. Only Shift-JIS has double-byte characters here; UTF-8 is stepped byte
 * by byte except when finding the last character. Each conversion opens its own ICU converter and
 * closes it on return, so nothing is shared between calls. Failures to open or convert throw
 * std::runtime_error.
 */
#include "base/CodePage.h"

#include <memory>
#include <stdexcept>
#include <unicode/ucnv.h>

namespace qorvel {
namespace {

// Lets unique_ptr close the ICU converter on every exit path, including a throw from a later
// conversion step.
struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Throws when ICU has no converter for the name, so callers never get a null converter.
Converter openConverter(const CodePage& codePage) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(codePage.icuName(), &status));
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("ICU converter unavailable: ") + u_errorName(status));
    }
    return converter;
}

} // namespace

// Built once, on the first call, and shared by every caller afterwards.
const CodePage& CodePage::host() {
#ifdef _WIN32
    static const CodePage hostCodePage(Encoding::ShiftJis);
#else
    static const CodePage hostCodePage(Encoding::Utf8);
#endif
    return hostCodePage;
}

const char* CodePage::icuName() const {
    return encoding_ == Encoding::ShiftJis ? "windows-932" : "UTF-8";
}

bool CodePage::isLeadByte(unsigned char byte) const {
    if (encoding_ == Encoding::Utf8) {
        return false;
    }
    // These are the Shift-JIS lead-byte ranges; any other byte, ASCII and half-width katakana
    // included, is a one-byte character.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::size_t CodePage::charLength(std::string_view text, std::size_t pos) const {
    // A lead byte in the last position has no trail byte, so it counts as 1 and the result never
    // runs past the end of text.
    if (pos + 1 < text.size() && isLeadByte(static_cast<unsigned char>(text[pos]))) {
        return 2;
    }
    return 1;
}

std::size_t CodePage::lastCharStart(std::string_view text) const {
    if (text.empty()) {
        return 0;
    }
    if (encoding_ == Encoding::Utf8) {
        // For example, "a\xC3\xA9" steps back from 2 to 1 and returns 1; a text made only of
        // continuation bytes stops at 0.
        std::size_t pos = text.size() - 1;
        // Step back over continuation bytes to the start of the sequence.
        while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) {
            --pos;
        }
        return pos;
    }
    // Shift-JIS trail bytes fall inside the lead-byte and ASCII ranges, so the start cannot be
    // found backwards; the walk goes forward from 0. For "\x81\x81", pos goes 0 then 2, so the
    // result is 0.
    std::size_t last = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos)) {
        last = pos;
    }
    return last;
}

std::u16string CodePage::toUtf16(std::string_view bytes) const {
    if (bytes.empty()) {
        return {};
    }
    Converter converter = openConverter(*this);
    // Twice the byte count plus one leaves room for every unit ICU writes and its terminating NUL;
    // the string is cut to the real length afterwards.
    std::u16string result(bytes.size() * 2 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_toUChars(converter.get(), result.data(), static_cast<int32_t>(result.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("code page conversion failed: ") +
                                 u_errorName(status));
    }
    result.resize(static_cast<std::size_t>(length));
    return result;
}

std::string CodePage::fromUtf16(std::u16string_view text) const {
    if (text.empty()) {
        return {};
    }
    Converter converter = openConverter(*this);
    // Four bytes per UTF-16 unit plus one for the terminator is the capacity given to ICU before
    // trimming.
    std::string result(text.size() * 4 + 1, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_fromUChars(converter.get(), result.data(), static_cast<int32_t>(result.size()),
                        text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("code page conversion failed: ") +
                                 u_errorName(status));
    }
    result.resize(static_cast<std::size_t>(length));
    return result;
}

std::string CodePage::fromUtf8(std::string_view utf8) const {
    if (encoding_ == Encoding::Utf8) {
        return std::string(utf8);
    }
    // Shift-JIS bytes are reached through UTF-16, since ICU converts only to and from UTF-16.
    return fromUtf16(CodePage(Encoding::Utf8).toUtf16(utf8));
}

// Stepping by whole characters keeps a Shift-JIS trail byte that equals a separator, such as 0x5C
// for a backslash, from counting; only one-byte characters are compared, and the last match wins.
std::size_t findLastSeparator(const CodePage& codePage, std::string_view text,
                              std::string_view separators) {
    std::size_t found = std::string_view::npos;
    for (std::size_t pos = 0; pos < text.size(); pos += codePage.charLength(text, pos)) {
        if (codePage.charLength(text, pos) == 1 &&
            separators.find(text[pos]) != std::string_view::npos) {
            found = pos;
        }
    }
    return found;
}

} // namespace qorvel
