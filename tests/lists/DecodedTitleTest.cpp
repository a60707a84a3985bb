/*
 * Checks how HTML page titles are read into column 2 of a file list, through readTitles and
 * readTitlesInCodePage, and through GetDecodedHtmlTitle for one file. Each case is written as a
 * page in a TemporaryFolder, listed from row 1 with AppendEntry, and its title cell compared with
 * the expected UTF-8 text or that text converted into the target code page. The pages use UTF-8,
 * Shift_JIS, EUC-JP, ISO-2022-JP and UTF-16, with and without a declared charset. Other tests set
 * the reader against a reference rule on fully decoded text, titles split over read blocks,
 * characters a code page lacks, NULs and an open error.
 */
#include "base/Messages.h"
#include "base/PathRules.h"
#include "base/PlatformError.h"
#include "grid/FileList.h"
#include "lists/PageTitle.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qorvel::testing {
namespace {

using namespace std::string_literals;

const CodePage utf8(Encoding::Utf8);
const CodePage shiftJis(Encoding::ShiftJis);

// "実験者の主な社会活動": in ISO-2022-JP its kanji hold "<" and ">" bytes.
const std::string tenUtf8 = "\xE5\xAE\x9F\xE9\xA8\x93\xE8\x80\x85\xE3\x81\xAE\xE4\xB8\xBB\xE3\x81"
                            "\xAA\xE7\xA4\xBE\xE4\xBC\x9A\xE6\xB4\xBB\xE5\x8B\x95";
const std::string tenShiftJis =
    "\x8E\xC0\x8C\xB1\x8E\xD2\x82\xCC\x8E\xE5\x82\xC8\x8E\xD0\x89\xEF\x8A\x88\x93\xAE";
const std::string tenEucJp =
    "\xBC\xC2\xB8\xB3\xBC\xD4\xA4\xCE\xBC\xE7\xA4\xCA\xBC\xD2\xB2\xF1\xB3\xE8\xC6\xB0";
const std::string tenIso2022Jp = "\x1B$B<B83<T$N<g$J<R2q3hF0\x1B(B";
// "新着情報".
const std::string newsUtf8 = "\xE6\x96\xB0\xE7\x9D\x80\xE6\x83\x85\xE5\xA0\xB1";
const std::string newsShiftJis = "\x90V\x92\x85\x8F\xEE\x95\xF1";
const std::string newsEucJp = "\xBF\xB7\xC3\xE5\xBE\xF0\xCA\xF3";
const std::string newsIso2022Jp = "\x1B$B?7Ce>pJs\x1B(B";
const std::string newsUtf16 = "\xFF\xFE<\0t\0i\0t\0l\0e\0>\0\xB0\x65\x40\x77\xC5\x60\x31\x58"
                              "<\0/\0t\0i\0t\0l\0e\0>\0"s;

// The title is written with a space on each side; the expected titles have none, so the reader
// must trim them.
std::string page(const std::string& head, const std::string& title) {
    return "<html>\r\n<head>\r\n" + head + "<title> " + title + " </title>\r\n</head>\r\n";
}

std::string declared(const std::string& charset) {
    return "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\">\r\n";
}

struct TitleCase {
    std::string name;
    std::string content;
    std::string utf8Title;
};

// Cases without a declaration must be recognized from their bytes alone; the short-title cases
// hold just four characters of text for that.
std::vector<TitleCase> titleCases() {
    return {
        {"Utf8", page("", tenUtf8), tenUtf8},
        {"Utf8Declared", page(declared("utf-8"), newsUtf8), newsUtf8},
        {"Utf8Bom", "\xEF\xBB\xBF" + page("", newsUtf8), newsUtf8},
        {"ShiftJis", page("", tenShiftJis), tenUtf8},
        {"ShiftJisDeclared", page(declared("Shift_JIS"), newsShiftJis), newsUtf8},
        {"ShiftJisShortTitle", page("", newsShiftJis), newsUtf8},
        {"EucJp", page("", tenEucJp), tenUtf8},
        {"EucJpDeclared", page(declared("EUC-JP"), newsEucJp), newsUtf8},
        {"EucJpShortTitle", page("", newsEucJp), newsUtf8},
        {"Iso2022Jp", page("", tenIso2022Jp), tenUtf8},
        {"Iso2022JpDeclared", page(declared("ISO-2022-JP"), newsIso2022Jp), newsUtf8},
        {"Utf16", newsUtf16, newsUtf8},
        {"CharacterReferencesStay", page("", newsShiftJis + " &amp; &#8212;"),
         newsUtf8 + " &amp; &#8212;"},
        {"Ascii", page("", "Index"), "Index"},
        {"NoTitle", "<html><body>" + newsShiftJis + "</body></html>", ""},
        {"FullWidthSpaceStays", page("", "\x81@" + newsShiftJis), "\xE3\x80\x80" + newsUtf8},
    };
}

// Lists each path on its own row from row 1 in the given order, with an empty second field.
StringGrid listOf(const std::vector<std::string>& paths) {
    StringGrid grid;
    std::int32_t fileCount = 0;
    for (const std::string& path : paths) {
        AppendEntry(grid, fileCount, path, std::string());
    }
    return grid;
}

class DecodedTitleTest : public ::testing::Test {
protected:
    // Writes one file per case, named after it, in titleCases() order, so case i lands in grid row
    // i+1.
    std::vector<std::string> writeCases() {
        std::vector<std::string> paths;
        for (const TitleCase& c : titleCases()) {
            paths.push_back(folder.write(c.name + ".html", c.content));
        }
        return paths;
    }

