// The inputs of bench/cli_benchmark.sh:
//   make_cli_corpus jpeg FOLDER          the JPEG benchmark's 200 pictures
//   make_cli_corpus pages FOLDER COUNT   COUNT pages of about 2 KB, 1000 a folder, with titles
#include "JpegCorpus.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A page as people write them: a head with its title, then a body of some length.
std::string pageText(long index) {
    std::string page = "<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Page " +
                       std::to_string(index) + " of the notes</title>\n</head>\n<body>\n";
    for (int line = 0; line < 24; ++line) {
        page += "<p>Line " + std::to_string(line) + " of a page kept on the disk for later.</p>\n";
    }
    return page + "</body>\n</html>\n";
}

void makePages(const std::string& folder, long count) {
    for (long index = 0; index < count; ++index) {
        const std::string subfolder = folder + "/d" + std::to_string(index / 1000);
        if (index % 1000 == 0) {
            std::filesystem::create_directories(subfolder);
        }
        const char* extension = index % 2 == 0 ? ".html" : ".htm";
        // Plain writes: a synced write per page would make the tree take minutes.
        std::ofstream(subfolder + "/p" + std::to_string(index) + extension, std::ios::binary)
            << pageText(index);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 2 ? argv[1] : "";
    if (kind == "jpeg" && argc == 3) {
        qorvel::bench::makeJpegCorpus(argv[2]);
        return 0;
    }
    if (kind == "pages" && argc == 4) {
        makePages(argv[2], std::atol(argv[3]));
        return 0;
    }
    std::fprintf(stderr, "usage: make_cli_corpus jpeg FOLDER | pages FOLDER COUNT\n");
    return 2;
}
