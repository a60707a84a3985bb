/*
 * Builds index pages as bytes in memory and writes them to disk. PageText appends pieces and CR LF
 * line ends. URLs and text taken from paths go through one byte-replacement table each.
 * forEachPageEntry walks the grid rows, handing writers each path and trimmed title. The free
 * functions return the same escapes as strings, plus the two page headings.
 */
#include "pages/PageFrame.h"

#include "base/PathRules.h"
#include "base/TextLineFile.h"

#include <array>
#include <utility>

namespace qorvel {
namespace {

bool isBlank(char c) {
    // Every control byte and the space count as blank. Bytes from 0x80 up never do, since the cast
    // keeps them above 0x20.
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

// A byte's replacement, or empty text for a byte that stays. The bytes replaced are all under
// 0x40, so none of them is ever the second byte of a Shift-JIS character and a byte-wise walk is
// exact in both code pages.
struct ReplacementTable {
    std::array<bool, 256> replaced;
    std::array<std::string_view, 256> replacement;
};

constexpr ReplacementTable
replacementTable(std::initializer_list<std::pair<char, std::string_view>> replacements) {
    // Bytes that are not listed stay false with an empty view. A byte listed twice keeps its last
    // replacement.
    ReplacementTable table{};
    for (const auto& [byte, replacement] : replacements) {
        table.replaced[static_cast<unsigned char>(byte)] = true;
        table.replacement[static_cast<unsigned char>(byte)] = replacement;
    }
    return table;
}

constexpr ReplacementTable urlReplacements = replacementTable({{'%', "%25"},
                                                               {'&', "%26"},
                                                               {'#', "%23"},
                                                               {'?', "%3F"},
                                                               {'"', "%22"},
                                                               {'\t', "%09"},
                                                               {'\n', "%0A"},
                                                               {'\r', "%0D"}});
constexpr ReplacementTable textReplacements =
    replacementTable({{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}});

// Appends the text with each byte that has a replacement replaced; the runs between are
// appended whole.
void appendReplacing(std::string& out, std::string_view text, const ReplacementTable& table) {
    const char* run = text.data();
    const char* const end = run + text.size();
    // Example with textReplacements and "a&b": the scan stops at "&", appends run "a" and then
    // "&amp;", and run moves to "b". The next pass reaches end and appends "b", giving "a&amp;b".
    // Empty text appends nothing.
    for (const char* p = run;; ++p) {
        while (p != end && !table.replaced[static_cast<unsigned char>(*p)]) {
            ++p;
        }
        out.append(run, static_cast<std::size_t>(p - run));
        if (p == end) {
            return;
        }
        out += table.replacement[static_cast<unsigned char>(*p)];
        // run skips the replaced byte, and the loop's ++p moves p to the same place before the
        // next scan.
        run = p + 1;
    }
}

} // namespace

void PageText::addLine(std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        // Pieces go in as given; nothing is escaped here.
        bytes_ += piece;
    }
    endLine();
}

PageText& PageText::add(std::string_view bytes) {
    bytes_ += bytes;
    return *this;
}

PageText& PageText::addUrl(std::string_view url) {
    appendReplacing(bytes_, url, urlReplacements);
    return *this;
}

PageText& PageText::addPathText(std::string_view text) {
    appendReplacing(bytes_, text, textReplacements);
    return *this;
}

void PageText::endLine() {
    bytes_ += "\r\n";
    // lineCount_ counts line ends only, so pieces added after the last endLine are in bytes_ but
    // not counted.
    ++lineCount_;
}

void forEachPageEntry(const StringGrid& grid, const std::function<void(const PageEntry&)>& visit) {
    // The walk of walkEntries, reading each row's cells once.
    for (int row = 1;; ++row) {
        const CellText path = grid.cell(0, row);
        // Only column 0 ends the walk.
        if (path.empty()) {
            return;
        }
        // An empty or all-blank title still yields an entry.
        visit(PageEntry{row, path, trimmedView(grid.cell(2, row))});
    }
}

std::string escapeUrl(std::string_view url) {
    std::string result;
    appendReplacing(result, url, urlReplacements);
    return result;
}

std::string pageUrl(const Conventions& conventions, const std::string& path) {
    return escapeUrl(fileUrl(conventions, path));
}

std::string pageGalleryUrl(const Conventions& conventions, const std::string& path) {
    return escapeUrl(galleryUrl(conventions, path));
}

std::string pageText(std::string_view text) {
    std::string result;
    appendReplacing(result, text, textReplacements);
    return result;
}

std::string_view listPageHeading() {
    return R"(<HR><font size="+2"><center>Qorvel</center></font><HR>)";
}

std::string galleryPageHeading(const Conventions& conventions) {
    // The heading holds non-ASCII text, so it is converted from UTF-8 on each call into the
    // conventions' code page; the list heading needs no conversion.
    return conventions.codePage.fromUtf8(
        R"(<HR><font size="+2"><center>Qorvel(画像表示用)</center></font><HR>)");
}

void savePage(const std::string& path, const PageText& page) {
    writeFileBytes(path, page.bytes());
}

} // namespace qorvel
