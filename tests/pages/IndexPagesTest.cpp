/*
 * Checks the pure page builders and their disk writers: the list page, the three framed pages, the
 * picture gallery and the thumbnail gallery page. Worked examples under Windows conventions pin
 * exact bytes, including Shift-JIS fixed text and backslash handling. The hostile-name test checks
 * each name's URL form and text form across all four page kinds. Further tests derive the frame
 * page names from a chosen path and write real files under POSIX conventions. Those cover
 * escaping, a colon in the name, a name without .html, and a create failure partway through the
 * frame pages.
 */
#include "base/Messages.h"
#include "base/PlatformError.h"
#include "pages/FramePages.h"
#include "pages/ImageGalleryPage.h"
#include "pages/JpegGallery.h"
#include "pages/ListPage.h"
#include "pages/PageTestLists.h"
#include "support/HostileNames.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace qorvel::testing {
namespace {

// The heading line that opens the list and menu pages, and the whole of either page when the list
// is empty.
const std::string heading = "<HR><font size=\"+2\"><center>Qorvel</center></font><HR>";
// "右のフレームのリンクをクリックするとここに表示されます<BR>" and "<BR>構成ファイル<BR>" in
// Shift-JIS.
const std::string shiftJisStartLine =
    "\x89\x45\x82\xcc\x83\x74\x83\x8c\x81\x5b\x83\x80\x82\xcc\x83\x8a\x83\x93\x83\x4e\x82\xf0"
    "\x83\x4e\x83\x8a\x83\x62\x83\x4e\x82\xb7\x82\xe9\x82\xc6\x82\xb1\x82\xb1\x82\xc9\x95\x5c"
    "\x8e\xa6\x82\xb3\x82\xea\x82\xdc\x82\xb7<BR>";
const std::string shiftJisFilesLine = "<BR>\x8d\x5c\x90\xac\x83\x74\x83\x40\x83\x43\x83\x8b<BR>";

StringGrid workedExampleList(const std::string& first, const std::string& second) {
    // The first title is padded and pages print it trimmed; the second entry has no title.
    return listOf({{first, " Top page "}, {second, ""}});
}

TEST(IndexPagesTest, TheListPageOfTheWorkedExample) {
    const StringGrid grid = workedExampleList("C:\\web\\index.html", "C:\\web\\docs\\a.htm");
    EXPECT_EQ(
        listPage(Conventions::windows(), grid).bytes(),
        crlfLines({heading, "Top page<BR>",
                   "<A href=\"file:///C:/web/index.html\">C:/web/index.html</A><BR><BR>", "<BR>",
                   "<A href=\"file:///C:/web/docs/a.htm\">C:/web/docs/a.htm</A><BR><BR>"}));
}

TEST(IndexPagesTest, TheFramedPagesOfTheWorkedExample) {
    const StringGrid grid = workedExampleList("C:\\web\\index.html", "C:\\web\\docs\\a.htm");
    // framePages returns the frameset at the chosen path first, then the start page and the menu
    // page, named by putting _left and _right before .html.
    const std::vector<PageFile> pages =
        framePages(Conventions::windows(), grid, "C:\\out\\list.html");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].path, "C:\\out\\list.html");
    EXPECT_EQ(
        pages[0].page.bytes(),
        crlfLines({"<HTML>", "<HEAD>", "<TITLE>QORVEL</TITLE>", "</HEAD>",
                   "<FRAMESET COLS=\"70%,*\" BORDER=0>",
                   "<FRAME NAME=\"main\" SRC=\"list_left.html\" scrolling=\"auto\" NORESIZE>",
                   "<FRAME NAME=\"menu\" SRC=\"list_right.html\" scrolling=\"auto\" NORESIZE>",
                   "</FRAMESET>", "</HTML>"}));
    EXPECT_EQ(pages[1].path, "C:\\out\\list_left.html");
    // The start page lists the chosen page path as given, with backslashes, then the menu and
    // start file names.
    EXPECT_EQ(pages[1].page.bytes(),
              crlfLines({shiftJisStartLine, "<BR>", shiftJisFilesLine, "C:\\out\\list.html<BR>",
                         "list_right.html<BR>", "list_left.html<BR>"}));
    EXPECT_EQ(pages[2].path, "C:\\out\\list_right.html");
    // The menu page is the list page with TARGET="main" on every link, so each link opens in the
    // frame named main.
    EXPECT_EQ(
        pages[2].page.bytes(),
        crlfLines(
            {heading, "Top page<BR>",
             "<A href=\"file:///C:/web/index.html\" TARGET=\"main\">C:/web/index.html</A><BR><BR>",
             "<BR>",
             "<A href=\"file:///C:/web/docs/a.htm\" "
             "TARGET=\"main\">C:/web/docs/a.htm</A><BR><BR>"}));
}

