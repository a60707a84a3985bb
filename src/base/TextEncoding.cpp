// Conversion between the encodings a Japanese text file may be in and UTF-16, with ICU.
#include "base/TextEncoding.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

namespace qorvel {
namespace {

constexpr std::array<TextEncoding, 6> allEncodings{
    TextEncoding::Utf8,     TextEncoding::Utf16LE, TextEncoding::Utf16BE,
    TextEncoding::ShiftJis, TextEncoding::EucJp,   TextEncoding::Iso2022Jp,
};

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterHandle = std::unique_ptr<UConverter, ConverterCloser>;

enum class Direction { Decode, Encode };

// ICU's converters. Windows code page 932 and ICU's EUC-JP carry the NEC and IBM extensions
// (①, Ⅱ, ㈱, 髙). ISO-2022-JP is written with its plain sets, and read with every set ICU's
// Japanese variant knows (half-width katakana, JIS X 0212), as pages in the wild use them.
const char* icuName(TextEncoding encoding, Direction direction) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf16LE:
        return "UTF-16LE";
    case TextEncoding::Utf16BE:
        return "UTF-16BE";
    case TextEncoding::ShiftJis:
        return "windows-932";
    case TextEncoding::EucJp:
        return "EUC-JP";
    case TextEncoding::Iso2022Jp:
        return direction == Direction::Decode ? "ISO_2022,locale=ja,version=4" : "ISO-2022-JP";
    }
    return "UTF-8";
}

ConverterHandle openConverter(TextEncoding encoding, Direction direction) {
    UErrorCode status = U_ZERO_ERROR;
    ConverterHandle converter(ucnv_open(icuName(encoding, direction), &status));
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("ICU converter unavailable: ") + u_errorName(status));
    }
    return converter;
}

// One converter per encoding and direction for each thread, reset before each use: opening one
// costs more than converting a title.
UConverter* converterFor(TextEncoding encoding, Direction direction) {
    thread_local std::array<ConverterHandle, allEncodings.size() * 2> converters;
    ConverterHandle& slot =
        converters[static_cast<std::size_t>(encoding) * 2 + (direction == Direction::Encode)];
    if (!slot) {
        slot = openConverter(encoding, direction);
    }
    ucnv_reset(slot.get());
    return slot.get();
}

// Every byte sequence that does not decode becomes U+FFFD (ICU's own substitute is U+001A for a
// single byte in some code pages).
void substituteReplacementCharacter(const void*, UConverterToUnicodeArgs* args, const char*,
                                    int32_t, UConverterCallbackReason reason, UErrorCode* status) {
    if (reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR) {
        static constexpr UChar replacement = 0xFFFD;
        *status = U_ZERO_ERROR;
        ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
    }
}

void setReplacementCallback(UConverter* converter) {
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, substituteReplacementCharacter, nullptr, nullptr, nullptr,
                        &status);
}

// The decoded text; with stopAtFault, nothing once a byte sequence does not decode.
std::optional<std::u16string> decode(std::string_view bytes, TextEncoding encoding,
                                     bool stopAtFault) {
    UConverter* converter = converterFor(encoding, Direction::Decode);
    UErrorCode status = U_ZERO_ERROR;
    if (stopAtFault) {
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    } else {
        setReplacementCallback(converter);
    }
    // Every encoding here yields at most one UTF-16 unit per byte; the rest is a margin.
    std::u16string text(bytes.size() + 16, u'\0');
    UChar* target = text.data();
    const char* source = bytes.data();
    ucnv_toUnicode(converter, &target, text.data() + text.size(), &source,
                   bytes.data() + bytes.size(), nullptr, true, &status);
    if (U_FAILURE(status)) {
        if (stopAtFault) {
            return std::nullopt;
        }
        throw std::runtime_error(std::string("text conversion failed: ") + u_errorName(status));
    }
    text.resize(static_cast<std::size_t>(target - text.data()));
    return text;
}

} // namespace

std::span<const TextEncoding> knownTextEncodings() {
    return allEncodings;
}

std::string_view encodingLabel(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf16LE:
        return "UTF-16LE";
    case TextEncoding::Utf16BE:
        return "UTF-16BE";
    case TextEncoding::ShiftJis:
        return "Shift_JIS";
    case TextEncoding::EucJp:
        return "EUC-JP";
    case TextEncoding::Iso2022Jp:
        return "ISO-2022-JP";
    }
    return "UTF-8";
}

