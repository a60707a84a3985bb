#include "pages/ListPage.h"

#include "base/PathRules.h"

#include <string_view>

namespace qorvel {
namespace {

PageText linkListPage(const Conventions& conventions, const StringGrid& grid,
                      std::string_view linkAttributes) {
    PageText page;
    page.addLine({listPageHeading()});
    // Room for the whole page first: a list of 100,000 entries is not copied while it grows.
    std::size_t estimate = 0;
    for (int row = 1;; ++row) {
        const std::size_t pathSize = grid.cell(0, row).size();
        if (pathSize == 0) {
            break;
        }
        estimate += 2 * pathSize + grid.cell(2, row).size() + 64;
    }
    page.reserve(estimate + estimate / 8);
    // One piece of text for each entry's URL and link text, reused.
    std::string piece;
    forEachPageEntry(grid, [&](const PageEntry& entry) {
        page.add(entry.title).add("<BR>").endLine();
        piece.clear();
        appendFileUrl(piece, conventions, entry.path);
        page.add("<A href=\"").addUrl(piece).add("\"").add(linkAttributes).add(">");
        piece.clear();
        appendLinkText(piece, conventions, entry.path);
        page.addPathText(piece).add("</A><BR><BR>").endLine();
    });
    return page;
}

} // namespace

PageText listPage(const Conventions& conventions, const StringGrid& grid) {
    return linkListPage(conventions, grid, "");
}

PageText menuPage(const Conventions& conventions, const StringGrid& grid) {
    return linkListPage(conventions, grid, " TARGET=\"main\"");
}

void writeListPage(const Conventions& conventions, const StringGrid& grid,
                   const std::string& pagePath) {
    savePage(pagePath, listPage(conventions, grid));
}

} // namespace qorvel
