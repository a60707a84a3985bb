#pragma once

#include "base/Conventions.h"
#include "grid/StringGrid.h"
#include "pages/PageFrame.h"

#include <string>
#include <vector>

namespace qorvel {

// The framed index's file names: the chosen page's name, and from it the start page's and the
// menu page's, each occurrence of ".html" (any letter case) replaced by "_left.html" and
// "_right.html". A name without ".html" gives the same name three times.
struct FramePageNames {
    std::string page;
    std::string start;
    std::string menu;
};
FramePageNames framePageNames(const Conventions& conventions, const std::string& pagePath);

// A page with the path it is saved at.
struct PageFile {
    std::string path;
    PageText page;
};

// The frameset page at the chosen path, then the start page and the menu page beside it in the
// same folder, in the order they are written.
std::vector<PageFile> framePages(const Conventions& conventions, const StringGrid& grid,
                                 const std::string& pagePath);

// Saves the three pages in order; a page that cannot be saved ends the writing, the ones before
// it stay.
void writeFramePages(const Conventions& conventions, const StringGrid& grid,
                     const std::string& pagePath);

} // namespace qorvel
