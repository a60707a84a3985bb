// How often the encoding detector names a Japanese page's encoding right, and how often the
// converting title pass reads its title right, over pages of real Japanese prose in UTF-8,
// Shift_JIS, EUC-JP and ISO-2022-JP, with and without a byte-order mark or declared charset.
// Pages hold "200 bytes or more" of Japanese text when their non-ASCII characters take at least
// 200 bytes in Shift_JIS or EUC-JP (two bytes each). Run with --misses to list the misses.

#include "BenchFolder.h"
#include "JapaneseCorpus.h"
#include "base/PathRules.h"
#include "grid/FileList.h"
#include "lists/PageTitle.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace qorvel;
using qorvel::bench::JapanesePage;

// This order sets the order of each page's files, of the title-alone checks and of the printed
// rows.
constexpr std::array<TextEncoding, 4> pageEncodings = {
    TextEncoding::Utf8, TextEncoding::ShiftJis, TextEncoding::EucJp, TextEncoding::Iso2022Jp};

// Declared counts both a declared charset and the UTF-8 byte-order mark. Undeclared is never
// filled on its own: it adds every UndeclaredLong and UndeclaredShort result. ColumnCount sizes
// the tally arrays, so columnNames must follow this order.
enum Column {
    Declared,
    Undeclared,
    UndeclaredLong,
    UndeclaredShort,
    TitleAlone,
    Titles,
    ColumnCount
};
const std::array<const char*, ColumnCount> columnNames = {
    "BOM/declared",  "undeclared",       "undecl. >=200 B",
    "undecl. short", "title text alone", "titles (convert on)"};

// An empty tally prints as 100% in printRow and passes the 99% check in main, since 0 >= 0.
struct Tally {
    int right = 0;
    int total = 0;
    void add(bool correct) {
        right += correct ? 1 : 0;
        ++total;
    }
};

// The charset names a declaration uses, taken in turn.
std::vector<std::string> charsetNames(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::ShiftJis:
        return {"Shift_JIS", "x-sjis", "windows-31j", "cp932", "MS_Kanji", "sjis"};
    case TextEncoding::EucJp:
        return {"EUC-JP", "x-euc-jp"};
    case TextEncoding::Iso2022Jp:
        return {"ISO-2022-JP", "csISO2022JP"};
    default:
        return {"UTF-8", "utf8"};
    }
}

// number chooses both the name and the meta form: for Shift_JIS, page 3 gets cp932 (3 % 6) in the
// http-equiv form (odd). With two names the same parity picks both, so EUC-JP and ISO-2022-JP
// always pair their first name with the short form and their second with http-equiv.
std::string declaration(TextEncoding encoding, std::size_t number) {
    const std::vector<std::string> names = charsetNames(encoding);
    const std::string& name = names[number % names.size()];
    return number % 2 == 0
               ? "<meta charset=\"" + name + "\">\n"
               : "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + name + "\">\n";
}

// Counts UTF-8 lead bytes (0xC0 and above), one per non-ASCII character, and allows two bytes
// each: a text of two 3-byte characters has 6 bytes, 2 lead bytes and gives 4.
std::size_t japaneseBytes(const std::string& utf8) {
    std::size_t characters = 0;
    for (const char c : utf8) {
        characters += static_cast<unsigned char>(c) >= 0xC0 ? 1 : 0;
    }
    return characters * 2;
}

// The title as htmlOfPage writes it, escaped, taken between <title> (7 characters) and </title>
// and trimmed; the title pass is checked against this text.
std::string escapedTitle(const JapanesePage& page) {
    const std::string html = bench::htmlOfPage(JapanesePage{page.title, {}}, "");
    const std::size_t start = html.find("<title>") + 7;
    return trimBlanks(html.substr(start, html.find("</title>") - start));
}

// One written file: the encoding it is in, the column its detection counts in, where it lies, and
// the title the title pass should read from it.
struct Sample {
    TextEncoding encoding;
    Column column;
    std::string path;
    std::string title;
};

