#include "pages/PageFrame.h"

#include "base/PathRules.h"
#include "base/TextLineFile.h"
#include "grid/FileList.h"

namespace qorvel {
namespace {

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view trimmedView(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The bytes replaced below are all under 0x40, so none of them is ever the second byte of a
// Shift-JIS character and a byte-wise walk is exact in both code pages.
template <typename Replacement>
std::string replaceBytes(std::string_view text, Replacement replacementOf) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        const std::string_view replacement = replacementOf(c);
        if (replacement.empty()) {
            result += c;
        } else {
            result += replacement;
        }
    }
    return result;
}

} // namespace

void PageText::addLine(std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        bytes_ += piece;
    }
    bytes_ += "\r\n";
    ++lineCount_;
}

void forEachPageEntry(const StringGrid& grid, const std::function<void(const PageEntry&)>& visit) {
    walkEntries(grid, 1, [&grid, &visit](int row) {
        visit(PageEntry{row, grid.cell(0, row), trimmedView(grid.cell(2, row))});
    });
}

std::string escapeUrl(std::string_view url) {
    return replaceBytes(url, [](char c) -> std::string_view {
        switch (c) {
        case '%':
            return "%25";
        case '#':
            return "%23";
        case '?':
            return "%3F";
        case '"':
            return "%22";
        default:
            return {};
        }
    });
}

std::string pageUrl(const Conventions& conventions, const std::string& path) {
    return escapeUrl(fileUrl(conventions, path));
}

std::string pageGalleryUrl(const Conventions& conventions, const std::string& path) {
    return escapeUrl(galleryUrl(conventions, path));
}

std::string pageText(std::string_view text) {
    return replaceBytes(text, [](char c) -> std::string_view {
        switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        default:
            return {};
        }
    });
}

std::string_view listPageHeading() {
    return R"(<HR><font size="+2"><center>Qorvel</center></font><HR>)";
}

std::string galleryPageHeading(const Conventions& conventions) {
    return conventions.codePage.fromUtf8(
        R"(<HR><font size="+2"><center>Qorvel(画像表示用)</center></font><HR>)");
}

void savePage(const std::string& path, const PageText& page) {
    writeFileBytes(path, page.bytes());
}

} // namespace qorvel
