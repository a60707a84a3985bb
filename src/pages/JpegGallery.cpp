/*
 * Maps each grid entry to a thumbnail path in a Thumb folder beside the page, and writes the JPEG
 * gallery page. galleryPictures and jpegGalleryPage walk the entries in the same order, so
 * position n in one is position n in the other. Both use thumbnailPath, so the page names the same
 * files the pictures list does.
 */
#include "pages/JpegGallery.h"

#include "base/PathRules.h"

#include <filesystem>
#include <system_error>

namespace qorvel {
namespace {

std::string upperCased(const CodePage& codePage, std::string text) {
    // Steps by whole characters of the code page, so a trailing byte of a multibyte character that
    // falls in 'a' to 'z' is never changed.
    for (std::size_t pos = 0; pos < text.size(); pos += codePage.charLength(text, pos)) {
        if (text[pos] >= 'a' && text[pos] <= 'z') {
            text[pos] = static_cast<char>(text[pos] - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

std::string thumbnailFolder(const Conventions& conventions, const std::string& pagePath) {
    return joinPath(conventions, folderPart(conventions, pagePath), "Thumb");
}

std::string thumbnailPath(const Conventions& conventions, const std::string& pagePath,
                          const std::string& entryPath) {
    const std::string folder = thumbnailFolder(conventions, pagePath);
    const std::string name = fileNameOf(conventions, entryPath);
    // On Windows the whole path is upper-cased, folder included, and the prefix th_ becomes TH_.
    // Elsewhere only the name is, so "photo.jpg" becomes "TH_PHOTO.JPG" and the folder stays as
    // written.
    if (conventions.style == PathStyle::Windows) {
        return upperCased(conventions.codePage, joinPath(conventions, folder, "th_" + name));
    }
    return joinPath(conventions, folder, "TH_" + upperCased(conventions.codePage, name));
}

void makeThumbnailFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directory(folder, ignored);
}

std::vector<GalleryPicture> galleryPictures(const Conventions& conventions, const StringGrid& grid,
                                            const std::string& pagePath) {
    std::vector<GalleryPicture> pictures;
    forEachPageEntry(grid, [&](const PageEntry& entry) {
        const std::string source(entry.path);
        pictures.push_back({source, thumbnailPath(conventions, pagePath, source)});
    });
    return pictures;
}

PageText jpegGalleryPage(const Conventions& conventions, const StringGrid& grid,
                         const std::string& pagePath, const std::vector<bool>& leftOut) {
    PageText page;
    page.addLine({galleryPageHeading(conventions)});
    std::size_t position = 0;
    forEachPageEntry(grid, [&](const PageEntry& entry) {
        // Position counts every entry, omitted ones too. Entries past the end of a shorter leftOut
        // are shown.
        const bool omitted = position < leftOut.size() && leftOut[position];
        ++position;
        if (omitted) {
            return;
        }
        const std::string source(entry.path);
        page.addLine({entry.title, "<BR>"});
        page.addLine({"<A href=\"", pageGalleryUrl(conventions, source), "\">"});
        page.addLine({"<IMG SRC=\"",
                      pageGalleryUrl(conventions, thumbnailPath(conventions, pagePath, source)),
                      "\"></A><BR>"});
        page.addLine({"<B>", pageText(fileNameOf(conventions, source)), "</B><BR><BR>"});
    });
    return page;
}

} // namespace qorvel
