// The encoding detector and the converters on any bytes: the detector agrees with itself,
// decoding in blocks gives what decoding at once gives, and the converting title read gives what
// the title rule gives on the whole text decoded.
//
// The first byte chooses the kind of text (bit 0: a page) and the host's code page (bit 1:
// Shift_JIS); the second, where the blocks split; the text is the input after both.

#include "MemoryFile.h"
#include "base/TextEncoding.h"
#include "lists/PageTitle.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using qorvel::TextEncoding;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkDetection(std::string_view bytes, qorvel::TextKind kind, const qorvel::CodePage& host) {
    const qorvel::DetectedEncoding detected = qorvel::detectEncoding(bytes, kind, host);
    const auto found = qorvel::findEncoding(bytes, kind);
    require(detected == found.value_or(qorvel::DetectedEncoding{qorvel::textEncodingOf(host), 0}));
    switch (detected.bomLength) {
    case 0:
        break;
    case 2:
        require(bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"));
        break;
    case 3:
        require(bytes.starts_with("\xEF\xBB\xBF") && detected.encoding == TextEncoding::Utf8);
        break;
    default:
        std::abort();
    }
}

void checkConversions(std::string_view bytes, std::size_t split) {
    for (const TextEncoding encoding : qorvel::knownTextEncodings()) {
        const std::u16string text = qorvel::decodeText(bytes, encoding);
        qorvel::TextDecoder decoder(encoding);
        std::u16string inBlocks;
        decoder.decode(bytes.substr(0, split), false, inBlocks);
        decoder.decode(bytes.substr(split), true, inBlocks);
        require(inBlocks == text);
        const bool clean = qorvel::decodesCleanly(bytes, encoding);
        require(clean || text.find(u'\xFFFD') != std::u16string::npos);
        const qorvel::EncodedText encoded = qorvel::encodeText(text, encoding);
        if (encoded.unrepresentableAt) {
            require(encoded.bytes.empty() && *encoded.unrepresentableAt < text.size());
        } else if (clean && encoding == TextEncoding::Utf8) {
            require(encoded.bytes == bytes);
        }
    }
}

// The title rule on the decoded text, read literally: to its first U+0000, the first keyword, the
// character after it skipped, then its line scanned.
std::u16string referenceTitle(std::u16string text) {
    text = text.substr(0, text.find(u'\0'));
    std::u16string upper = text;
    for (char16_t& c : upper) {
        c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
    }
    const std::size_t keyword = upper.find(u"TITLE");
    if (keyword == std::u16string::npos || keyword + 5 >= text.size() ||
        text[keyword + 5] == u'<' || text[keyword + 5] == u'\r' || text[keyword + 5] == u'\n') {
        return {};
    }
    std::size_t start = keyword + 6;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] == u'>') {
            start = i + 1;
        } else if (text[i] == u'<') {
            return text.substr(start, i - start);
        } else if (text[i] == u'\r' || text[i] == u'\n') {
            return {};
        }
    }
    return {};
}

// The title pass judges a page by its first 32 non-ASCII characters within 8 KB.
void checkDecodedTitle(std::string_view bytes, const qorvel::CodePage& host) {
    const qorvel::DetectedEncoding detected =
        qorvel::findEncoding(bytes.substr(0, 8192), qorvel::TextKind::Page, 32)
            .value_or(qorvel::DetectedEncoding{qorvel::textEncodingOf(host), 0});
    const std::u16string expected =
        referenceTitle(qorvel::decodeText(bytes.substr(detected.bomLength), detected.encoding));
    const std::string& path = qorvel::fuzzing::memoryFile().holding(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    static qorvel::TitleReadBuffer buffer;
    require(qorvel::GetDecodedHtmlTitle(path, host, buffer) == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const qorvel::TextKind kind =
        (data[0] & 1) != 0 ? qorvel::TextKind::Page : qorvel::TextKind::PlainText;
    static const qorvel::CodePage shiftJis(qorvel::Encoding::ShiftJis);
    static const qorvel::CodePage utf8(qorvel::Encoding::Utf8);
    const qorvel::CodePage& host = (data[0] & 2) != 0 ? shiftJis : utf8;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t split = bytes.empty() ? 0 : data[1] % (bytes.size() + 1);
    checkDetection(bytes, kind, host);
    checkConversions(bytes, split);
    checkDecodedTitle(bytes, host);
    const std::u16string shown = qorvel::decodeForDisplay(bytes, host);
    if (qorvel::decodesCleanly(bytes, qorvel::textEncodingOf(host))) {
        require(shown == qorvel::decodeText(bytes, qorvel::textEncodingOf(host)));
    }
    return 0;
}