TEST(IndexPagesTest, TheImageGalleryOfTheWorkedExample) {
    const StringGrid grid = listOf({{"C:\\pics\\logo.png", "Logo"}, {"C:\\pics\\map.gif", ""}});
    // Unlike the list page, the picture gallery keeps backslashes in its file URLs, and it shows
    // each picture at half width.
    EXPECT_EQ(
        imageGalleryPage(Conventions::windows(), grid).bytes(),
        crlfLines({"<HR><font size=\"+2\"><center>Qorvel(\x89\xE6\x91\x9C\x95\x5C\x8E\xA6\x97\x70)"
                   "</center></font><HR>",
                   "Logo<BR>", "<A href=\"file:///C:\\pics\\logo.png\">",
                   "<IMG SRC=\"file:///C:\\pics\\logo.png\" WIDTH=50%></A><BR>", "<BR>",
                   "<A href=\"file:///C:\\pics\\map.gif\">",
                   "<IMG SRC=\"file:///C:\\pics\\map.gif\" WIDTH=50%></A><BR>"}));
}

// 表 (0x95 0x5C) and ソ (0x83 0x5C): their second byte is no separator.
TEST(IndexPagesTest, ShiftJisCharactersEndingIn5CStayInLinksAndNames) {
    // Only the real separators become slashes, and both two-byte characters reach the link URL and
    // text intact.
    const std::string path = "C:\\\x95\x5C\\\x83\x5C.html";
    const StringGrid grid = listOf({{path, ""}});
    EXPECT_EQ(
        listPage(Conventions::windows(), grid).bytes(),
        crlfLines({heading, "<BR>",
                   "<A href=\"file:///C:/\x95\x5C/\x83\x5C.html\">C:/\x95\x5C/\x83\x5C.html</A>"
                   "<BR><BR>"}));
    // The file name is cut at the last real separator, so the character's trailing byte does not
    // split the name.
    const FramePageNames names = framePageNames(Conventions::windows(), "C:\\out\\\x83\x5C.html");
    EXPECT_EQ(names.page, "\x83\x5C.html");
    EXPECT_EQ(names.start, "\x83\x5C_left.html");
}

// Upper-cases ASCII letters only and leaves every other byte as it is, matching how thumbnail
// names are formed.
std::string asciiUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return text;
}