    TemporaryFolder folder;
};

TEST_F(DecodedTitleTest, TitlesInTheHostCodePage) {
    const std::vector<TitleCase> cases = titleCases();
    StringGrid grid = listOf(writeCases());
    // The expected titles are UTF-8, so this check expects the host code page to be UTF-8.
    readTitles(grid, 1, true);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(grid.cell(2, static_cast<int>(i) + 1), cases[i].utf8Title) << cases[i].name;
    }
}

TEST_F(DecodedTitleTest, TitlesInShiftJis) {
    const std::vector<TitleCase> cases = titleCases();
    StringGrid grid = listOf(writeCases());
    readTitlesInCodePage(grid, 1, shiftJis);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(grid.cell(2, static_cast<int>(i) + 1), shiftJis.fromUtf8(cases[i].utf8Title))
            << cases[i].name;
    }
}

// Without the decoding option each cell must equal the trimmed raw bytes GetHtmlTitle gives for
// the same file.
TEST_F(DecodedTitleTest, WithoutTheOptionTitlesStayTheBytesAsRead) {
    const std::vector<TitleCase> cases = titleCases();
    const std::vector<std::string> paths = writeCases();
    StringGrid grid = listOf(paths);
    readTitles(grid, 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(grid.cell(2, static_cast<int>(i) + 1), trimBlanks(GetHtmlTitle(paths[i])))
            << cases[i].name;
    }
    // The byte scan cuts the ISO-2022-JP title at the first "<" inside its kanji (the escape byte
    // before it trimmed as a blank).
    EXPECT_EQ(grid.cell(2, 10), "$B");
}

// A character the code page lacks takes its near equivalent; one without any keeps the bytes as
// read.
TEST_F(DecodedTitleTest, CharactersTheCodePageCannotHold) {
    // The wave dash has a near equivalent in Shift_JIS; the emoji has none, so the whole title
    // stays the UTF-8 bytes as read.
    const std::string waveDash = "\xE3\x80\x9C";
    const std::string emoji = "\xF0\x9F\x98\x80";
    StringGrid grid = listOf({folder.write("wave.html", page("", "a" + waveDash + "b")),
                              folder.write("emoji.html", page("", newsUtf8 + emoji))});
    readTitlesInCodePage(grid, 1, shiftJis);
    EXPECT_EQ(grid.cell(2, 1), "a\x81`b");
    EXPECT_EQ(grid.cell(2, 2), newsUtf8 + emoji);
}

