// The title pass over 100,000 small pages in 1,000 folders, and over the same list with ten
// 200 MB files among them, against a reference that reads each small page whole with one read
// into a reused buffer and scans it once for the keyword with the same five-byte folding.
// Then 100,000 Japanese pages, a quarter each in UTF-8, Shift_JIS, EUC-JP and ISO-2022-JP (half
// of them with a declared charset): the pass that converts titles into the host's code page
// against the same pass reading the bytes as they are.

#include "BenchFolder.h"
#include "RatioReporter.h"
#include "base/TextEncoding.h"
#include "grid/FileList.h"
#include "lists/PageTitle.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qorvel::bench::makeBenchFolder;
using qorvel::bench::runAndPrintRatios;

// The small-page list is folderCount folders of pagesPerFolder pages each, 1,000 × 100 = 100,000
// pages, and each page is numbered folder * 100 + i, so page 7 of folder 3 is number 307.
constexpr int folderCount = 1000;
constexpr int pagesPerFolder = 100;
constexpr int largeFileCount = 10;
// Only a file's head bytes are written; ftruncate in writeFile stretches it to this size, so the
// rest reads back as zeros.
constexpr off_t largeFileSize = 200LL * 1024 * 1024;
// These names are also the keys main looks up in the map that runAndPrintRatios returns, so a
// benchmark and its printed line stay matched only while both use the same constant.
const std::string referenceName = "Reference/readWholeAndScan";
const std::string smallPagesName = "TitlePass/smallPages";
const std::string withLargeFilesName = "TitlePass/withLargeFiles";
const std::string largeFilesName = "TitlePass/largeFilesOnly";
const std::string japaneseBytesName = "JapanesePages/titlesAsBytes";
const std::string japaneseConvertedName = "JapanesePages/titlesConverted";

// The bytes are written first, then the file is cut or stretched to size. When size equals
// bytes.size() the length is unchanged, and when it is larger the gap reads as zeros. A failed
// open, a short write or a failed truncate throws.
void writeFile(const std::string& path, const std::string& bytes, off_t size) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::ftruncate(fd, size) != 0) {
        throw std::runtime_error("cannot write " + path);
    }
    ::close(fd);
}

// A page of about 2 KB whose title stands on its fourth line.
std::string smallPage(int number) {
    std::string page = "<!DOCTYPE html>\r\n<HTML lang=\"ja\">\r\n<HEAD>\r\n<TITLE>Page number " +
                       std::to_string(number) + "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n";
    // Each appended line is about 58 bytes, so the loop stops at the first length of 2,000 or more
    // and every page ends a little over 2 KB.
    while (page.size() < 2000) {
        page += "<P>Some text of the page, a line of ordinary length.</P>\r\n";
    }
    return page + "</BODY>\r\n</HTML>\r\n";
}

std::vector<std::string> makeSmallPages(const std::string& root) {
    std::vector<std::string> paths;
    for (int folder = 0; folder < folderCount; ++folder) {
        const std::string folderPath = root + "/folder" + std::to_string(folder);
        std::filesystem::create_directory(folderPath);
        for (int i = 0; i < pagesPerFolder; ++i) {
            const std::string path = folderPath + "/page" + std::to_string(i) + ".html";
            // The number is unique across all folders, so every title differs.
            const std::string page = smallPage(folder * pagesPerFolder + i);
            writeFile(path, page, static_cast<off_t>(page.size()));
            paths.push_back(path);
        }
    }
    return paths;
}

// A Japanese page of about 2 KB in UTF-8 whose title, a few kanji and kana with its number,
// stands on its fifth line.
std::string japanesePage(int number, bool declared, const std::string& charset) {
    std::string page = "<!DOCTYPE html>\r\n<HTML lang=\"ja\">\r\n<HEAD>\r\n";
    page += declared ? "<META http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
                           "\">\r\n"
                     : "<META name=\"generator\" content=\"editor\">\r\n";
    page += "<TITLE>\u65b0\u7740\u60c5\u5831\u3068\u304a\u77e5\u3089\u305b " +
            std::to_string(number) + "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n";
    while (page.size() < 2000) {
        page += "<P>\u4eca\u65e5\u306f\u826f\u3044\u5929\u6c17\u3067\u3059\u306d\u3002"
                "\u660e\u65e5\u306f\u96e8\u304c\u964d\u308b\u3067\u3057\u3087\u3046"
                "\u3002</P>\r\n";
    }
    return page + "</BODY>\r\n</HTML>\r\n";
}

