/*
 * Tests the encoding detector and the converters on one Japanese title and one sentence, each held
 * in four encodings, plus short UTF-16 byte strings. detectEncoding takes the bytes, a text kind
 * and a host code page. The cases fix an order of precedence: a byte-order mark first, then (for
 * pages only) a charset declaration, then the bytes themselves, and last the host's code page. The
 * conversion tests check that decodeText and encodeText round-trip exactly, that bad bytes become
 * replacement characters, where the first character an encoding cannot hold is reported, and what
 * decodeForDisplay picks.
 */
#include "base/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qorvel {
namespace {

// Two hosts differing only in code page let a case show when the host breaks a tie: the same bytes
// give a different answer on each.
const CodePage shiftJisHost(Encoding::ShiftJis);
const CodePage utf8Host(Encoding::Utf8);

// "新着情報" and "今日は良い天気ですね。明日は雨が降るでしょう。" in each encoding.
const std::string titleUtf8 = "\xE6\x96\xB0\xE7\x9D\x80\xE6\x83\x85\xE5\xA0\xB1";
const std::string titleShiftJis = "\x90V\x92\x85\x8F\xEE\x95\xF1";
const std::string titleEucJp = "\xBF\xB7\xC3\xE5\xBE\xF0\xCA\xF3";
const std::string titleIso2022Jp = "\x1B$B?7Ce>pJs\x1B(B";
const std::string sentenceUtf8 =
    "\xE4\xBB\x8A\xE6\x97\xA5\xE3\x81\xAF\xE8\x89\xAF\xE3\x81\x84\xE5\xA4\xA9\xE6\xB0\x97\xE3"
    "\x81\xA7\xE3\x81\x99\xE3\x81\xAD\xE3\x80\x82\xE6\x98\x8E\xE6\x97\xA5\xE3\x81\xAF\xE9\x9B"
    "\xA8\xE3\x81\x8C\xE9\x99\x8D\xE3\x82\x8B\xE3\x81\xA7\xE3\x81\x97\xE3\x82\x87\xE3\x81\x86"
    "\xE3\x80\x82";
const std::string sentenceShiftJis =
    "\x8D\xA1\x93\xFA\x82\xCD\x97\xC7\x82\xA2\x93V\x8B"
    "C\x82\xC5\x82\xB7\x82\xCB\x81"
    "B\x96\xBE\x93\xFA\x82\xCD\x89J\x82\xAA\x8D~\x82\xE9\x82\xC5\x82\xB5\x82\xE5\x82\xA4\x81"
    "B";
const std::string sentenceEucJp =
    "\xBA\xA3\xC6\xFC\xA4\xCF\xCE\xC9\xA4\xA4\xC5\xB7\xB5\xA4\xA4\xC7\xA4\xB9\xA4\xCD\xA1\xA3"
    "\xCC\xC0\xC6\xFC\xA4\xCF\xB1\xAB\xA4\xAC\xB9\xDF\xA4\xEB\xA4\xC7\xA4\xB7\xA4\xE7\xA4\xA6"
    "\xA1\xA3";
const std::string sentenceIso2022Jp = "\x1B$B:#F|$ONI$$E75$$G$9$M!#L@F|$O1+$,9_$k$G$7$g$&!#\x1B(B";

// Test texts are written as UTF-8 and turned into the UTF-16 that decodeText returns through the
// UTF-8 host's converter, so these expectations rely on that converter being right for valid
// input.
std::u16string utf16(const std::string& utf8) {
    return utf8Host.toUtf16(utf8);
}

// A page of about 2 KB around the sentence, with the given head lines.
std::string longPage(const std::string& head, const std::string& sentence) {
    // The head, where declarations go, stays at the very start, so a declaration there falls
    // inside the first 1024 bytes.
    std::string page = "<html>\n<head>\n" + head + "</head>\n<body>\n";
    // The page grows past 2000 bytes, well beyond the part searched for declarations. Even with an
    // empty sentence each pass adds "<p></p>\n", so the loop ends.
    while (page.size() < 2000) {
        page += "<p>" + sentence + "</p>\n";
    }
    return page + "</body>\n</html>\n";
}

std::string metaCharset(const std::string& name) {
    return "<meta charset=\"" + name + "\">\n";
}

std::string httpEquiv(const std::string& name) {
    // The tag is written in capitals so the http-equiv cases also show that the tag name's case
    // does not matter.
    return "<META http-equiv=\"Content-Type\" content=\"text/html; charset=" + name + "\">\n";
}

struct DetectionCase {
    std::string label;
    std::string bytes;
    TextKind kind;
    // Held by reference; it refers to the namespace-level host objects, which outlive every case
    // vector.
    const CodePage& host;
    // bomLength is how many leading mark bytes the caller must skip: 3 for the UTF-8 mark, 2 for
    // either UTF-16 mark, 0 when there is no mark.
    DetectedEncoding expected;
};

TEST(TextEncodingTest, DetectsEncoding) {
    using enum TextEncoding;
    // A declaration decides even when it contradicts the bytes: EUC-JP bytes declared Shift_JIS
    // come out Shift_JIS. An unknown name is skipped in favour of the next declaration. A
    // declaration inside a comment, past the first 1024 bytes, in a <metadata> tag, or in plain
    // text is ignored, and then the bytes decide.
    const TextKind page = TextKind::Page;
    const TextKind plain = TextKind::PlainText;
    // The two four-byte katakana strings show that of the two double-byte readings, the one that
    // starts with half-width katakana loses. When nothing decides, including empty input and bytes
    // valid in both double-byte encodings, the host's code page wins. That is true even on a UTF-8
    // host, where the answer is UTF-8 although those bytes are not valid UTF-8. A damaged byte
    // late in a long text does not change the result.
    const std::vector<DetectionCase> cases = {
        // Byte-order marks decide, over a declaration and over the bytes.
        {"UTF-8 BOM", "\xEF\xBB\xBF" + titleUtf8, plain, shiftJisHost, {Utf8, 3}},
        {"UTF-8 BOM, declared otherwise",
         "\xEF\xBB\xBF" + longPage(metaCharset("euc-jp"), ""),
         page,
         utf8Host,
         {Utf8, 3}},
        {"UTF-16LE BOM", std::string("\xFF\xFE\x30\x75", 4), plain, utf8Host, {Utf16LE, 2}},
        {"UTF-16BE BOM", std::string("\xFE\xFF\x75\x30", 4), plain, utf8Host, {Utf16BE, 2}},
        // Declarations, by each common name; a declaration wins over the bytes.
        {"meta charset x-sjis",
         longPage(metaCharset("x-sjis"), sentenceShiftJis),
         page,
         utf8Host,
         {ShiftJis, 0}},
        {"http-equiv Shift_JIS",
         longPage(httpEquiv("Shift_JIS"), sentenceShiftJis),
         page,
         utf8Host,
         {ShiftJis, 0}},
        {"windows-31j",
         longPage(httpEquiv("Windows-31J"), titleShiftJis),
         page,
         utf8Host,
         {ShiftJis, 0}},
        {"cp932 unquoted", "<meta charset=cp932>" + titleShiftJis, page, utf8Host, {ShiftJis, 0}},
        {"ms_kanji", longPage(httpEquiv("MS_Kanji"), ""), page, utf8Host, {ShiftJis, 0}},
        {"sjis in single quotes", "<meta charset='sjis' />", page, utf8Host, {ShiftJis, 0}},
        {"euc-jp", longPage(httpEquiv("EUC-JP"), sentenceEucJp), page, utf8Host, {EucJp, 0}},
        {"x-euc-jp", longPage(metaCharset("x-euc-jp"), titleEucJp), page, utf8Host, {EucJp, 0}},
        {"iso-2022-jp",
         longPage(httpEquiv("iso-2022-jp"), sentenceIso2022Jp),
         page,
         utf8Host,
         {Iso2022Jp, 0}},
        {"csISO2022JP", longPage(metaCharset("csISO2022JP"), ""), page, utf8Host, {Iso2022Jp, 0}},
        {"utf8", longPage(metaCharset(" utf8 "), ""), page, shiftJisHost, {Utf8, 0}},
        {"the declaration lies: EUC-JP bytes declared Shift_JIS",
         longPage(httpEquiv("Shift_JIS"), sentenceEucJp),
         page,
         utf8Host,
         {ShiftJis, 0}},
        {"an unknown name is passed over for the next",
         "<meta charset=\"klingon\"><meta charset=\"euc-jp\">" + sentenceShiftJis,
         page,
         utf8Host,
         {EucJp, 0}},
        {"a declaration in a comment does not count",
         "<!-- <meta charset=\"euc-jp\"> -->" + sentenceShiftJis,
         page,
         utf8Host,
         {ShiftJis, 0}},
        {"a declaration after 1024 bytes does not count",
         std::string(1100, ' ') + metaCharset("euc-jp") + sentenceShiftJis,
         page,
         utf8Host,
         {ShiftJis, 0}},
        {"<metadata> is no meta tag",
         "<metadata charset=\"euc-jp\">" + sentenceShiftJis,
         page,
         utf8Host,
         {ShiftJis, 0}},
        {"plain text ignores a declaration",
         metaCharset("euc-jp") + sentenceShiftJis,
         plain,
         utf8Host,
         {ShiftJis, 0}},
        // The bytes themselves, short and long, without a declaration.
        {"UTF-8 title", titleUtf8, page, shiftJisHost, {Utf8, 0}},
        {"UTF-8 page", longPage("", sentenceUtf8), page, shiftJisHost, {Utf8, 0}},
        {"UTF-8 cut in a character", sentenceUtf8.substr(0, 10), plain, shiftJisHost, {Utf8, 0}},
        {"Shift_JIS title", titleShiftJis, page, utf8Host, {ShiftJis, 0}},
        {"Shift_JIS page", longPage("", sentenceShiftJis), page, utf8Host, {ShiftJis, 0}},
        {"EUC-JP title", titleEucJp, page, utf8Host, {EucJp, 0}},
        {"EUC-JP page", longPage("", sentenceEucJp), page, utf8Host, {EucJp, 0}},
        {"half-width katakana first in the EUC-JP reading means Shift_JIS",
         "\x8E\xB6\x8E\xC0\x8E\xB6\x8E\xC5",
         plain,
         utf8Host,
         {ShiftJis, 0}},
        {"and in the Shift_JIS reading, EUC-JP", "\xB6\xC0\xB6\xC5", plain, utf8Host, {EucJp, 0}},
        {"ISO-2022-JP title", titleIso2022Jp, page, shiftJisHost, {Iso2022Jp, 0}},
        {"ISO-2022-JP page", longPage("", sentenceIso2022Jp), page, utf8Host, {Iso2022Jp, 0}},
        {"Shift_JIS with a damaged byte late",
         longPage("", sentenceShiftJis) + "\xFF" + sentenceShiftJis,
         plain,
         utf8Host,
         {ShiftJis, 0}},
        {"UTF-8 with a damaged byte late",
         longPage("", sentenceUtf8) + "\xFF" + sentenceUtf8,
         plain,
         shiftJisHost,
         {Utf8, 0}},
        // Nothing to decide by: the host's code page.
        {"ASCII on a Shift_JIS host", "<html>plain</html>", page, shiftJisHost, {ShiftJis, 0}},
        {"ASCII on a UTF-8 host", "<html>plain</html>", page, utf8Host, {Utf8, 0}},
        {"empty", "", page, shiftJisHost, {ShiftJis, 0}},
        {"rare kanji valid in both double-byte encodings",
         "\xE0\xA1\xE0\xA1",
         plain,
         shiftJisHost,
         {ShiftJis, 0}},
        {"the same on a UTF-8 host", "\xE0\xA1\xE0\xA1", plain, utf8Host, {Utf8, 0}},
    };
    for (const DetectionCase& c : cases) {
        SCOPED_TRACE(c.label);
        const DetectedEncoding detected = detectEncoding(c.bytes, c.kind, c.host);
        // Encodings are compared through their labels, so a failure prints readable names rather
        // than enum values.
        EXPECT_EQ(encodingLabel(detected.encoding), encodingLabel(c.expected.encoding));
        EXPECT_EQ(detected.bomLength, c.expected.bomLength);
    }
}

TEST(TextEncodingTest, CharsetNames) {
    using enum TextEncoding;
    // Matching ignores case and trims surrounding whitespace, tab included. utf-16 and latin1 are
    // not recognised, an empty name gives nothing, and utf-8x is rejected rather than matched on
    // its prefix.
    const std::vector<std::pair<std::string, std::optional<TextEncoding>>> cases = {
        {"x-sjis", ShiftJis},       {"SHIFT_JIS", ShiftJis},  {"windows-31j", ShiftJis},
        {"cp932", ShiftJis},        {"ms_kanji", ShiftJis},   {"sjis", ShiftJis},
        {"euc-jp", EucJp},          {"X-EUC-JP", EucJp},      {"iso-2022-jp", Iso2022Jp},
        {"csISO2022JP", Iso2022Jp}, {"utf-8", Utf8},          {"UTF8", Utf8},
        {"\tutf-8 ", Utf8},         {"utf-16", std::nullopt}, {"latin1", std::nullopt},
        {"", std::nullopt},         {"utf-8x", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(encodingOfCharsetName(name), expected);
    }
}

TEST(TextEncodingTest, LabelsAndOrder) {
    std::vector<std::string_view> labels;
    // Pins both the labels and their order; adding or reordering an encoding changes this expected
    // list.
    for (const TextEncoding encoding : knownTextEncodings()) {
        labels.push_back(encodingLabel(encoding));
    }
    EXPECT_EQ(labels, (std::vector<std::string_view>{"UTF-8", "UTF-16LE", "UTF-16BE", "Shift_JIS",
                                                     "EUC-JP", "ISO-2022-JP"}));
}

// The same text twice: as bytes in the given encoding and as UTF-8 for building the expected
// UTF-16.
struct ConversionCase {
    TextEncoding encoding;
    std::string bytes;
    std::string utf8;
};

// Encoding must give back exactly the source bytes, so each case also fixes which code encodeText
// picks for its characters. The ISO-2022-JP case puts ASCII on both sides of the escape sequences,
// so the switch back to ASCII is checked too.
TEST(TextEncodingTest, DecodesAndEncodesEachEncoding) {
    using enum TextEncoding;
    const std::vector<ConversionCase> cases = {
        {Utf8, sentenceUtf8, sentenceUtf8},
        {Utf16LE, std::string("\xB0\x65\x40\x77", 4), "\xE6\x96\xB0\xE7\x9D\x80"},
        {Utf16BE, std::string("\x65\xB0\x77\x40", 4), "\xE6\x96\xB0\xE7\x9D\x80"},
        {ShiftJis, sentenceShiftJis, sentenceUtf8},
        {EucJp, sentenceEucJp, sentenceUtf8},
        {Iso2022Jp, "a<" + titleIso2022Jp + ">b", "a<" + titleUtf8 + ">b"},
        // ①Ⅱ㈱髙: the NEC and IBM extensions survive a round trip in Shift_JIS and EUC-JP.
        {ShiftJis, "\x87@\x87U\x87\x8A\xFB\xFC",
         "\xE2\x91\xA0\xE2\x85\xA1\xE3\x88\xB1\xE9\xAB\x99"},
        {EucJp, "\xAD\xA1\xAD\xB6\xAD\xEA\xFC\xE2",
         "\xE2\x91\xA0\xE2\x85\xA1\xE3\x88\xB1\xE9\xAB\x99"},
        // Half-width katakana ｶﾅ.
        {ShiftJis, "\xB6\xC5", "\xEF\xBD\xB6\xEF\xBE\x85"},
        {EucJp, "\x8E\xB6\x8E\xC5", "\xEF\xBD\xB6\xEF\xBE\x85"},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(std::string(encodingLabel(c.encoding)) + " " + c.utf8);
        EXPECT_TRUE(decodesCleanly(c.bytes, c.encoding));
        EXPECT_EQ(decodeText(c.bytes, c.encoding), utf16(c.utf8));
        const EncodedText encoded = encodeText(utf16(c.utf8), c.encoding);
        EXPECT_EQ(encoded.bytes, c.bytes);
        // A successful encode reports no position.
        EXPECT_FALSE(encoded.unrepresentableAt.has_value());
    }
}

// Each bad sequence becomes one replacement character. The cut-off UTF-8 pair gives one, not two.
// In Shift_JIS the lead byte and the byte after it give one together. In EUC-JP the stray lead
// byte gives one and the following "z" is kept.
TEST(TextEncodingTest, UndecodableBytesBecomeReplacementCharacters) {
    using enum TextEncoding;
    const std::vector<ConversionCase> cases = {
        {Utf8, "a\xFFz", "a\xEF\xBF\xBDz"},  {ShiftJis, "a\x85\x40", "a\xEF\xBF\xBD"},
        {EucJp, "a\xA4z", "a\xEF\xBF\xBDz"}, {Iso2022Jp, "a\x1B$B\x01", "a\xEF\xBF\xBD"},
        {Utf8, "\xE6\x96", "\xEF\xBF\xBD"},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(std::string(encodingLabel(c.encoding)) + " " + c.utf8);
        EXPECT_FALSE(decodesCleanly(c.bytes, c.encoding));
        EXPECT_EQ(decodeText(c.bytes, c.encoding), utf16(c.utf8));
    }
}

// The reported position counts UTF-16 units, and a failed encode returns no bytes at all rather
// than a partial result. In "ab新" then an emoji, the emoji starts at unit 3.
TEST(TextEncodingTest, ReportsTheFirstUnrepresentableCharacter) {
    using enum TextEncoding;
    struct Case {
        TextEncoding encoding;
        std::string utf8;
        std::size_t at;
    };
    const std::vector<Case> cases = {
        // An emoji (two UTF-16 units) after "ab新".
        {ShiftJis, "ab\xE6\x96\xB0\xF0\x9F\x98\x80z", 3},
        {EucJp, "\xF0\x9F\x98\x80", 0},
        {Iso2022Jp, "ab\xE6\x96\xB0\xF0\x9F\x98\x80", 3},
        // 髙 is outside ISO-2022-JP's sets; the wave dash U+301C is outside code page 932.
        {Iso2022Jp, "a\xE9\xAB\x99", 1},
        {ShiftJis, "x\xE3\x80\x9C", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(encodingLabel(c.encoding)) + " " + c.utf8);
        const EncodedText encoded = encodeText(utf16(c.utf8), c.encoding);
        EXPECT_TRUE(encoded.bytes.empty());
        EXPECT_EQ(encoded.unrepresentableAt, c.at);
    }
    // A lone high surrogate (u"\xD800" ends its hex escape before "x") cannot be encoded even in
    // UTF-8, so position 0 is reported.
    EXPECT_EQ(encodeText(u"\xD800x", TextEncoding::Utf8).unrepresentableAt, 0u);
}

// decodeForDisplay takes no encoding: the cases show it picks one from the bytes whatever the
// host. When none fits it still returns text, here with one replacement character for each 0xFF
// byte.
TEST(TextEncodingTest, DecodesForDisplay) {
    struct Case {
        std::string label;
        std::string bytes;
        const CodePage& host;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {"UTF-8 on a UTF-8 host", titleUtf8, utf8Host, titleUtf8},
        {"Shift_JIS on a UTF-8 host", titleShiftJis, utf8Host, titleUtf8},
        {"EUC-JP on a UTF-8 host", titleEucJp, utf8Host, titleUtf8},
        {"Shift_JIS on a Shift_JIS host", titleShiftJis, shiftJisHost, titleUtf8},
        {"ASCII", "plain", utf8Host, "plain"},
        {"nothing decodes it", "a\xFF\xFF", utf8Host, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(decodeForDisplay(c.bytes, c.host), utf16(c.utf8));
    }
}

} // namespace
} // namespace qorvel
