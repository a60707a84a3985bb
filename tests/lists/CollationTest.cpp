/*
 * Checks Collation: how a locale name is chosen from LC_ALL, LC_COLLATE and LANG, and how order()
 * sorts keys, returning the indices of keys in sorted order, which collated() maps back to the
 * keys.
 */
#include "lists/Collation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qorvel {
namespace {

// The first non-empty variable of LC_ALL, LC_COLLATE and LANG wins, an empty value counting as
// unset; codeset and modifier are dropped, and C, POSIX and C.UTF-8 give the empty name.
TEST(CollationTest, TheLocaleIsChosenAsTheCLibraryChoosesIt) {
    struct Case {
        const char* lcAll;
        const char* lcCollate;
        const char* lang;
        std::string locale;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "ja_JP"},
        {"", "de_DE.UTF-8", "en_US.UTF-8", "de_DE"},
        {nullptr, nullptr, "ja_JP.eucJP@modifier", "ja_JP"},
        {nullptr, nullptr, "ja_JP", "ja_JP"},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", ""},
        {nullptr, "POSIX", nullptr, ""},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(collationLocaleFrom(c.lcAll, c.lcCollate, c.lang), c.locale);
    }
}

std::vector<std::string> collated(Collation& collation, const std::vector<std::string>& keys) {
    std::vector<std::string> sorted;
    for (std::size_t index : collation.order(keys)) {
        sorted.push_back(keys[index]);
    }
    return sorted;
}

// Case differences sort together, and equal keys fall back to byte order, so "A" (0x41) comes
// before "a" (0x61), then Ä, then B.
TEST(CollationTest, LetterCaseIsIgnoredAndEqualKeysFollowTheirBytes) {
    Collation collation(CodePage(Encoding::Utf8), "");
    EXPECT_EQ(collated(collation, {"b", "B", "a", "A", "Ä", "c"}),
              (std::vector<std::string>{"A", "a", "Ä", "B", "b", "c"}));
}

TEST(CollationTest, JapaneseRulesInBothCodePages) {
    // Japanese rules put kanji in the order of the national character set (亜 first); the root
    // rules keep the order of their code points (一 first).
    const std::vector<std::string> utf8 = {"一", "abc", "亜", "あい"};
    Collation japanese(CodePage(Encoding::Utf8), "ja_JP");
    EXPECT_EQ(collated(japanese, utf8), (std::vector<std::string>{"abc", "あい", "亜", "一"}));
    Collation root(CodePage(Encoding::Utf8), "");
    EXPECT_EQ(collated(root, utf8), (std::vector<std::string>{"abc", "あい", "一", "亜"}));

    const CodePage sjis(Encoding::ShiftJis);
    std::vector<std::string> sjisKeys;
    for (const std::string& key : utf8) {
        sjisKeys.push_back(sjis.fromUtf8(key));
    }
    Collation japaneseSjis(sjis, "ja_JP");
    // Shift_JIS keys under Japanese rules must give the same index order as the UTF-8 ones.
    EXPECT_EQ(japaneseSjis.order(sjisKeys), japanese.order(utf8));
}

// Keys with undecodable bytes still get one fixed order, whatever order they come in, with the
// plain "x" first.
TEST(CollationTest, BytesThatDoNotDecodeSortTheSameWayEveryTime) {
    Collation collation(CodePage(Encoding::Utf8), "");
    const std::vector<std::string> keys = {"x\xFF", "x\xFE", "x\x80", "x"};
    const std::vector<std::string> sorted = collated(collation, keys);
    const std::vector<std::string> reversed(keys.rbegin(), keys.rend());
    EXPECT_EQ(collated(collation, reversed), sorted);
    EXPECT_EQ(sorted.front(), "x");
}

} // namespace
} // namespace qorvel
