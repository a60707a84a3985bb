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
    forEachPageEntry(grid, [&](const PageEntry& entry) {
        estimate += 2 * entry.path.size() + entry.title.size() + 64;
    });
    page.reserve(estimate);
    forEachPageEntry(grid, [&](const PageEntry& entry) {
        page.add(entry.title).add("<BR>").endLine();
        page.add("<A href=\"")
            .addUrl(fileUrl(conventions, entry.path))
            .add("\"")
            .add(linkAttributes)
            .add(">")
            .addPathText(linkText(conventions, entry.path))
            .add("</A><BR><BR>")
            .endLine();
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
