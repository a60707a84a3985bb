/*
 * Builds the picture gallery from the grid's page entries. Each entry gets its title line, then
 * one URL used both as the link and as the image shown inside it. writeImageGalleryPage saves the
 * whole page at the chosen path.
 */
#include "pages/ImageGalleryPage.h"

namespace qorvel {

PageText imageGalleryPage(const Conventions& conventions, const StringGrid& grid) {
    PageText page;
    page.addLine({galleryPageHeading(conventions)});
    forEachPageEntry(grid, [&](const PageEntry& entry) {
        const std::string url = pageGalleryUrl(conventions, std::string(entry.path));
        page.addLine({entry.title, "<BR>"});
        page.addLine({"<A href=\"", url, "\">"});
        page.addLine({"<IMG SRC=\"", url, "\" WIDTH=50%></A><BR>"});
    });
    return page;
}

void writeImageGalleryPage(const Conventions& conventions, const StringGrid& grid,
                           const std::string& pagePath) {
    savePage(pagePath, imageGalleryPage(conventions, grid));
}

} // namespace qorvel
