#pragma once
// Pages of real Japanese prose, made from the Japanese manual pages and message catalogues that
// Debian packages ship, and converted with the C library's iconv into each page encoding.

#include "base/TextEncoding.h"

#include <string>
#include <vector>

namespace qorvel::bench {

// One page's text in UTF-8 before conversion.
struct JapanesePage {
    std::string title;
    std::vector<std::string> paragraphs;
};

struct JapaneseSources {
    std::vector<JapanesePage> pages;
    int manualPages = 0;
    int catalogues = 0;
};

// Pages cut from every manual page under /usr/share/man/ja and titles from the Japanese
// message catalogues under /usr/share/locale/ja: prose pages of varied length, and pages whose
// only Japanese is a short title.
JapaneseSources collectJapanesePages();

// The page as an HTML file in UTF-8; declaration is the meta element to put in its head, or "".
std::string htmlOfPage(const JapanesePage& page, const std::string& declaration);

// The UTF-8 text converted with iconv into the encoding (Shift_JIS as code page 932); nothing
// when a character has no place in it.
std::optional<std::string> convertWithIconv(const std::string& utf8, TextEncoding encoding);

} // namespace qorvel::bench