std::vector<std::string> makeJapanesePages(const std::string& root) {
    using qorvel::TextEncoding;
    const std::array<TextEncoding, 4> encodings = {TextEncoding::Utf8, TextEncoding::ShiftJis,
                                                   TextEncoding::EucJp, TextEncoding::Iso2022Jp};
    const qorvel::CodePage utf8(qorvel::Encoding::Utf8);
    std::vector<std::string> paths;
    for (int folder = 0; folder < folderCount; ++folder) {
        const std::string folderPath = root + "/japanese" + std::to_string(folder);
        std::filesystem::create_directory(folderPath);
        for (int i = 0; i < pagesPerFolder; ++i) {
            const int number = folder * pagesPerFolder + i;
            // number % 4 picks the encoding and number / 4 % 2 picks the declared charset. Numbers
            // 0–3 are declared and 4–7 are not, so each encoding gets equal shares of both. Number
            // 5, for example, is Shift_JIS (5 % 4 = 1) and undeclared (5 / 4 = 1).
            const TextEncoding encoding = encodings[static_cast<std::size_t>(number) % 4];
            const std::string charset(qorvel::encodingLabel(encoding));
            // The page is built as UTF-8, turned into UTF-16 through the UTF-8 code page, then
            // encoded into the chosen encoding, whose label is the charset the META line declares.
            const std::string page =
                qorvel::encodeText(utf8.toUtf16(japanesePage(number, number / 4 % 2 == 0, charset)),
                                   encoding)
                    .bytes;
            const std::string path = folderPath + "/page" + std::to_string(i) + ".html";
            writeFile(path, page, static_cast<off_t>(page.size()));
            paths.push_back(path);
        }
    }
    return paths;
}

// Sparse files of 200 MB: videos (a NUL within their first bytes) and pages whose title line is
// followed by 200 MB of text without a line break.
std::vector<std::string> makeLargeFiles(const std::string& root) {
    std::vector<std::string> paths;
    for (int i = 0; i < largeFileCount; ++i) {
        // Even indexes are videos and odd ones pages, five of each for the ten files.
        const bool video = i % 2 == 0;
        const std::string path = root + "/large" + std::to_string(i) + (video ? ".mp4" : ".html");
        // The length 12 is given explicitly because the literal begins with NUL bytes, which would
        // otherwise end the string at once: 4 bytes plus "ftypisom".
        const std::string head = video ? std::string("\0\0\0\x20"
                                                     "ftypisom",
                                                     12)
                                       : std::string("<HTML>\n<TITLE>Large</TITLE>\n");
        writeFile(path, head, largeFileSize);
        paths.push_back(path);
    }
    return paths;
}

// Each path is appended with an empty string beside it, and one fileCount is passed through all
// the calls.
qorvel::StringGrid listOf(const std::vector<std::string>& paths) {
    qorvel::StringGrid grid;
    std::int32_t fileCount = 0;
    for (const std::string& path : paths) {
        qorvel::AppendEntry(grid, fileCount, path, std::string());
    }
    return grid;
}

