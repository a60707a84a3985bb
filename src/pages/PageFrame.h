#pragma once

// The page-writing frame that every index-page writer shares.
//
// How a writer uses it:
//  - core: make a PageText, add the heading line, then for each PageEntry that forEachPageEntry
//    yields add the entry's lines (URLs through pageUrl, pageGalleryUrl or addUrl, text taken from
//    a path through pageText or addPathText, the title as it is), and hand the page to savePage.
//  - window: the handler calls TForm1::writeIndexPage with a function that builds and saves the
//    page(s) at the path it is given. writeIndexPage asks SDg (a cancel ends it before anything
//    happens), runs that function, and then ShowWrittenPage with the path. A failure thrown by the
//    function ends the command before anything is shown or opened.

#include "base/Conventions.h"
#include "grid/StringGrid.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qorvel {

// A page in memory: its lines, each followed by CR LF, held as the bytes that go to disk.
class PageText {
public:
    // One line made of the pieces in order.
    void addLine(std::initializer_list<std::string_view> pieces);
    // One line piece by piece: the pieces, then endLine().
    PageText& add(std::string_view bytes);
    // A URL, escaped as escapeUrl does.
    PageText& addUrl(std::string_view url);
    // Text taken from a path, escaped as pageText does.
    PageText& addPathText(std::string_view text);
    void endLine();
    // Room for this many bytes more, so that a large page is not copied while it grows.
    void reserve(std::size_t count) { bytes_.reserve(bytes_.size() + count); }

    const std::string& bytes() const { return bytes_; }
    int lineCount() const { return lineCount_; }

private:
    std::string bytes_;
    int lineCount_ = 0;
};

// One entry of the row walk: the full path of column 0 and the title of column 2 with every byte
// from 0x00 to 0x20 removed from both ends. Both point into the grid's cells.
struct PageEntry {
    int row;
    CellText path;
    std::string_view title;
};

// Rows 1, 2, ... up to, not including, the first row whose full path is empty.
void forEachPageEntry(const StringGrid& grid, const std::function<void(const PageEntry&)>& visit);

// A URL as written into a page (an href or SRC value): "%", "#", "?" and the double quote are
// written as "%25", "%23", "%3F" and "%22" so that the browser opens the named file; "&" as
// "%26", since the attribute's text would read "&amp;" in a name as "&"; tab, LF and CR as "%09",
// "%0A" and "%0D", since a browser drops them from a URL and would open another file.
std::string escapeUrl(std::string_view url);
// The file URL of a path (links of the list and menu pages), escaped.
std::string pageUrl(const Conventions& conventions, const std::string& path);
// The gallery URL of a path (links and images of the galleries), escaped.
std::string pageGalleryUrl(const Conventions& conventions, const std::string& path);
// Text taken from a path and written as page text: "&", "<" and ">" written as "&amp;", "&lt;"
// and "&gt;", so that no file name puts markup into a page.
std::string pageText(std::string_view text);

// The heading line of the list page and the menu page.
std::string_view listPageHeading();
// The heading line of the two picture galleries, in the code page of the conventions.
std::string galleryPageHeading(const Conventions& conventions);

// Saves the page at the path at once, replacing an older file atomically; a failure raises the
// platform's error and leaves the old file whole.
void savePage(const std::string& path, const PageText& page);

} // namespace qorvel
