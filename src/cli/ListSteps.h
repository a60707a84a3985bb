#pragma once

// The steps of the list commands, each a core command of the window with progress and
// interruption around it; index runs several of them in one go.

#include "cli/Utils.h"
#include "collect/FolderScan.h"
#include "pages/GalleryOptions.h"

#include <string>
#include <vector>

namespace qorvel::cli {

// Appends every file of the folders' trees whose extension matches, as the window's folder
// scan does. A folder that cannot be listed is shown as the window's "error:" text and the walk
// goes on; the result is false when one could not be listed.
bool scanFolders(const std::vector<std::string>& folders, const ExtensionPair& extensions,
                 bool showProgress, FileList& list);

// The title pass from the entry at startRow (1 for the first), as the window's title command.
// convertTitles stores every title in the host's code page, as the window's option does.
void readListTitles(FileList& list, int startRow, bool convertTitles, bool showProgress);

enum class SortKey { Name, Title };
// The window's sort, collated for the user's locale.
void sortList(FileList& list, SortKey key);

enum class PageKind { List, Frame, Jpeg, Images };
// Writes the page (and, for a gallery, its thumbnails) at the path exactly as the window's
// command does. Jpeg uses jobs workers and the gallery options; it returns the pictures left out
// of the page, in list order (only when skipping unreadable pictures).
std::vector<LeftOutPicture> writePage(const FileList& list, PageKind kind,
                                      const std::string& pagePath, unsigned jobs, bool showProgress,
                                      const GalleryOptions& gallery = {});

// Each left-out picture on standard error as "qorvel-cli: PATH: failure".
void reportLeftOutPictures(const std::vector<LeftOutPicture>& leftOut);

// Hands the written page to the desktop's opener (xdg-open), as the window's option does.
void openPage(const std::string& pagePath);

} // namespace qorvel::cli