// Every hostile name keeps its bytes in every page, each entry once and in list order: in its
// URL form in links and pictures, in its text form in link texts and file names.
TEST(IndexPagesTest, HostileNamesKeepTheirBytesInEveryPage) {
    const Conventions posix = Conventions::posix();
    std::vector<std::pair<std::string, std::string>> entries;
    for (const HostileName& hostile : hostileNames()) {
        // Each name goes under /p/ with an empty title.
        entries.push_back({"/p/" + hostile.name, ""});
    }
    const StringGrid grid = listOf(entries);
    struct Page {
        const char* name;
        std::string bytes;
        std::function<std::string(const HostileName&)> entryLines;
    };
    const std::vector<Page> pages = {
        {"list", listPage(posix, grid).bytes(),
         [](const HostileName& h) {
             return "<A href=\"file:///p/" + h.inUrl + "\">/p/" + h.inText + "</A><BR><BR>\r\n";
         }},
        {"menu", menuPage(posix, grid).bytes(),
         [](const HostileName& h) {
             return "<A href=\"file:///p/" + h.inUrl + "\" TARGET=\"main\">/p/" + h.inText +
                    "</A><BR><BR>\r\n";
         }},
        {"picture gallery", imageGalleryPage(posix, grid).bytes(),
         [](const HostileName& h) {
             return "<A href=\"file:///p/" + h.inUrl + "\">\r\n<IMG SRC=\"file:///p/" + h.inUrl +
                    "\" WIDTH=50%></A><BR>\r\n";
         }},
        {"thumbnail gallery", jpegGalleryPage(posix, grid, "/out/g.html").bytes(),
         [](const HostileName& h) {
             return "<A href=\"file:///p/" + h.inUrl + "\">\r\n<IMG SRC=\"file:///out/Thumb/TH_" +
                    asciiUpper(h.inUrl) + "\"></A><BR>\r\n<B>" + h.inText + "</B><BR><BR>\r\n";
         }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        // pos moves past each match, so the entries must appear in list order without overlapping.
        // On a miss pos stays put, so later entries are still checked.
        std::size_t pos = 0;
        for (const HostileName& hostile : hostileNames()) {
            const std::string lines = page.entryLines(hostile);
            const std::size_t found = page.bytes.find(lines, pos);
            EXPECT_NE(found, std::string::npos) << ::testing::PrintToString(lines);
            pos = found == std::string::npos ? pos : found + lines.size();
        }
        // Counting the links proves no entry was written twice and no name added a link of its
        // own.
        std::size_t links = 0;
        for (std::size_t at = page.bytes.find("<A href="); at != std::string::npos;
             at = page.bytes.find("<A href=", at + 1)) {
            ++links;
        }
        EXPECT_EQ(links, hostileNames().size());
    }
}

struct NameCase {
    PathStyle style;
    std::string pagePath;
    std::string page;
    std::string start;
    std::string menu;
};

TEST(IndexPagesTest, FramePageNames) {
    // Every .html in the file name is matched without regard to case and each occurrence gets the
    // suffix. A name without .html keeps all three names the same. C:list.Html is cut after the
    // drive. A folder named .html is left alone.
    const std::vector<NameCase> cases = {
        {PathStyle::Windows, "C:\\out\\list.html", "list.html", "list_left.html",
         "list_right.html"},
        {PathStyle::Windows, "C:\\out\\LIST.HTML", "LIST.HTML", "LIST_left.html",
         "LIST_right.html"},
        {PathStyle::Windows, "C:\\out\\a.html.html", "a.html.html", "a_left.html_left.html",
         "a_right.html_right.html"},
        {PathStyle::Windows, "C:\\out\\list.htm", "list.htm", "list.htm", "list.htm"},
        {PathStyle::Windows, "C:list.Html", "list.Html", "list_left.html", "list_right.html"},
        {PathStyle::Posix, "/out/list.html", "list.html", "list_left.html", "list_right.html"},
        {PathStyle::Posix, "/out.html/x.HTML", "x.HTML", "x_left.html", "x_right.html"},
    };
    for (const NameCase& c : cases) {
        const Conventions conventions =
            c.style == PathStyle::Windows ? Conventions::windows() : Conventions::posix();
        const FramePageNames names = framePageNames(conventions, c.pagePath);
        EXPECT_EQ(names.page, c.page) << c.pagePath;
        EXPECT_EQ(names.start, c.start) << c.pagePath;
        EXPECT_EQ(names.menu, c.menu) << c.pagePath;
    }
}

TEST(IndexPagesTest, AnEmptyListGivesTheHeadingsAlone) {
    const StringGrid grid = listOf({});
    EXPECT_EQ(listPage(Conventions::posix(), grid).bytes(), crlfLines({heading}));
    // With no entries the picture gallery is just its heading line.
    EXPECT_EQ(imageGalleryPage(Conventions::posix(), grid).lineCount(), 1);
    const std::vector<PageFile> pages = framePages(Conventions::posix(), grid, "/out/list.html");
    // Whatever the list, the frameset has nine lines and the start page six.
    EXPECT_EQ(pages[0].page.lineCount(), 9);
    EXPECT_EQ(pages[1].page.lineCount(), 6);
    EXPECT_EQ(pages[2].page.bytes(), crlfLines({heading}));
}

// On Linux the paths are absolute POSIX paths; the pages are written as real files.
class IndexPagesOnDiskTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    // POSIX conventions match the real absolute paths of the temporary folder.
    const Conventions posix = Conventions::posix();
};

