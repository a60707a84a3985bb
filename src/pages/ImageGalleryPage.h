#pragma once

#include "base/Conventions.h"
#include "grid/StringGrid.h"
#include "pages/PageFrame.h"

#include <string>

namespace qorvel {

// The gallery of pictures in any format: the gallery heading, then for every entry its title
// followed by "<BR>" and its picture at half the page's width, linked to its file. The listed
// files are never opened.
PageText imageGalleryPage(const Conventions& conventions, const StringGrid& grid);

void writeImageGalleryPage(const Conventions& conventions, const StringGrid& grid,
                           const std::string& pagePath);

} // namespace qorvel
