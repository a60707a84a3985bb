// The rules that tell which encoding a text is in: byte-order mark, a page's declared charset,
// then the bytes themselves. Written by hand because they are a few fast passes over the bytes,
// which every page of a title pass goes through.
#include "base/TextEncoding.h"

#include <cstdint>

namespace qorvel {
namespace {

// Only this many leading bytes are searched for a meta charset, so a declaration further down is
// not seen.
constexpr std::size_t declarationWindow = 1024;
// The largest size_t: marks a reading that never failed and compares above every real position.
constexpr std::size_t notFailed = static_cast<std::size_t>(-1);

unsigned char byteAt(std::string_view bytes, std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Position of lowerNeedle in text with ASCII letters folded, or npos.
std::size_t findFolded(std::string_view text, std::string_view lowerNeedle, std::size_t from) {
    // Only text is folded, so the needle must already be lower case; the first match at or after
    // from is returned.
    if (lowerNeedle.size() > text.size()) {
        return std::string_view::npos;
    }
    for (std::size_t i = from; i + lowerNeedle.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < lowerNeedle.size() && lowerAscii(text[i + k]) == lowerNeedle[k]) {
            ++k;
        }
        if (k == lowerNeedle.size()) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::optional<DetectedEncoding> byteOrderMark(std::string_view bytes) {
    // The second field is the mark's length, so the caller can skip the mark before decoding.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return DetectedEncoding{TextEncoding::Utf8, 3};
    }
    if (bytes.starts_with("\xFF\xFE")) {
        return DetectedEncoding{TextEncoding::Utf16LE, 2};
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return DetectedEncoding{TextEncoding::Utf16BE, 2};
    }
    return std::nullopt;
}

// The value after "charset" and "=" at pos (quoted or bare), as far as the tag allows.
std::string_view charsetValue(std::string_view tag, std::size_t pos) {
    // pos is just past the word "charset". For ` = "utf-8"` the spaces and '=' are skipped and
    // utf-8 is returned; without '=' the result is empty, which names no charset.
    while (pos < tag.size() && isHtmlSpace(tag[pos])) {
        ++pos;
    }
    if (pos >= tag.size() || tag[pos] != '=') {
        return {};
    }
    ++pos;
    while (pos < tag.size() && isHtmlSpace(tag[pos])) {
        ++pos;
    }
    std::size_t end = pos;
    if (pos < tag.size() && (tag[pos] == '"' || tag[pos] == '\'')) {
        const char quote = tag[pos++];
        end = tag.find(quote, pos);
        // A missing closing quote takes the rest of the tag as the value.
        return tag.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    }
    // A bare value ends at a space, ';', a quote or '/'; in content="text/html; charset=shift_jis"
    // it stops at the closing quote and yields shift_jis.
    while (end < tag.size() && !isHtmlSpace(tag[end]) && tag[end] != ';' && tag[end] != '"' &&
           tag[end] != '\'' && tag[end] != '/') {
        ++end;
    }
    return tag.substr(pos, end - pos);
}

// A known charset named by a meta tag's own attribute or by the charset parameter of its content
// attribute. The first known one wins; unknown names are passed over, as browsers do.
std::optional<TextEncoding> charsetOfMetaTag(std::string_view tag) {
    // Every occurrence of the word is tried, including ones inside other attribute values; pos + 7
    // skips the seven letters of "charset".
    for (std::size_t pos = findFolded(tag, "charset", 0); pos != std::string_view::npos;
         pos = findFolded(tag, "charset", pos + 1)) {
        if (const auto encoding = encodingOfCharsetName(charsetValue(tag, pos + 7))) {
            return encoding;
        }
    }
    return std::nullopt;
}

// The charset declared by the meta tags among the first bytes of a page; comments are skipped.
std::optional<TextEncoding> declaredCharset(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, declarationWindow);
    std::size_t pos = 0;
    while ((pos = head.find('<', pos)) != std::string_view::npos) {
        // A comment is skipped whole; one still open at the end of the window ends the search with
        // no charset.
        if (head.substr(pos).starts_with("<!--")) {
            const std::size_t end = head.find("-->", pos + 4);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            pos = end + 3;
            continue;
        }
        ++pos;
        // After '<', the next four bytes must spell "meta" in any case and be followed by a space
        // or '/', so "<metadata" is passed over; the bounds test keeps head[pos + 4] inside the
        // window.
        if (findFolded(head.substr(pos, 4), "meta", 0) != 0 || pos + 4 >= head.size() ||
            !(isHtmlSpace(head[pos + 4]) || head[pos + 4] == '/')) {
            continue;
        }
        const std::size_t end = head.find('>', pos);
        // The tag runs from after "meta" to the next '>', or to the end of the window when the tag
        // is cut off there; a cut tag is still searched.
        const std::string_view tag = head.substr(
            pos + 4, end == std::string_view::npos ? std::string_view::npos : end - pos - 4);
        if (const auto encoding = charsetOfMetaTag(tag)) {
            return encoding;
        }
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        // The search goes on from the '>' of the tag just read.
        pos = end;
    }
    return std::nullopt;
}

// Where valid UTF-8 stops being valid, or notFailed; a sequence cut by the end is not a fault.
std::size_t utf8FailurePosition(std::string_view bytes) {
    // Applies the UTF-8 rules: C0, C1, F5 to FF and stray continuation bytes fail at once; the
    // narrowed second-byte ranges reject overlong forms after E0 and F0, surrogates after ED, and
    // code points above U+10FFFF after F4. For example, E0 80 80 fails at the E0.
    std::size_t i = 0;
    const std::size_t size = bytes.size();
    while (i < size) {
        const unsigned char b = byteAt(bytes, i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        for (std::size_t k = 1; k < length; ++k) {
            // A sequence cut by the end of the bytes counts as valid, so text that stops
            // mid-character is still UTF-8.
            if (i + k >= size) {
                return notFailed;
            }
            const unsigned char c = byteAt(bytes, i + k);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) {
                return i;
            }
        }
        i += length;
    }
    return notFailed;
}

struct AsciiScan {
    bool hasHighByte = false;
    bool escapeBeforeHighByte = false;
};

bool startsIso2022JpEscape(std::string_view bytes, std::size_t i) {
    // i is below the size, so i + 1 is at most the size and substr does not throw; fewer than
    // three bytes may remain.
    const std::string_view rest = bytes.substr(i + 1, 3);
    return rest.starts_with("$B") || rest.starts_with("$@") || rest.starts_with("(J") ||
           rest.starts_with("(I") || rest.starts_with("$(D");
}

// Stops at the first byte at or above 0x80, since ISO-2022-JP is a 7-bit encoding; an escape only
// counts when it comes before any such byte.
AsciiScan scanForEscapes(std::string_view bytes) {
    AsciiScan scan;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = byteAt(bytes, i);
        if (b >= 0x80) {
            scan.hasHighByte = true;
            return scan;
        }
        if (b == 0x1B && !scan.escapeBeforeHighByte && startsIso2022JpEscape(bytes, i)) {
            scan.escapeBeforeHighByte = true;
        }
    }
    return scan;
}

// What a double-byte character of JIS X 0208 (row and cell from 1 to 94) says of a reading:
// punctuation, kana and the first-level kanji are what Japanese text is made of; the rows that
// hold nothing or only vendor and user extensions are rare.
enum class Weight { Common, Neutral, Rare };

// Rows not named here, such as the second-level kanji rows from 48 to 84, are Neutral and change
// no score.
Weight weightOfRow(int row) {
    if (row == 1 || row == 4 || row == 5 || (row >= 16 && row <= 47)) {
        return Weight::Common;
    }
    if ((row >= 9 && row <= 15) || row >= 85) {
        return Weight::Rare;
    }
    return Weight::Neutral;
}

// Which kind of character a reading met first; a Neutral or Rare one leaves it at None.
enum class FirstSign { None, HalfWidthKana, Common };

// One reading of the bytes as a double-byte Japanese encoding.
struct Reading {
    // Position of the first byte this reading could not decode, or notFailed.
    std::size_t failedAt = notFailed;
    FirstSign first = FirstSign::None;
    long common = 0;
    long rare = 0;
    long halfWidthKana = 0;

