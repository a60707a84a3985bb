/*
 * Checks GetHtmlTitle, which reads a page's title, against a table of file contents and against
 * titleOfWholeFile, a direct reading of the rule. Each case is run three ways: with one shared
 * TitleReadBuffer, with no buffer, and with the reference. A second test moves the keyword, ">"
 * and "<" across the end of the first block read. A third test checks that paths which cannot be
 * opened as pages raise PlatformError carrying fileOpenMessage of that path. Every page is written
 * into the TemporaryFolder that the fixture owns.
 */
#include "lists/PageTitle.h"

#include "base/Messages.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace qorvel::testing {
namespace {

using namespace std::string_literals;

// The rule read literally: the whole file as lines, the first keyword, the scan of its line.
std::string titleOfWholeFile(const std::string& path) {
    // Only the line holding the first keyword is scanned, so a title that goes on to the next line
    // gives an empty result, as the TextOnTheNextLine case expects.
    for (const std::string& line : readLines(path)) {
        // Writing the bound as k + 5 <= size keeps the unsigned arithmetic from wrapping on lines
        // shorter than five bytes.
        for (std::size_t k = 0; k + 5 <= line.size(); ++k) {
            std::string five = line.substr(k, 5);
            for (char& c : five) {
                // Only ASCII a–z is upper-cased, so full-width letters and bytes of 0x80 and above
                // never match the keyword.
                c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            }
            if (five != "TITLE") {
                continue;
            }
            // m holds the position of the last ">" seen, and it starts at the keyword's end. The
            // byte right after the keyword is therefore skipped as though it were ">": "TITLEab<"
            // gives "b".
            std::size_t m = k + 5;
            for (std::size_t p = m; p < line.size(); ++p) {
                // Each later ">" moves the start, so "<TITLE>a > b</TITLE>" gives " b".
                if (line[p] == '>') {
                    m = p;
                } else if (line[p] == '<') {
                    // When "<" comes right after the mark, the result is empty: in "TITLE<x>y<" we
                    // have m = 5 and p = 5, and 5 <= 6.
                    return p <= m + 1 ? std::string() : line.substr(m + 1, p - m - 1);
                }
            }
            // A keyword with no "<" after it on its line ends the search with an empty result, so
            // later lines and later keywords are never looked at.
            return {};
        }
    }
    return {};
}

struct TitleCase {
    const char* name;
    std::string content;
    // Each case's name is also used as the file name and as the note attached to a failure.
    std::string title; // as GetHtmlTitle returns it, before the pass trims it
};

std::vector<TitleCase> titleCases() {
    // The s suffix makes this a std::string literal, which keeps the embedded NUL bytes that a
    // plain C string would cut off.
    const std::string utf16 = "\xFF\xFE<\0T\0I\0T\0L\0E\0>\0x\0<\0/\0T\0I\0T\0L\0E\0>\0"s;
    return {
        {"OneLine", "<HTML>\r\n<TITLE>Index of pages</TITLE>\r\n", "Index of pages"},
        {"LowerCaseWithBlanks", "<title>  Index of pages </title>\n", "  Index of pages "},
        {"MixedCase", "<TiTlE>Mixed</tItLe>", "Mixed"},
        {"StartTagWithAttributes", "<TITLE lang=\"ja\">Index</TITLE>", "Index"},
        {"WholeHeadOnOneLine", "<HTML><HEAD><TITLE>Index</TITLE></HEAD><BODY>", "Index"},
        {"TextOnTheNextLine", "<TITLE>\r\nIndex\r\n</TITLE>\r\n", ""},
        {"TextAfterALoneCr", "<TITLE>\rIndex</TITLE>", ""},
        {"MetaNamedTitleFirst", "<META name=\"title\" content=\"x\">\n<TITLE>Index</TITLE>\n", ""},
        {"EntityKept", "<TITLE>A &amp; B</TITLE>", "A &amp; B"},
        {"GreaterThanInTheText", "<TITLE>a > b</TITLE>", " b"},
        {"BlanksOnly", "<TITLE> \t </TITLE>", " \t "},
        {"EmptyFile", "", ""},
        {"FirstByteNul", "\0<TITLE>x</TITLE>"s, ""},
        {"TextEndsAtNul", "<TITLE>ab\0c</TITLE>"s, ""},
        {"Utf16", utf16, ""},
        {"Picture", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR TITLE>x<"s, ""},
        {"FullWidthLetters", "<ＴＩＴＬＥ>x</ＴＩＴＬＥ>", ""},
        {"ShiftJisTextKept", "<TITLE>\x95\x5C\x83\x5C</TITLE>", "\x95\x5C\x83\x5C"},
        {"ByteAfterKeywordSkipped", "TITLEab<", "b"},
        {"LessThanRightAfterKeyword", "TITLE<x>y<", ""},
        {"KeywordAtTheEndOfText", "<TITLE", ""},
        {"NoLessThanOnTheLine", "<TITLE>x\n<", ""},
        {"OnlyTheFirstKeywordCounts", "<TITLE>\n<TITLE>later</TITLE>", ""},
        {"KeywordAfterAFalseStart", "<TITTITLE>x</TITLE>", "x"},
        {"NoKeyword", "<HTML><BODY>text</BODY></HTML>", ""},
    };
}

class PageTitleTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
};

TEST_F(PageTitleTest, TitlesOfFileContents) {
    // One buffer is reused across all cases, so a result must not pick up bytes left over from an
    // earlier, longer file.
    TitleReadBuffer buffer;
    for (const TitleCase& c : titleCases()) {
        const std::string path = folder.write(std::string(c.name) + ".html", c.content);
        EXPECT_EQ(GetHtmlTitle(path, buffer), c.title) << c.name;
        EXPECT_EQ(GetHtmlTitle(path), c.title) << c.name;
        EXPECT_EQ(titleOfWholeFile(path), c.title) << c.name;
    }
}

// Keyword, ">" and "<" on either side of the end of the first block read.
TEST_F(PageTitleTest, ReadingBlockByBlockEqualsReadingTheWholeFile) {
    const std::size_t block = TitleReadBuffer::size();
    const std::vector<std::string> tails = {"<TITLE>Index</TITLE>", "<TITLE>x>Index</TITLE>",
                                            "<TITLE>Index\n</TITLE>", "<TITLE>Index"};
    TitleReadBuffer buffer;
    for (const std::string& tail : tails) {
        // before runs from the tail ending one byte inside the first block to the tail starting
        // one byte after it. This needs the block to be longer than each tail plus one, or the
        // subtraction wraps.
        for (std::size_t before = block - tail.size() - 1; before <= block + 1; ++before) {
            const std::string path = folder.write("page.html", std::string(before, 'a') + tail);
            EXPECT_EQ(GetHtmlTitle(path, buffer), titleOfWholeFile(path)) << tail << before;
        }
    }
    // The title is three blocks long and must come back whole, so the reading cannot stop after a
    // single block.
    const std::string longTitle(3 * block, 'x');
    const std::string path = folder.write("long.html", "<TITLE>" + longTitle + "</TITLE>");
    EXPECT_EQ(GetHtmlTitle(path, buffer), longTitle);
}

// A pipe (with or without a writer) or a device is no page: refused at once, never waited on.
TEST_F(PageTitleTest, WhatCannotBeOpenedRaisesTheOpenError) {
    const std::string pipe = folder.file("pipe.html");
    const std::string writtenPipe = folder.file("written.html");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(writtenPipe.c_str(), 0644), 0);
    // Opening the FIFO read-write gives it a writer without blocking, so a reader of this pipe
    // would wait instead of seeing end of file.
    const int writer = ::open(writtenPipe.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    // The paths are a missing file, the folder itself, an empty path, a pipe without a writer, a
    // pipe with one, and a device whose reading never ends.
    for (const std::string& path : {folder.file("missing.html"), folder.path(), std::string(), pipe,
                                    writtenPipe, std::string("/dev/zero")}) {
        try {
            GetHtmlTitle(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const PlatformError& error) {
            // The message must be built from the very path that was passed in.
            EXPECT_EQ(error.what(), fileOpenMessage(path));
        }
    }
    ::close(writer);
}

} // namespace
} // namespace qorvel::testing
