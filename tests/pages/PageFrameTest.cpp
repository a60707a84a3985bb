/*
 * Unit tests for the page-building helpers. They cover PageText turning lines into CR LF bytes,
 * URL and HTML-text escaping of paths, and file URLs under each path convention. They also cover
 * walking a grid's page entries, the page headings and savePage replacing files. The helpers are
 * called directly, with a temporary folder used only for file writes.
 */
#include "pages/PageFrame.h"

#include "base/PlatformError.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qorvel::testing {
namespace {

TEST(PageTextTest, EveryLineIsFollowedByCrLf) {
    PageText page;
    EXPECT_EQ(page.bytes(), "");
    page.addLine({"<BR>"});
    // The parts of a line are joined with nothing between them, and an empty part list still
    // yields a line; three addLine calls give three CR LF pairs.
    page.addLine({"a", "", "b"});
    page.addLine({});
    EXPECT_EQ(page.bytes(), "<BR>\r\nab\r\n\r\n");
    EXPECT_EQ(page.lineCount(), 3);
}

struct EscapeCase {
    std::string in;
    std::string url;
    std::string text;
};

TEST(PageEscapingTest, UrlsAndTextTakenFromPaths) {
    // The URL form percent-escapes %, space-free characters #, ?, " and &, but leaves spaces, <
    // and > alone. The text form escapes only &, < and > as entities and leaves " as it is.
    const std::vector<EscapeCase> cases = {
        {"C:/web/index.html", "C:/web/index.html", "C:/web/index.html"},
        {"/p/50% #1?.html", "/p/50%25 %231%3F.html", "/p/50% #1?.html"},
        {"/p/a\"b.html", "/p/a%22b.html", "/p/a\"b.html"},
        {"/p/<img src=x onerror=alert(1)>&.html", "/p/<img src=x onerror=alert(1)>%26.html",
         "/p/&lt;img src=x onerror=alert(1)&gt;&amp;.html"},
        // A character reference in a name names the file, not the character.
        {"/p/a&amp;b.html", "/p/a%26amp;b.html", "/p/a&amp;amp;b.html"},
        // Shift-JIS 表 and ソ: their second byte 0x5C is kept as it is.
        {"C:\\\x95\x5C\\\x83\x5C.html", "C:\\\x95\x5C\\\x83\x5C.html",
         "C:\\\x95\x5C\\\x83\x5C.html"},
        {"", "", ""},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(escapeUrl(c.in), c.url) << c.in;
        EXPECT_EQ(pageText(c.in), c.text) << c.in;
    }
}

TEST(PageEscapingTest, PageUrlsFollowThePathConventions) {
    EXPECT_EQ(pageUrl(Conventions::windows(), "C:\\web\\50%.html"), "file:///C:/web/50%25.html");
    EXPECT_EQ(pageGalleryUrl(Conventions::windows(), "C:\\pics\\#1.png"),
              "file:///C:\\pics\\%231.png");
    EXPECT_EQ(pageUrl(Conventions::posix(), "/home/u/a?.html"), "file:///home/u/a%3F.html");
    EXPECT_EQ(pageGalleryUrl(Conventions::posix(), "/pics/a.png"), "file:///pics/a.png");
}

TEST(PageEntriesTest, TheWalkStopsAtTheFirstEmptyPathAndTrimsTitles) {
    StringGrid grid;
    grid.setRowCount(6);
    grid.setCell(0, 1, "/a.html");
    // Column 2 holds the title. Leading and trailing tab, CR, LF and spaces are trimmed, while the
    // inner double space and the trailing non-ASCII bytes are kept.
    grid.setCell(2, 1, " \t\r\nTop  page\x81\x40\n ");
    grid.setCell(0, 2, "/b.html");
    grid.setCell(0, 4, "/after-the-gap.html");
    std::vector<std::string> seen;
    forEachPageEntry(grid, [&seen](const PageEntry& entry) {
        seen.push_back(std::to_string(entry.row) + "|" + std::string(entry.path) + "|" +
                       std::string(entry.title));
    });
    // Row 3 has no path, so the walk ends there and never reaches row 4; row 2 had no title cell
    // set and yields an empty title.
    EXPECT_EQ(seen, (std::vector<std::string>{"1|/a.html|Top  page\x81\x40", "2|/b.html|"}));
}

TEST(PageHeadingTest, HeadingsInBothCodePages) {
    EXPECT_EQ(listPageHeading(), "<HR><font size=\"+2\"><center>Qorvel</center></font><HR>");
    // The gallery heading adds a bracketed suffix whose bytes depend on the conventions: Windows
    // gives the byte sequence shown, POSIX gives UTF-8 text.
    EXPECT_EQ(galleryPageHeading(Conventions::windows()),
              "<HR><font size=\"+2\"><center>Qorvel(\x89\xE6\x91\x9C\x95\x5C\x8E\xA6\x97\x70)"
              "</center></font><HR>");
    EXPECT_EQ(galleryPageHeading(Conventions::posix()),
              "<HR><font size=\"+2\"><center>Qorvel(画像表示用)</center></font><HR>");
}

TEST(SavePageTest, ReplacesTheFileAndReportsAFolderThatIsMissing) {
    TemporaryFolder folder;
    const std::string path = folder.write("list.html", "old");
    PageText page;
    page.addLine({"new"});
    // The old content is replaced wholly, not appended to.
    savePage(path, page);
    EXPECT_EQ(readBytes(path), "new\r\n");
    // savePage does not create the missing subfolder; it throws PlatformError instead.
    EXPECT_THROW(savePage(folder.file("missing/list.html"), page), PlatformError);
}

} // namespace
} // namespace qorvel::testing