    void count(Weight weight) {
        if (weight == Weight::Common) {
            ++common;
            if (first == FirstSign::None) {
                first = FirstSign::Common;
            }
        } else if (weight == Weight::Rare) {
            ++rare;
        }
    }
    void countHalfWidthKana() {
        ++halfWidthKana;
        if (first == FirstSign::None) {
            first = FirstSign::HalfWidthKana;
        }
    }
    bool valid() const { return failedAt == notFailed; }
    // For example, 10 common, 1 rare and 2 half-width katakana characters score 7.
    long score() const { return common - rare - halfWidthKana; }
};

Reading readAsShiftJis(std::string_view bytes) {
    Reading reading;
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char b = byteAt(bytes, i);
        if (b < 0x80) {
            ++i;
        } else if (b >= 0xA1 && b <= 0xDF) {
            reading.countHalfWidthKana();
            ++i;
        } else if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
            // A lead byte at the very end is left unread without failing, like a UTF-8 sequence
            // cut by the end.
            if (i + 1 >= size) {
                break;
            }
            const unsigned char t = byteAt(bytes, i + 1);
            if (t < 0x40 || t == 0x7F || t > 0xFC) {
                reading.failedAt = i;
                return reading;
            }
            // Each lead byte covers two rows: 0x81 to 0x9F start at row 1 and 0xE0 to 0xFC
            // continue from row 63; a trail byte of 0x9F or above selects the even row. For 0x82
            // 0xA0, lead is 1 and the row is 4, hiragana, which counts as Common.
            const int lead = b <= 0x9F ? b - 0x81 : b - 0xC1;
            reading.count(weightOfRow(lead * 2 + (t >= 0x9F ? 2 : 1)));
            i += 2;
        } else {
            // 0x80, 0xA0 and 0xFD to 0xFF are neither single bytes nor lead bytes in Shift-JIS.
            reading.failedAt = i;
            return reading;
        }
    }
    return reading;
}