std::u16string decodeText(std::string_view bytes, TextEncoding encoding) {
    return *decode(bytes, encoding, false);
}

bool decodesCleanly(std::string_view bytes, TextEncoding encoding) {
    return decode(bytes, encoding, true).has_value();
}

EncodedText encodeText(std::u16string_view text, TextEncoding encoding) {
    UConverter* converter = converterFor(encoding, Direction::Encode);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    EncodedText encoded;
    // Room for the longest character of every encoding here, with ISO-2022-JP's escapes.
    encoded.bytes.resize(text.size() * 8 + 8);
    char* target = encoded.bytes.data();
    const UChar* source = text.data();
    ucnv_fromUnicode(converter, &target, encoded.bytes.data() + encoded.bytes.size(), &source,
                     text.data() + text.size(), nullptr, true, &status);
    if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND) {
        UChar invalid[8];
        int8_t invalidLength = static_cast<int8_t>(std::size(invalid));
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidUChars(converter, invalid, &invalidLength, &ignored);
        encoded.bytes.clear();
        encoded.unrepresentableAt = static_cast<std::size_t>(source - text.data()) -
                                    static_cast<std::size_t>(invalidLength);
        return encoded;
    }
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("text conversion failed: ") + u_errorName(status));
    }
    encoded.bytes.resize(static_cast<std::size_t>(target - encoded.bytes.data()));
    return encoded;
}

struct TextDecoder::Converter {
    explicit Converter(TextEncoding encoding) : handle(openConverter(encoding, Direction::Decode)) {
        setReplacementCallback(handle.get());
    }
    ConverterHandle handle;
};

TextDecoder::TextDecoder(TextEncoding encoding)
    : converter_(std::make_unique<Converter>(encoding)) {}

TextDecoder::~TextDecoder() = default;

void TextDecoder::decode(std::string_view bytes, bool last, std::u16string& text) {
    const std::size_t start = text.size();
    // One UTF-16 unit per byte at most, and room for what the last block left undecided.
    text.resize(start + bytes.size() + 16);
    UChar* target = text.data() + start;
    const char* source = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(converter_->handle.get(), &target, text.data() + text.size(), &source,
                   bytes.data() + bytes.size(), nullptr, last, &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("text conversion failed: ") + u_errorName(status));
    }
    text.resize(static_cast<std::size_t>(target - text.data()));
}

void TextDecoder::reset() {
    ucnv_resetToUnicode(converter_->handle.get());
}

namespace {

// UTF-16 into UTF-8 by hand: a title pass converts a title per page, and this is most of a
// converter's cost for a few characters. Nothing for a lone surrogate.
std::optional<std::string> utf8Of(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c > 0xDBFF || i + 1 >= text.size() || text[i + 1] < 0xDC00 ||
                text[i + 1] > 0xDFFF) {
                return std::nullopt;
            }
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

} // namespace

std::optional<std::string> encodeForCodePage(std::u16string_view text, const CodePage& codePage) {
    if (codePage.encoding() == Encoding::Utf8) {
        return utf8Of(text);
    }
    UConverter* converter = converterFor(textEncodingOf(codePage), Direction::Encode);
    ucnv_setFallback(converter, true);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::string bytes(text.size() * 4 + 8, '\0');
    char* target = bytes.data();
    const UChar* source = text.data();
    ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &source,
                     text.data() + text.size(), nullptr, true, &status);
    ucnv_setFallback(converter, false);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(target - bytes.data()));
    return bytes;
}

std::u16string decodeForDisplay(std::string_view bytes, const CodePage& host) {
    const TextEncoding hostEncoding = textEncodingOf(host);
    if (auto clean = decode(bytes, hostEncoding, true)) {
        return std::move(*clean);
    }
    const TextEncoding detected = detectEncoding(bytes, TextKind::PlainText, host).encoding;
    if (detected != hostEncoding) {
        if (auto clean = decode(bytes, detected, true)) {
            return std::move(*clean);
        }
    }
    return decodeText(bytes, hostEncoding);
}

} // namespace qorvel
