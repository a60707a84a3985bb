/*
 * Unit tests for LoadedText and textKindOfPath. LoadedText is built from raw bytes, a text kind
 * and a code page. It gives the decoded text shown to the user and the bytes an unedited save
 * writes back. textKindOfPath decides from a file name alone whether a text is a page.
 */
#include "pages/SourceText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qorvel {
namespace {

// Lines of UTF-16 text are found by code units: the byte 0x0A of "上" (0A 4E little-endian) is no
// break, a NUL unit ends the text, and a lone last byte stays in the last line.
TEST(SourceTextTest, Utf16IsSplitByCodeUnits) {
    struct Case {
        std::string label;
        std::string bytes;
        std::u16string shown;
        // An unedited save.
        std::string saved;
    };
    // In these cases the byte-order mark selects UTF-16 even though the code page passed is UTF-8.
    // A NUL unit drops the rest, so "b" is lost from the save. A lone last byte shows as U+FFFD
    // but is saved as its original byte. A mark with no text saves as the mark alone, with no line
    // ending added.
    const std::vector<Case> cases = {
        {"break bytes inside characters",
         std::string("\xff\xfe\x0a\x4e\x0d\x00\x0a\x00\x0b\x4e", 10), u"上\n下",
         std::string("\xff\xfe\x0a\x4e\x0d\x00\x0a\x00\x0b\x4e\x0d\x00\x0a\x00", 14)},
        {"lone CR and LF, big-endian",
         std::string("\xfe\xff\x00"
                     "a\x00\x0d\x00"
                     "b\x00\x0a",
                     10),
         u"a\nb",
         std::string("\xfe\xff\x00"
                     "a\x00\x0d\x00\x0a\x00"
                     "b\x00\x0d\x00\x0a",
                     14)},
        {"a NUL unit ends the text",
         std::string("\xff\xfe"
                     "a\x00\x00\x00"
                     "b\x00",
                     8),
         u"a",
         std::string("\xff\xfe"
                     "a\x00\x0d\x00\x0a\x00",
                     8)},
        {"a lone last byte",
         std::string("\xff\xfe"
                     "a\x00"
                     "b",
                     5),
         u"a\uFFFD",
         std::string("\xff\xfe"
                     "a\x00"
                     "b\x0d\x00\x0a\x00",
                     9)},
        {"only the byte-order mark", "\xff\xfe", u"", "\xff\xfe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const LoadedText text(c.bytes, TextKind::PlainText, CodePage(Encoding::Utf8));
        EXPECT_EQ(text.shownText(), c.shown);
        // Saving the unchanged shown text ends each line, including the last, with CR LF in the
        // file's byte order.
        EXPECT_EQ(text.bytesToSave(text.shownText()), c.saved);
    }
}

TEST(SourceTextTest, PagesAreKnownByTheirNames) {
    // The extension match ignores case, needs a dot before it (a bare "html" is plain text) and
    // must end the name ("a.html~" is plain text).
    const std::vector<std::pair<std::string, TextKind>> cases = {
        {"a.htm", TextKind::Page},        {"/x/A.HTML", TextKind::Page},
        {"a.shtml", TextKind::Page},      {"a.xhtml", TextKind::Page},
        {"a.txt", TextKind::PlainText},   {"html", TextKind::PlainText},
        {"a.html~", TextKind::PlainText}, {"", TextKind::PlainText},
    };
    for (const auto& [path, kind] : cases) {
        EXPECT_EQ(textKindOfPath(path), kind) << path;
    }
}

} // namespace
} // namespace qorvel