Reading readAsEucJp(std::string_view bytes) {
    Reading reading;
    const std::size_t size = bytes.size();
    const auto inSet = [](unsigned char c) { return c >= 0xA1 && c <= 0xFE; };
    for (std::size_t i = 0; i < size;) {
        const unsigned char b = byteAt(bytes, i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The bytes the character needs; 8E is half-width katakana, 8F the supplementary set.
        const std::size_t length = b == 0x8F ? 3 : 2;
        // Any high byte outside A1 to FE that is not 8E or 8F cannot start an EUC-JP character.
        if (!(inSet(b) || b == 0x8E || b == 0x8F)) {
            reading.failedAt = i;
            return reading;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= size) {
                // A character cut by the end is neither counted nor a failure.
                return reading;
            }
            const unsigned char c = byteAt(bytes, i + k);
            // After 8E the one following byte must be a half-width katakana byte, A1 to DF; every
            // other following byte must be A1 to FE.
            if (!(b == 0x8E ? c >= 0xA1 && c <= 0xDF : inSet(c))) {
                reading.failedAt = i;
                return reading;
            }
        }
        if (b == 0x8E) {
            reading.countHalfWidthKana();
        } else if (b == 0x8F) {
            // Any character of the supplementary set counts as Rare.
            reading.count(Weight::Rare);
        } else {
            // EUC-JP rows start at A1, so 0xA4 gives row 4, hiragana.
            reading.count(weightOfRow(b - 0xA0));
        }
        i += length;
    }
    return reading;
}

// Shift_JIS against EUC-JP: a reading that fails, or that shows half-width katakana before any
// kana or common kanji, gives way to the other; then the one that reads more like Japanese text.
std::optional<TextEncoding> shiftJisOrEucJp(const Reading& shiftJis, const Reading& eucJp) {
    // When only one reading decodes the whole text, it wins at once.
    if (shiftJis.valid() != eucJp.valid()) {
        return shiftJis.valid() ? TextEncoding::ShiftJis : TextEncoding::EucJp;
    }
    if (!shiftJis.valid()) {
        if (shiftJis.failedAt == eucJp.failedAt) {
            return std::nullopt;
        }
        // When both fail, the one that got further wins: Shift_JIS failing at 40 and EUC-JP at 12
        // gives Shift_JIS; equal positions decide nothing.
        return shiftJis.failedAt > eucJp.failedAt ? TextEncoding::ShiftJis : TextEncoding::EucJp;
    }
    const bool shiftJisKanaFirst = shiftJis.first == FirstSign::HalfWidthKana;
    const bool eucJpKanaFirst = eucJp.first == FirstSign::HalfWidthKana;
    if (shiftJisKanaFirst != eucJpKanaFirst) {
        return shiftJisKanaFirst ? TextEncoding::EucJp : TextEncoding::ShiftJis;
    }
    if (shiftJis.score() != eucJp.score()) {
        return shiftJis.score() > eucJp.score() ? TextEncoding::ShiftJis : TextEncoding::EucJp;
    }
    // Equal scores leave the bytes undecided, and the caller falls back to something else.
    return std::nullopt;
}