void printRow(const char* label, const std::array<Tally, ColumnCount>& tallies) {
    std::printf("%-12s", label);
    for (const Tally& tally : tallies) {
        const double percent = tally.total == 0 ? 100.0 : 100.0 * tally.right / tally.total;
        std::printf(" | %5d/%-5d %6.2f%%", tally.right, tally.total, percent);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    const bool listMisses = argc > 1 && std::strcmp(argv[1], "--misses") == 0;
    const bench::JapaneseSources sources = bench::collectJapanesePages();
    const std::string root = bench::makeBenchFolder();
    std::map<TextEncoding, std::array<Tally, ColumnCount>> tallies;
    std::vector<Sample> samples;
    std::size_t usedPages = 0;
    std::size_t longPages = 0;
    std::size_t droppedPages = 0;
    for (std::size_t number = 0; number < sources.pages.size(); ++number) {
        const JapanesePage& page = sources.pages[number];
        // A page counts only when iconv can write it in all four encodings.
        std::vector<Sample> pageSamples;
        std::vector<std::string> pageBytes;
        bool convertible = true;
        // Measured on the whole page, title and paragraphs; the ASCII markup has no lead bytes and
        // adds nothing.
        const bool isLong = japaneseBytes(bench::htmlOfPage(page, "")) >= 200;
        for (const TextEncoding encoding : pageEncodings) {
            const std::string name = std::string(encodingLabel(encoding));
            // Each encoding gets an undeclared file and one with a meta charset, and UTF-8 also a
            // BOM file, so a convertible page gives nine files, told apart by v in their names.
            std::vector<std::pair<std::string, Column>> variants = {
                {bench::htmlOfPage(page, ""), isLong ? UndeclaredLong : UndeclaredShort},
                {bench::htmlOfPage(page, declaration(encoding, number)), Declared}};
            if (encoding == TextEncoding::Utf8) {
                // The mark is put on before conversion; convertWithIconv hands UTF-8 back
                // unchanged, so it stays in the file.
                variants.push_back({"\xEF\xBB\xBF" + bench::htmlOfPage(page, ""), Declared});
            }
            for (std::size_t v = 0; v < variants.size(); ++v) {
                const std::optional<std::string> bytes =
                    bench::convertWithIconv(variants[v].first, encoding);
                // break leaves only this encoding's variant loop; the other encodings are still
                // tried, but nothing of the page is written or counted.
                if (!bytes) {
                    convertible = false;
                    break;
                }
                const std::string path =
                    root + "/" + std::to_string(number) + "-" + name + "-" + std::to_string(v);
                pageSamples.push_back({encoding, variants[v].second, path, escapedTitle(page)});
                pageBytes.push_back(*bytes);
            }
        }
        if (!convertible) {
            ++droppedPages;
            continue;
        }
        ++usedPages;
        longPages += isLong ? 1 : 0;
        // Files are written only here, so a dropped page leaves none behind.
        for (std::size_t i = 0; i < pageSamples.size(); ++i) {
            std::ofstream(pageSamples[i].path, std::ios::binary) << pageBytes[i];
            samples.push_back(pageSamples[i]);
        }
        // The title's bytes alone, as a cell holds them: plain text, no declaration. A title of
        // ASCII alone reads the same in every encoding and is left out.
        for (const TextEncoding encoding :
             japaneseBytes(page.title) == 0
                 ? std::vector<TextEncoding>{}
                 : std::vector<TextEncoding>(pageEncodings.begin(), pageEncodings.end())) {
            // An encoding iconv cannot write the title in adds nothing to that title-alone tally.
            if (const auto title = bench::convertWithIconv(page.title, encoding)) {
                const DetectedEncoding detected =
                    detectEncoding(*title, TextKind::PlainText, CodePage::host());
                tallies[encoding][TitleAlone].add(detected.encoding == encoding);
                if (listMisses && detected.encoding != encoding) {
                    std::printf("miss: title \"%s\" in %s read as %s\n", page.title.c_str(),
                                std::string(encodingLabel(encoding)).c_str(),
                                std::string(encodingLabel(detected.encoding)).c_str());
                }
            }
        }
    }

    // Each sample is appended in turn, and below its title is read from column 2 of row i + 1, so
    // samples and rows must stay in the same order.
    StringGrid grid;
    std::int32_t fileCount = 0;
    for (const Sample& sample : samples) {
        AppendEntry(grid, fileCount, sample.path, std::string());
    }
    readTitles(grid, 1, true);

    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& sample = samples[i];
        std::ifstream file(sample.path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        const DetectedEncoding detected = detectEncoding(bytes, TextKind::Page, CodePage::host());
        // Right needs both the encoding and the mark's length to match: 3 for the UTF-8 file with
        // a BOM, 0 for every other file.
        const bool right = detected.encoding == sample.encoding &&
                           detected.bomLength == (bytes.starts_with("\xEF\xBB\xBF") ? 3u : 0u);
        std::array<Tally, ColumnCount>& row = tallies[sample.encoding];
        row[sample.column].add(right);
        if (sample.column != Declared) {
            row[Undeclared].add(right);
        }
        const std::string& title = grid.cell(2, static_cast<int>(i) + 1);
        row[Titles].add(title == sample.title);
        if (listMisses && (!right || title != sample.title)) {
            std::printf("miss: %s read as %s, title \"%s\" for \"%s\"\n", sample.path.c_str(),
                        std::string(encodingLabel(detected.encoding)).c_str(), title.c_str(),
                        sample.title.c_str());
        }
    }
    // With --misses the files are kept, so the paths printed for the misses can still be opened.
    if (!listMisses) {
        std::filesystem::remove_all(root);
    }

    std::printf("%zu pages (%zu with 200 bytes or more of Japanese text) from %d Japanese manual "
                "pages and %d message catalogues, %zu files; %zu pages left out because iconv "
                "cannot write them in all four encodings\n\n",
                usedPages, longPages, sources.manualPages, sources.catalogues, samples.size(),
                droppedPages);
    std::printf("%-12s", "encoding");
    for (const char* name : columnNames) {
        std::printf(" | %-19s", name);
    }
    std::printf("\n");
    // Summed column by column over the four encodings for the all row.
    std::array<Tally, ColumnCount> all{};
    for (const TextEncoding encoding : pageEncodings) {
        printRow(std::string(encodingLabel(encoding)).c_str(), tallies[encoding]);
        for (int column = 0; column < ColumnCount; ++column) {
            all[column].right += tallies[encoding][column].right;
            all[column].total += tallies[encoding][column].total;
        }
    }
    printRow("all", all);
    // The goal needs at least 300 used pages, every declared or BOM file right, and at least 99%
    // right on long undeclared files in each encoding, compared in integers: 990 right of 1000
    // gives 99000 >= 99000 and passes, 989 does not.
    bool met = usedPages >= 300 && all[Declared].right == all[Declared].total;
    for (const TextEncoding encoding : pageEncodings) {
        const Tally& tally = tallies[encoding][UndeclaredLong];
        met = met && tally.right * 100 >= tally.total * 99;
    }
    std::printf("\ngoal (300 pages or more, 100%% with a BOM or declaration, 99%% undeclared with "
                "200 bytes or more): %s\n",
                met ? "met" : "missed");
    return met ? 0 : 1;
}
