#include "pages/FramePages.h"

#include "base/PathRules.h"
#include "pages/ListPage.h"

#include <string_view>

namespace qorvel {
namespace {

constexpr std::string_view htmlExtension = ".html";

bool isHtmlExtensionAt(std::string_view name, std::size_t pos) {
    if (name.size() - pos < htmlExtension.size()) {
        return false;
    }
    for (std::size_t i = 0; i < htmlExtension.size(); ++i) {
        char c = name[pos + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != htmlExtension[i]) {
            return false;
        }
    }
    return true;
}

// Each ".html" in any letter case, left to right. Its "." is below 0x40, so it never is the
// second byte of a Shift-JIS character and the bytes after it are single-byte characters.
std::string replaceHtmlExtension(std::string_view name, std::string_view replacement) {
    std::string result;
    std::size_t pos = 0;
    while (pos < name.size()) {
        if (isHtmlExtensionAt(name, pos)) {
            result += replacement;
            pos += htmlExtension.size();
        } else {
            result += name[pos];
            ++pos;
        }
    }
    return result;
}

// A bare name as a relative URL of the frameset. A ":" would make the text before it read as a
// URL scheme, so such a name is marked as a path of the current folder.
std::string relativeUrl(const std::string& name) {
    const std::string url = escapeUrl(name);
    return name.find(':') == std::string::npos ? url : "./" + url;
}

PageText framesetPage(const FramePageNames& names) {
    PageText page;
    page.addLine({"<HTML>"});
    page.addLine({"<HEAD>"});
    page.addLine({"<TITLE>QORVEL</TITLE>"});
    page.addLine({"</HEAD>"});
    page.addLine({"<FRAMESET COLS=\"70%,*\" BORDER=0>"});
    page.addLine({"<FRAME NAME=\"main\" SRC=\"", relativeUrl(names.start),
                  "\" scrolling=\"auto\" NORESIZE>"});
    page.addLine({"<FRAME NAME=\"menu\" SRC=\"", relativeUrl(names.menu),
                  "\" scrolling=\"auto\" NORESIZE>"});
    page.addLine({"</FRAMESET>"});
    page.addLine({"</HTML>"});
    return page;
}

PageText startPage(const Conventions& conventions, const std::string& pagePath,
                   const FramePageNames& names) {
    const CodePage& codePage = conventions.codePage;
    PageText page;
    page.addLine({codePage.fromUtf8("右のフレームのリンクをクリックするとここに表示されます<BR>")});
    page.addLine({"<BR>"});
    page.addLine({codePage.fromUtf8("<BR>構成ファイル<BR>")});
    page.addLine({pageText(pagePath), "<BR>"});
    page.addLine({pageText(names.menu), "<BR>"});
    page.addLine({pageText(names.start), "<BR>"});
    return page;
}

} // namespace

FramePageNames framePageNames(const Conventions& conventions, const std::string& pagePath) {
    std::string page = fileNameOf(conventions, pagePath);
    std::string start = replaceHtmlExtension(page, "_left.html");
    std::string menu = replaceHtmlExtension(page, "_right.html");
    return {std::move(page), std::move(start), std::move(menu)};
}

std::vector<PageFile> framePages(const Conventions& conventions, const StringGrid& grid,
                                 const std::string& pagePath) {
    const FramePageNames names = framePageNames(conventions, pagePath);
    // The folder part as chosen, separator included, so the pages lie side by side.
    const std::string folder = pagePath.substr(0, pagePath.size() - names.page.size());
    std::vector<PageFile> pages;
    pages.push_back({pagePath, framesetPage(names)});
    pages.push_back({folder + names.start, startPage(conventions, pagePath, names)});
    pages.push_back({folder + names.menu, menuPage(conventions, grid)});
    return pages;
}

void writeFramePages(const Conventions& conventions, const StringGrid& grid,
                     const std::string& pagePath) {
    for (const PageFile& file : framePages(conventions, grid, pagePath)) {
        savePage(file.path, file.page);
    }
}

} // namespace qorvel