std::optional<TextEncoding> encodingOfBytes(std::string_view bytes) {
    // The tests go from the cheapest to the dearest: escapes and high bytes in one pass, then
    // UTF-8, then the two double-byte readings.
    const AsciiScan ascii = scanForEscapes(bytes);
    if (ascii.escapeBeforeHighByte) {
        return TextEncoding::Iso2022Jp;
    }
    if (!ascii.hasHighByte) {
        // Pure ASCII gives no answer, so detectEncoding falls back to the host's encoding.
        return std::nullopt;
    }
    const std::size_t utf8Failure = utf8FailurePosition(bytes);
    if (utf8Failure == notFailed) {
        return TextEncoding::Utf8;
    }
    const Reading shiftJis = readAsShiftJis(bytes);
    const Reading eucJp = readAsEucJp(bytes);
    const std::optional<TextEncoding> japanese = shiftJisOrEucJp(shiftJis, eucJp);
    // Damaged text: UTF-8 that holds out longer than both double-byte readings is UTF-8.
    if (!shiftJis.valid() && !eucJp.valid() && utf8Failure > shiftJis.failedAt &&
        utf8Failure > eucJp.failedAt) {
        return TextEncoding::Utf8;
    }
    return japanese;
}

struct CharsetAlias {
    std::string_view name;
    TextEncoding encoding;
};

// Names are matched whole and without regard to case, so "Shift_JIS" and "SJIS" both match here.
constexpr CharsetAlias charsetAliases[] = {
    {"utf-8", TextEncoding::Utf8},
    {"utf8", TextEncoding::Utf8},
    {"unicode-1-1-utf-8", TextEncoding::Utf8},
    {"unicode11utf8", TextEncoding::Utf8},
    {"unicode20utf8", TextEncoding::Utf8},
    {"x-unicode20utf8", TextEncoding::Utf8},
    {"shift_jis", TextEncoding::ShiftJis},
    {"shift-jis", TextEncoding::ShiftJis},
    {"x-sjis", TextEncoding::ShiftJis},
    {"sjis", TextEncoding::ShiftJis},
    {"windows-31j", TextEncoding::ShiftJis},
    {"cp932", TextEncoding::ShiftJis},
    {"windows-932", TextEncoding::ShiftJis},
    {"ms932", TextEncoding::ShiftJis},
    {"ms_kanji", TextEncoding::ShiftJis},
    {"csshiftjis", TextEncoding::ShiftJis},
    {"x-ms-cp932", TextEncoding::ShiftJis},
    {"euc-jp", TextEncoding::EucJp},
    {"x-euc-jp", TextEncoding::EucJp},
    {"eucjp", TextEncoding::EucJp},
    {"ujis", TextEncoding::EucJp},
    {"cseucpkdfmtjapanese", TextEncoding::EucJp},
    {"iso-2022-jp", TextEncoding::Iso2022Jp},
    {"csiso2022jp", TextEncoding::Iso2022Jp},
};

} // namespace

std::optional<TextEncoding> encodingOfCharsetName(std::string_view name) {
    // HTML spaces around the name are dropped first, so " UTF-8 " is found; an empty or unknown
    // name gives nullopt.
    while (!name.empty() && isHtmlSpace(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && isHtmlSpace(name.back())) {
        name.remove_suffix(1);
    }
    for (const CharsetAlias& alias : charsetAliases) {
        if (alias.name.size() == name.size() && findFolded(name, alias.name, 0) == 0) {
            return alias.encoding;
        }
    }
    return std::nullopt;
}

TextEncoding textEncodingOf(const CodePage& codePage) {
    return codePage.encoding() == Encoding::ShiftJis ? TextEncoding::ShiftJis : TextEncoding::Utf8;
}

// A byte-order mark wins over everything else, a meta declaration is looked for only in pages, and
// the bytes themselves come last; only a mark gives a nonzero offset.
std::optional<DetectedEncoding> findEncoding(std::string_view bytes, TextKind kind) {
    if (const auto bom = byteOrderMark(bytes)) {
        return *bom;
    }
    if (kind == TextKind::Page) {
        if (const auto declared = declaredCharset(bytes)) {
            return DetectedEncoding{*declared, 0};
        }
    }
    if (const auto encoding = encodingOfBytes(bytes)) {
        return DetectedEncoding{*encoding, 0};
    }
    return std::nullopt;
}

DetectedEncoding detectEncoding(std::string_view bytes, TextKind kind, const CodePage& host) {
    // Never fails: when nothing can be told from the bytes, the host code page's encoding is
    // taken, with offset 0.
    return findEncoding(bytes, kind).value_or(DetectedEncoding{textEncodingOf(host), 0});
}

} // namespace qorvel
