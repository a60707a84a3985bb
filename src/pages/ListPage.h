#pragma once

#include "base/Conventions.h"
#include "grid/StringGrid.h"
#include "pages/PageFrame.h"

#include <string>

namespace qorvel {

// The list page: the heading line, then for every entry its title followed by "<BR>" and a link
// to its file whose text is the path with "/" separators.
PageText listPage(const Conventions& conventions, const StringGrid& grid);
// The framed index's menu page: the list page whose links open in the frame "main".
PageText menuPage(const Conventions& conventions, const StringGrid& grid);

void writeListPage(const Conventions& conventions, const StringGrid& grid,
                   const std::string& pagePath);

} // namespace qorvel