TEST_F(IndexPagesOnDiskTest, TheThreeKindsOfPages) {
    // Only index is created on disk; other is listed without existing, and the pages are written
    // regardless.
    const std::string index = folder.write("web/index.html", "");
    const std::string other = folder.file("web/docs/a.htm");
    const StringGrid grid = workedExampleList(index, other);

    writeListPage(posix, grid, folder.file("list.html"));
    EXPECT_EQ(readBytes(folder.file("list.html")),
              crlfLines({heading, "Top page<BR>",
                         "<A href=\"file://" + index + "\">" + index + "</A><BR><BR>", "<BR>",
                         "<A href=\"file://" + other + "\">" + other + "</A><BR><BR>"}));

    writeFramePages(posix, grid, folder.file("frame.html"));
    EXPECT_EQ(
        readBytes(folder.file("frame.html")),
        crlfLines({"<HTML>", "<HEAD>", "<TITLE>QORVEL</TITLE>", "</HEAD>",
                   "<FRAMESET COLS=\"70%,*\" BORDER=0>",
                   "<FRAME NAME=\"main\" SRC=\"frame_left.html\" scrolling=\"auto\" NORESIZE>",
                   "<FRAME NAME=\"menu\" SRC=\"frame_right.html\" scrolling=\"auto\" NORESIZE>",
                   "</FRAMESET>", "</HTML>"}));
    // Under POSIX conventions the fixed Japanese lines come out as the literals' own bytes, where
    // the Windows example expects Shift-JIS; the chosen page path is listed in full.
    EXPECT_EQ(readBytes(folder.file("frame_left.html")),
              crlfLines({"右のフレームのリンクをクリックするとここに表示されます<BR>", "<BR>",
                         "<BR>構成ファイル<BR>", folder.file("frame.html") + "<BR>",
                         "frame_right.html<BR>", "frame_left.html<BR>"}));
    EXPECT_EQ(
        readBytes(folder.file("frame_right.html")),
        crlfLines({heading, "Top page<BR>",
                   "<A href=\"file://" + index + "\" TARGET=\"main\">" + index + "</A><BR><BR>",
                   "<BR>",
                   "<A href=\"file://" + other + "\" TARGET=\"main\">" + other + "</A><BR><BR>"}));

    writeImageGalleryPage(posix, grid, folder.file("img.html"));
    EXPECT_EQ(readBytes(folder.file("img.html")),
              crlfLines({"<HR><font size=\"+2\"><center>Qorvel(画像表示用)</center></font><HR>",
                         "Top page<BR>", "<A href=\"file://" + index + "\">",
                         "<IMG SRC=\"file://" + index + "\" WIDTH=50%></A><BR>", "<BR>",
                         "<A href=\"file://" + other + "\">",
                         "<IMG SRC=\"file://" + other + "\" WIDTH=50%></A><BR>"}));
}

