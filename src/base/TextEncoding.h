#pragma once
// Which encoding a Japanese text file is in, and conversion between it and UTF-16 (ICU).
#include "base/CodePage.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qorvel {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, ShiftJis, EucJp, Iso2022Jp };

// Every encoding the program reads and writes, in the order a list offers them.
std::span<const TextEncoding> knownTextEncodings();
// The name shown to the user: "UTF-8", "UTF-16LE", "UTF-16BE", "Shift_JIS", "EUC-JP",
// "ISO-2022-JP".
std::string_view encodingLabel(TextEncoding encoding);

struct DetectedEncoding {
    TextEncoding encoding = TextEncoding::Utf8;
    // Bytes of the byte-order mark the text starts with; 0 when it has none.
    std::size_t bomLength = 0;
    bool operator==(const DetectedEncoding&) const = default;
};

// A page also honours a charset declared in its first 1024 bytes; plain text does not.
enum class TextKind { PlainText, Page };

// BOM, then (pages) a declared charset the program knows, then the bytes themselves, then the
// host's code page. Text without a byte of 0x80 or above and without an ISO-2022-JP escape reads
// the same in every candidate, so it is the host's code page too. A character cut off at the end
// of the bytes does not count against an encoding, so the start of a file can be judged alone.
DetectedEncoding detectEncoding(std::string_view bytes, TextKind kind, const CodePage& host);
// The same steps without the last: nothing when the bytes do not tell.
std::optional<DetectedEncoding> findEncoding(std::string_view bytes, TextKind kind);

// The encoding a charset name stands for ("Shift_JIS", "x-sjis", "EUC-JP", "utf8", ...; case and
// surrounding blanks ignored), or nothing for a name the program does not read.
std::optional<TextEncoding> encodingOfCharsetName(std::string_view name);

// The text encoding that matches a code page.
TextEncoding textEncodingOf(const CodePage& codePage);

// The bytes (without BOM) decoded; bytes that do not decode become U+FFFD.
std::u16string decodeText(std::string_view bytes, TextEncoding encoding);
// True when every byte decodes without a substitution.
bool decodesCleanly(std::string_view bytes, TextEncoding encoding);

// Decodes a text that arrives in blocks, keeping what lies between them: ISO-2022-JP's current
// character set and a character split at a block's end. Bytes that do not decode become U+FFFD.
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    // Appends the next block's decoding to text; last also ends a character left incomplete.
    void decode(std::string_view bytes, bool last, std::u16string& text);
    // Back to the start of a text.
    void reset();

private:
    struct Converter;
    std::unique_ptr<Converter> converter_;
};

// The text encoded (no BOM added). When a character cannot be represented in the encoding,
// bytes is empty and unrepresentableAt is the UTF-16 index of the first such character.
struct EncodedText {
    std::string bytes;
    std::optional<std::size_t> unrepresentableAt;
};
EncodedText encodeText(std::u16string_view text, TextEncoding encoding);

// The text in a code page, taking ICU's near equivalents where the code page lacks a character
// (U+301C WAVE DASH as the full-width tilde of code page 932); nothing when a character has none.
std::optional<std::string> encodeForCodePage(std::u16string_view text, const CodePage& codePage);

// A cell's bytes for display: the host code page's decoding when the bytes are valid in it;
// else Shift_JIS or EUC-JP when the detector picks one that decodes them cleanly; else the host
// decoding with replacement characters. (Any other encoding the detector picks and that decodes
// the bytes cleanly, UTF-8 on a Shift_JIS host, is shown the same way.)
std::u16string decodeForDisplay(std::string_view bytes, const CodePage& host);

} // namespace qorvel