// The decoding goes on across read blocks and decoding steps, a character split between them.
TEST_F(DecodedTitleTest, TitlesAcrossBlockEnds) {
    struct Case {
        std::string name;
        std::string head;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"Utf8", "", tenUtf8},
        {"ShiftJis", declared("x-sjis"), tenShiftJis},
        {"EucJp", declared("euc-jp"), tenEucJp},
        {"Iso2022Jp", declared("iso-2022-jp"), tenIso2022Jp},
    };
    // One buffer serves every call, so no state may carry over from one file to the next.
    TitleReadBuffer buffer;
    // Spaces push the title to start shift bytes, from 0 to 7, before a block end of 2048 or the
    // full buffer size, so its characters straddle the end; the padding must come back untrimmed.
    for (const std::size_t end : {std::size_t{2048}, TitleReadBuffer::size()}) {
        for (const Case& c : cases) {
            for (std::size_t shift = 0; shift < 8; ++shift) {
                const std::string head = c.head + "<title>";
                const std::string content =
                    head + std::string(end - head.size() - shift, ' ') + c.title + "</title>\r\n";
                const std::string path = folder.write("page.html", content);
                EXPECT_EQ(utf8.fromUtf16(GetDecodedHtmlTitle(path, utf8, buffer)),
                          std::string(end - head.size() - shift, ' ') + tenUtf8)
                    << c.name << " " << end << " " << shift;
            }
        }
    }
}