// Only ASCII a–z are folded; every other byte, including those of multibyte text, is compared as
// it stands.
char fold(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Counts the files in which "TITLE" appears in any letter case. Each file is read whole by one
// read of its fstat size and scanned from its start.
long referenceScan(const std::vector<std::string>& paths, std::vector<char>& buffer) {
    long found = 0;
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            throw std::runtime_error("cannot read " + path);
        }
        // The buffer only grows, so after the first pass over the list no allocation remains in
        // the timed loop.
        if (buffer.size() < static_cast<std::size_t>(info.st_size)) {
            buffer.resize(static_cast<std::size_t>(info.st_size));
        }
        const ssize_t count = ::read(fd, buffer.data(), static_cast<std::size_t>(info.st_size));
        ::close(fd);
        // i + 5 <= count keeps the five-byte window inside the bytes actually read, and a failed
        // read (count -1) scans nothing. The break counts each file at most once.
        for (ssize_t i = 0; i + 5 <= count; ++i) {
            if (fold(buffer[i]) == 'T' && fold(buffer[i + 1]) == 'I' &&
                fold(buffer[i + 2]) == 'T' && fold(buffer[i + 3]) == 'L' &&
                fold(buffer[i + 4]) == 'E') {
                ++found;
                break;
            }
        }
    }
    return found;
}

// paths is copied into the lambda, so the benchmark does not depend on the caller's vector.
// convert chooses between the converting pass and the byte pass.
void registerTitlePass(const std::string& name, const std::vector<std::string>& paths,
                       bool convert = false) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [paths, convert](benchmark::State& state) {
                                     // The grid is built once per benchmark, outside the timed
                                     // loop, so only readTitles is measured.
                                     qorvel::StringGrid grid = listOf(paths);
                                     for (auto _ : state) {
                                         qorvel::readTitles(grid, 1, convert);
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string root = makeBenchFolder();
    const std::vector<std::string> smallPages = makeSmallPages(root);
    std::vector<std::string> withLargeFiles = smallPages;
    const std::vector<std::string> largeFiles = makeLargeFiles(root);
    for (std::size_t i = 0; i < largeFiles.size(); ++i) {
        // Spread among the pages.
        const std::size_t at = (i + 1) * withLargeFiles.size() / (largeFiles.size() + 1);
        withLargeFiles.insert(withLargeFiles.begin() + static_cast<std::ptrdiff_t>(at),
                              largeFiles[i]);
    }

    // smallPages is captured by reference; it is a local of main and lives until main returns.
    benchmark::RegisterBenchmark(referenceName.c_str(),
                                 [&smallPages](benchmark::State& state) {
                                     std::vector<char> buffer;
                                     for (auto _ : state) {
                                         // DoNotOptimize keeps the count in use, so the scan
                                         // cannot be dropped as dead code.
                                         benchmark::DoNotOptimize(
                                             referenceScan(smallPages, buffer));
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
    registerTitlePass(smallPagesName, smallPages);
    registerTitlePass(withLargeFilesName, withLargeFiles);
    // What the large files cost on their own, free of the noise of the 100,000 pages around them.
    registerTitlePass(largeFilesName, largeFiles);
    // The Japanese pages go into the same root as the others, so the removal at the end takes them
    // too.
    const std::vector<std::string> japanesePages = makeJapanesePages(root);
    registerTitlePass(japaneseBytesName, japanesePages);
    registerTitlePass(japaneseConvertedName, japanesePages, true);

    // A name is absent from times when its benchmark did not run, for example when left out by a
    // filter, so each line prints only when its names are present.
    const auto times = runAndPrintRatios(referenceName);
    if (times.count(smallPagesName) != 0 && times.count(withLargeFilesName) != 0) {
        // The difference is the added cost of the ten large files within the mixed list.
        std::printf("ten 200 MB files add %.2f ms to the pass\n",
                    times.at(withLargeFilesName) - times.at(smallPagesName));
    }
    if (times.count(largeFilesName) != 0) {
        std::printf("ten 200 MB files alone take %.3f ms\n", times.at(largeFilesName));
    }
    if (times.count(japaneseBytesName) != 0 && times.count(japaneseConvertedName) != 0) {
        // The first figure is the converting pass's time divided by the byte pass's time: 300 ms
        // against 100 ms, for example, prints 3.00.
        std::printf("converting the titles of 100,000 Japanese pages: %.2f times the pass "
                    "without it (%.2f ms against %.2f ms)\n",
                    times.at(japaneseConvertedName) / times.at(japaneseBytesName),
                    times.at(japaneseConvertedName), times.at(japaneseBytesName));
    }
    // Removing the root deletes every page and the sparse large files made for this run.
    std::filesystem::remove_all(root);
    return 0;
}
