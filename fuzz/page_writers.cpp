// The page writers on a file list made from the input: no path puts markup into a page.
//
// Paths and the page's own path are any bytes, titles any bytes but "<" (titles are written as
// read). The property: the markup of every page, each tag with the text of its quoted values
// left out, is exactly the markup of the same page built from the same titles with every path
// replaced by a plain "x". A "<" from a path that is not written as "&lt;", or a double quote
// that closes a value early, changes the markup and fails the check.

#include "grid/StringGrid.h"
#include "pages/FramePages.h"
#include "pages/ImageGalleryPage.h"
#include "pages/JpegGallery.h"
#include "pages/ListPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using qorvel::Conventions;
using qorvel::StringGrid;

struct Entry {
    std::string path;
    std::string title;
};

// The tags of a page in order, each from its "<" to its ">", with what lies between the double
// quotes of its values dropped; text outside the tags is skipped.
std::vector<std::string> markupOf(const std::string& page) {
    std::vector<std::string> tags;
    std::string tag;
    bool inTag = false;
    bool inQuotes = false;
    for (const char c : page) {
        if (!inTag) {
            if (c == '<') {
                inTag = true;
                tag = "<";
            }
            continue;
        }
        if (c == '"') {
            inQuotes = !inQuotes;
            tag += c;
        } else if (!inQuotes) {
            tag += c;
            if (c == '>') {
                tags.push_back(tag);
                inTag = false;
            }
        }
    }
    if (inTag) {
        tags.push_back(tag);
    }
    return tags;
}

StringGrid listOf(const std::vector<Entry>& entries) {
    StringGrid grid;
    grid.setRowCount(static_cast<int>(entries.size()) + 2);
    int row = 1;
    for (const Entry& entry : entries) {
        grid.setCell(0, row, entry.path);
        grid.setCell(2, row, entry.title);
        ++row;
    }
    return grid;
}

// Every page the writers make of the list, saved at pagePath.
std::vector<std::string> pagesOf(const Conventions& conventions, const std::vector<Entry>& entries,
                                 const std::string& pagePath) {
    const StringGrid grid = listOf(entries);
    std::vector<std::string> pages{
        qorvel::listPage(conventions, grid).bytes(),
        qorvel::menuPage(conventions, grid).bytes(),
        qorvel::imageGalleryPage(conventions, grid).bytes(),
        qorvel::jpegGalleryPage(conventions, grid, pagePath).bytes(),
    };
    for (const qorvel::PageFile& file : qorvel::framePages(conventions, grid, pagePath)) {
        pages.push_back(file.page.bytes());
    }
    return pages;
}

// The same list with every path a plain name; an empty path, which ends the list, stays empty.
std::vector<Entry> withPlainPaths(std::vector<Entry> entries) {
    for (Entry& entry : entries) {
        if (!entry.path.empty()) {
            entry.path = "x";
        }
    }
    return entries;
}

void check(const Conventions& conventions, const std::vector<Entry>& entries,
           const std::string& pagePath) {
    const std::vector<std::string> pages = pagesOf(conventions, entries, pagePath);
    const std::vector<std::string> plain = pagesOf(conventions, withPlainPaths(entries), "x.html");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (markupOf(pages[i]) != markupOf(plain[i])) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const bool windows = provider.ConsumeBool();
    const std::string pagePath = provider.ConsumeRandomLengthString(256);
    std::vector<Entry> entries;
    while (provider.remaining_bytes() > 0 && entries.size() < 32) {
        Entry entry{provider.ConsumeRandomLengthString(256),
                    provider.ConsumeRandomLengthString(256)};
        std::erase(entry.title, '<');
        entries.push_back(std::move(entry));
    }
    check(windows ? Conventions::windows() : Conventions::posix(), entries, pagePath);
    return 0;
}