// The rule read literally on the decoded text: to its first U+0000, the first keyword, the
// character after it skipped, then its line scanned.
std::u16string referenceTitle(std::u16string text) {
    // find returns npos when there is no NUL, and substr then keeps the whole text.
    text = text.substr(0, text.find(u'\0'));
    std::u16string upper = text;
    // Only ASCII letters are uppercased, so the keyword match ignores ASCII case alone.
    for (char16_t& c : upper) {
        c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
    }
    const std::size_t keyword = upper.find(u"TITLE");
    // No title when the keyword is missing, ends the text, or is followed by "<", CR or LF.
    if (keyword == std::u16string::npos || keyword + 5 >= text.size() ||
        text[keyword + 5] == u'<' || text[keyword + 5] == u'\r' || text[keyword + 5] == u'\n') {
        return {};
    }
    // Skips exactly the one character after the keyword.
    std::size_t start = keyword + 6;
    for (std::size_t i = start; i < text.size(); ++i) {
        // Each ">" moves the start past it, so for "<TITLE>a>x<" the title is "x"; a CR or LF
        // before the closing "<" gives none.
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

// Walking whole characters over the bytes gives what the rule gives on the decoded text.
TEST_F(DecodedTitleTest, TheRuleSeesCharactersNotBytes) {
    struct Case {
        std::string name;
        std::string charset;
        std::string body;
        std::string utf8Title;
    };
    const std::vector<Case> cases = {
        // "ト" is 83 54: its second byte is a "T" that starts no keyword.
        {"TrailByteLetters", "Shift_JIS", "\x83TITLE>wrong<\n<title>right</title>", "right"},
        // "あ" right after the keyword is the character skipped.
        {"CharacterAfterKeyword", "Shift_JIS",
         "<TITLE\x82\xA0"
         "abc<",
         "abc"},
        {"CharacterAfterKeywordUtf8", "utf-8",
         "<TITLE\xE3\x81\x82"
         "abc<",
         "abc"},
        {"CharacterAfterKeywordEucJp", "euc-jp",
         "<TITLE\xA4\xA2"
         "abc<",
         "abc"},
        // A lead byte before "<" stands alone.
        {"LeadByteBeforeLessThan", "Shift_JIS", "<title>ab\x82</title>", "ab\xEF\xBF\xBD"},
        {"CutUtf8", "utf-8", "<title>ab\xE6\x96</title>", "ab\xEF\xBF\xBD"},
        {"CutEucJp", "euc-jp", "<title>ab\xA4</title>", "ab\xEF\xBF\xBD"},
        // ISO-2022-JP: an escape is no character, a kanji is one.
        {"EscapeInsideKeyword", "iso-2022-jp", "<TI\x1B(BTLE>x<", "x"},
        {"KanjiAfterKeyword", "iso-2022-jp", "<TITLE\x1B$B$\"\x1B(Babc<", "abc"},
        {"TitleStartsInKanji", "iso-2022-jp", "<TITLE>a>\x1B$B$$\x1B(J<", "\xE3\x81\x84"},
        {"SupplementaryKanji", "iso-2022-jp", "<title>\x1B$(D0!\x1B(B</title>", "\xE4\xB8\x82"},
        // An ill-formed character after the keyword: the decoder says how far it reaches.
        {"IllFormedAfterKeyword", "euc-jp",
         "<TITLE\xA1\xFF\xFF"
         "ab<",
         "\xEF\xBF\xBD"
         "ab"},
        {"CutUtf8AfterKeyword", "utf-8",
         "<TITLE\xE6\x96"
         "ab<",
         "ab"},
        {"TrailLessThan", "Shift_JIS", "<title>\x95\x5C\x83\x5C</title>",
         "\xE8\xA1\xA8\xE3\x82\xBD"},
    };
    TitleReadBuffer buffer;
    for (const Case& c : cases) {
        const std::string content = "<meta charset=\"" + c.charset + "\">\n" + c.body;
        const std::string path = folder.write(c.name + ".html", content);
        const std::u16string title = GetDecodedHtmlTitle(path, utf8, buffer);
        EXPECT_EQ(utf8.fromUtf16(title), c.utf8Title) << c.name;
        // Every charset named in the cases is expected to be known, so the optional is used
        // without a check.
        const TextEncoding encoding = *encodingOfCharsetName(c.charset);
        EXPECT_EQ(title, referenceTitle(decodeText(content, encoding))) << c.name;
    }
}

// Read as text, as a person reads it: the first U+0000 ends it, a NUL inside a UTF-16 character
// does not.
TEST_F(DecodedTitleTest, TheDecodedTextEndsAtItsFirstNul) {
    TitleReadBuffer buffer;
    const std::string nul = folder.write("nul.html", "<title>ab\0c</title>"s);
    // The NUL cuts the text before any closing "<", so no title is found.
    EXPECT_EQ(GetDecodedHtmlTitle(nul, utf8, buffer), u"");
    const std::string zeros = folder.write("zeros.html", std::string(200000, '\0'));
    // A file of 200000 zero bytes yields no title.
    EXPECT_EQ(GetDecodedHtmlTitle(zeros, utf8, buffer), u"");
    const std::string utf16 = folder.write("utf16.html", newsUtf16);
    // The zero bytes inside UTF-16 characters do not end that text.
    EXPECT_EQ(GetDecodedHtmlTitle(utf16, utf8, buffer), utf8.toUtf16(newsUtf8));
}

// The missing file in row 2 raises the open error and stops the pass: row 1 already has its title,
// row 3 is never read.
TEST_F(DecodedTitleTest, TheOpenErrorEndsThePass) {
    const std::string missing = folder.file("missing.html");
    StringGrid grid = listOf({folder.write("a.html", page("", newsShiftJis)), missing,
                              folder.write("b.html", page("", newsShiftJis))});
    try {
        readTitles(grid, 1, true);
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.what(), fileOpenMessage(missing));
    }
    EXPECT_EQ(grid.cell(2, 1), newsUtf8);
    EXPECT_EQ(grid.cell(2, 3), "");
}

} // namespace
} // namespace qorvel::testing
