#include "pages/ListPage.h"

#include "base/PathRules.h"

#include <string_view>

namespace qorvel {
namespace {

PageText linkListPage(const Conventions& conventions, const StringGrid& grid,
                      std::string_view linkAttributes) {
    PageText page;
    page.addLine({listPageHeading()});
    forEachPageEntry(grid, [&](const PageEntry& entry) {
        const std::string path(entry.path);
        page.addLine({entry.title, "<BR>"});
        page.addLine({"<A href=\"", pageUrl(conventions, path), "\"", linkAttributes, ">",
                      pageText(linkText(conventions, path)), "</A><BR><BR>"});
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