TEST_F(IndexPagesOnDiskTest, UrlsAreEscapedTextFromPathsIsEscapedTitlesStayAsRead) {
    // The first path holds %, # and ?, and the first title holds a tab, CR LF, markup and an
    // entity.
    const StringGrid grid = listOf(
        {{"/p/50% #1?.html", "\t a<b>&amp; \r\n"}, {"/p/<img src=x onerror=alert(1)>&.html", ""}});
    // In URLs %, #, ? and & are percent-encoded while spaces and angle brackets stay. Link text
    // HTML-escapes <, > and &. The title is only trimmed, and its markup and entity are kept.
    const std::vector<std::string> menuLines = {
        heading, "a<b>&amp;<BR>",
        "<A href=\"file:///p/50%25 %231%3F.html\" TARGET=\"main\">/p/50% #1?.html</A><BR><BR>",
        "<BR>",
        "<A href=\"file:///p/<img src=x onerror=alert(1)>%26.html\" TARGET=\"main\">"
        "/p/&lt;img src=x onerror=alert(1)&gt;&amp;.html</A><BR><BR>"};
    // The page name itself holds <, >, & and #, to check how the derived names are written into
    // the frameset and the start page.
    const std::string pagePath = folder.file("<b>&#.html");
    writeFramePages(posix, grid, pagePath);
    EXPECT_EQ(readBytes(folder.file("<b>&#_right.html")), crlfLines(menuLines));
    const std::string frameset = readBytes(pagePath);
    // In the frameset's SRC the derived start name is percent-encoded like a URL.
    EXPECT_NE(frameset.find("SRC=\"<b>%26%23_left.html\""), std::string::npos) << frameset;
    const std::string start = readBytes(folder.file("<b>&#_left.html"));
    // In the start page the chosen path goes through pageText, and the derived names are
    // HTML-escaped.
    EXPECT_NE(start.find("\r\n" + pageText(pagePath) +
                         "<BR>\r\n&lt;b&gt;&amp;#_right.html<BR>\r\n"
                         "&lt;b&gt;&amp;#_left.html<BR>\r\n"),
              std::string::npos)
        << start;

    writeImageGalleryPage(posix, grid, folder.file("img.html"));
    const std::string gallery = readBytes(folder.file("img.html"));
    EXPECT_NE(gallery.find("<IMG SRC=\"file:///p/50%25 %231%3F.html\" WIDTH=50%>"),
              std::string::npos)
        << gallery;
}

TEST_F(IndexPagesOnDiskTest, ANameWithAColonIsAPathOfTheFolderInTheFrameset) {
    writeFramePages(posix, listOf({}), folder.file("a:b.html"));
    const std::string frameset = readBytes(folder.file("a:b.html"));
    // With a colon in the name the SRC gets a ./ prefix, which keeps the part before the colon
    // from reading as a URL scheme.
    EXPECT_NE(frameset.find("SRC=\"./a:b_left.html\""), std::string::npos) << frameset;
    EXPECT_NE(frameset.find("SRC=\"./a:b_right.html\""), std::string::npos) << frameset;
}

TEST_F(IndexPagesOnDiskTest, ANameWithoutHtmlEndsAsTheMenuPage) {
    const StringGrid grid = listOf({{"/p/a.html", "A"}});
    // list.htm has no .html, so the page, start and menu names coincide. The last of the three
    // writes, the menu page, is what remains, as the folder's only file.
    writeFramePages(posix, grid, folder.file("list.htm"));
    EXPECT_EQ(readBytes(folder.file("list.htm")), menuPage(posix, grid).bytes());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

bool fileExists(const std::string& path) {
    std::error_code error;
    // The error_code form returns false rather than throwing when a name is too long to check.
    return std::filesystem::exists(path, error);
}

// The derived names are longer than the chosen one: a name that the file system takes can give a
// start or menu page name it refuses.
TEST_F(IndexPagesOnDiskTest, APageThatCannotBeCreatedEndsTheWritingAndKeepsTheOnesBefore) {
    // Under the usual 255-byte name limit, stem 245 gives names of 250, 255 and 256 bytes, so only
    // the menu page fails. Stem 246 gives 251 and 256, so the start page already fails and the
    // menu page is never tried.
    for (const std::size_t stemLength : {245u, 246u}) {
        TemporaryFolder out;
        const std::string stem(stemLength, 'n');
        const std::string pagePath = out.file(stem + ".html");
        const std::string start = out.file(stem + "_left.html");
        const std::string menu = out.file(stem + "_right.html");
        try {
            writeFramePages(posix, listOf({}), pagePath);
            ADD_FAILURE() << "no error for " << stemLength;
        } catch (const PlatformError& error) {
            // The error names the first file that could not be created.
            EXPECT_EQ(error.what(), fileCreateMessage(stemLength == 245u ? menu : start));
        }
        // The frameset is written first and stays in place after the failure.
        EXPECT_TRUE(fileExists(pagePath));
        EXPECT_EQ(fileExists(start), stemLength == 245u);
        EXPECT_FALSE(fileExists(menu));
    }
}

} // namespace
} // namespace qorvel::testing
