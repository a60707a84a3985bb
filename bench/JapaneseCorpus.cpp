/*
 * Builds the benchmark's Japanese pages from the installed manual pages and message catalogues.
 * collectJapanesePages sorts both file lists, strips roff escapes from each gzip'd manual, keeps
 * lines with non-ASCII bytes and takes short catalogue translations as titles. It then feeds the
 * manuals' lines, and after them the catalogues' translations, through one PageCutter, whose
 * counters carry over between calls. Sorting keeps pages, titles and lengths the same from run to
 * run on the same files.
 */
#include "JapaneseCorpus.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace qorvel::bench {
namespace {

namespace fs = std::filesystem;

bool hasNonAscii(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string readCompressed(const fs::path& path) {
    const std::string command = "gzip -dc '" + path.string() + "'";
    // pclose is the deleter, so the pipe is closed however the function ends; reading goes on in
    // 64 KiB blocks until fread returns 0.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        throw std::runtime_error("cannot run " + command);
    }
    std::string text;
    std::array<char, 65536> block{};
    std::size_t count = 0;
    while ((count = std::fread(block.data(), 1, block.size(), pipe.get())) > 0) {
        text.append(block.data(), count);
    }
    return text;
}

// A text line of a manual page without its font changes and other escapes; requests and
// comments give "".
std::string proseOfRoffLine(const std::string& line) {
    if (line.empty() || line[0] == '.' || line[0] == '\'') {
        return {};
    }
    std::string prose;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 >= line.size()) {
            prose += line[i];
            continue;
        }
        // From here i is at the escape's letter; each branch leaves i on the last character to
        // drop, and the loop's ++i steps past it. Traced: in \fBx, i goes from 1 to 2 and x is
        // kept; \f(CWx reaches 4; \(em reaches 3, so special characters vanish. \-, \e and a
        // backslashed space keep -, a backslash and a space; \" drops the rest of the line; any
        // other escape is dropped with its letter.
        const char next = line[++i];
        if (next == 'f' || next == '*' || next == 'n') {
            // \fB, \f(CW, \f[B], \*(xx and the like.
            if (i + 1 < line.size() && line[i + 1] == '(') {
                i += 3;
            } else if (i + 1 < line.size() && line[i + 1] == '[') {
                i = line.find(']', i);
                if (i == std::string::npos) {
                    break;
                }
            } else {
                ++i;
            }
        } else if (next == '(') {
            i += 2;
        } else if (next == '-' || next == 'e' || next == ' ') {
            prose += next == 'e' ? '\\' : next;
        } else if (next == '"') {
            break;
        }
    }
    return prose;
}

std::string escapeHtml(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '<') {
            escaped += "&lt;";
        } else if (c == '>') {
            escaped += "&gt;";
        } else if (c == '&') {
            escaped += "&amp;";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The first characters of a UTF-8 text, at most maxBytes of it, cut at a character's start.
std::string leadingCharacters(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    std::size_t end = maxBytes;
    // Steps back over continuation bytes (10xxxxxx) so the cut falls before a lead byte: with
    // 3-byte characters and maxBytes 61, text[61] continues the character starting at 60, so 60
    // bytes are kept.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

// The translations of a GNU message catalogue (.mo), one string each.
std::vector<std::string> translationsOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    // Reads a 32-bit value in the host's byte order, and gives 0 for any offset whose four bytes
    // are not all in the file.
    const auto word = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        if (at + 4 <= bytes.size()) {
            std::memcpy(&value, bytes.data() + at, 4);
        }
        return static_cast<std::size_t>(value);
    };
    std::vector<std::string> strings;
    // The magic number as the host reads it; a catalogue written in the other byte order reads
    // differently and gives no strings.
    if (word(0) != 0x950412DEu) {
        return strings;
    }
    // Offset 8 holds the string count and offset 16 the translation table, whose entries are a
    // length and an offset, 8 bytes each. Entry 0, the header translation of the empty message, is
    // skipped.
    const std::size_t count = word(8);
    const std::size_t table = word(16);
    for (std::size_t i = 1; i < count; ++i) {
        const std::size_t length = word(table + i * 8);
        const std::size_t offset = word(table + i * 8 + 4);
        if (offset + length <= bytes.size()) {
            // Plural forms follow one another, separated by NUL; the first is enough.
            strings.emplace_back(bytes.c_str() + offset);
        }
    }
    return strings;
}

// The Japanese translations of every catalogue, in the catalogues' order, each on one line.
std::vector<std::vector<std::string>> catalogueTexts(int& catalogues) {
    std::vector<std::vector<std::string>> texts;
    const fs::path folder = "/usr/share/locale/ja/LC_MESSAGES";
    if (!fs::is_directory(folder)) {
        return texts;
    }
    std::vector<fs::path> paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".mo") {
            paths.push_back(entry.path());
        }
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        ++catalogues;
        // Every catalogue gets an entry, even with no Japanese, and newlines become spaces so that
        // each translation is one paragraph.
        std::vector<std::string>& catalogue = texts.emplace_back();
        for (std::string text : translationsOf(path)) {
            if (hasNonAscii(text)) {
                std::replace(text.begin(), text.end(), '\n', ' ');
                catalogue.push_back(text);
            }
        }
    }
    return texts;
}

// Short titles: up to eight translations of each catalogue, of a title's length, without format
// directives.
std::vector<std::string> titlesOf(const std::vector<std::vector<std::string>>& catalogues) {
    std::vector<std::string> titles;
    for (const std::vector<std::string>& catalogue : catalogues) {
        int taken = 0;
        for (const std::string& text : catalogue) {
            // Leaving out %, <, > and & keeps out format directives and titles that escaping would
            // change; titles run from 6 to 90 bytes.
            if (text.find_first_of("%<>&") == std::string::npos && text.size() >= 6 &&
                text.size() <= 90 && taken < 8) {
                titles.push_back(text);
                ++taken;
            }
        }
    }
    return titles;
}

std::vector<std::string> proseOfManual(const fs::path& path) {
    const std::string text = readCompressed(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A last line without a newline is read too; end + 1 then passes the text's end and stops the
    // loop.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        std::string prose = proseOfRoffLine(text.substr(start, end - start));
        if (hasNonAscii(prose)) {
            lines.push_back(std::move(prose));
        }
        start = end + 1;
    }
    return lines;
}

// Cuts paragraphs into pages of varied length; half the titles come from the catalogues, half
// are the page's own first words.
class PageCutter {
public:
    PageCutter(std::vector<JapanesePage>& pages, const std::vector<std::string>& titles)
        : pages_(pages), titles_(titles) {}

    // Paragraphs gather until their UTF-8 bytes reach the current target, and then the page
    // closes: with a target of 90, paragraphs of 50 and 50 bytes make one page of 100. Paragraphs
    // left when the list ends are dropped. Even-numbered pages take the next catalogue title while
    // any remain; the rest take up to 60 bytes of their first paragraph.
    void cut(const std::vector<std::string>& paragraphs) {
        JapanesePage page;
        std::size_t size = 0;
        for (const std::string& paragraph : paragraphs) {
            page.paragraphs.push_back(paragraph);
            size += paragraph.size();
            if (size >= lengths[nextLength_ % lengths.size()]) {
                page.title = (pages_.size() % 2 == 0 && nextTitle_ < titles_.size())
                                 ? titles_[nextTitle_++]
                                 : leadingCharacters(page.paragraphs.front(), 60);
                pages_.push_back(std::move(page));
                page = JapanesePage();
                size = 0;
                ++nextLength_;
            }
        }
    }

    // Pages whose only Japanese is their title, from every other title left.
    void addTitlePages() {
        // Starts at the first title no page took and steps by two, so half of the rest become
        // pages.
        for (std::size_t i = nextTitle_; i < titles_.size(); i += 2) {
            pages_.push_back(JapanesePage{titles_[i], {}});
        }
    }

private:
    // Japanese text of varied length per page, in UTF-8 bytes.
    static constexpr std::array<std::size_t, 6> lengths = {90, 360, 600, 900, 1800, 3600};

    std::vector<JapanesePage>& pages_;
    const std::vector<std::string>& titles_;
    std::size_t nextTitle_ = 0;
    std::size_t nextLength_ = 0;
};

} // namespace

JapaneseSources collectJapanesePages() {
    JapaneseSources sources;
    std::vector<fs::path> manuals;
    if (fs::is_directory("/usr/share/man/ja")) {
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator("/usr/share/man/ja")) {
            if (entry.is_regular_file() && entry.path().extension() == ".gz") {
                manuals.push_back(entry.path());
            }
        }
    }
    std::sort(manuals.begin(), manuals.end());
    // The catalogues serve twice: their short translations as titles and, after every manual, all
    // their translations as paragraphs.
    const std::vector<std::vector<std::string>> catalogues = catalogueTexts(sources.catalogues);
    const std::vector<std::string> titles = titlesOf(catalogues);
    PageCutter cutter(sources.pages, titles);
    for (const fs::path& manual : manuals) {
        ++sources.manualPages;
        cutter.cut(proseOfManual(manual));
    }
    for (const std::vector<std::string>& catalogue : catalogues) {
        cutter.cut(catalogue);
    }
    cutter.addTitlePages();
    return sources;
}

std::string htmlOfPage(const JapanesePage& page, const std::string& declaration) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n" + declaration + "<title>" +
                       escapeHtml(page.title) + "</title>\n</head>\n<body>\n";
    for (const std::string& paragraph : page.paragraphs) {
        html += "<p>" + escapeHtml(paragraph) + "</p>\n";
    }
    return html + "</body>\n</html>\n";
}

std::optional<std::string> convertWithIconv(const std::string& utf8, TextEncoding encoding) {
    const char* name = "UTF-8";
    switch (encoding) {
    case TextEncoding::ShiftJis:
        name = "CP932";
        break;
    case TextEncoding::EucJp:
        name = "EUC-JP";
        break;
    case TextEncoding::Iso2022Jp:
        name = "ISO-2022-JP";
        break;
    case TextEncoding::Utf16LE:
        name = "UTF-16LE";
        break;
    case TextEncoding::Utf16BE:
        name = "UTF-16BE";
        break;
    // UTF-8 needs no conversion and comes back as given, a BOM included.
    case TextEncoding::Utf8:
        return utf8;
    }
    iconv_t converter = iconv_open(name, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("iconv cannot convert to ") + name);
    }
    // Four output bytes for each input byte, plus 16, is the room given; a conversion needing more
    // fails and gives nothing.
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* target = out.data();
    std::size_t outLeft = out.size();
    // iconv returns (size_t)-1 on any failure, such as a character with no place in the target.
    // The second call, with no input, writes what ends a shift state, such as ISO-2022-JP's escape
    // back to ASCII.
    const bool converted =
        iconv(converter, &in, &inLeft, &target, &outLeft) != static_cast<std::size_t>(-1) &&
        iconv(converter, nullptr, nullptr, &target, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!converted) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace qorvel::bench
