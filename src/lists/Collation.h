#pragma once

#include "base/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct UCollator;
struct UConverter;

namespace qorvel {

// The collation locale the C library would use: the first of LC_ALL, LC_COLLATE and LANG that is
// set and not empty, without its code set or modifier ("ja_JP.UTF-8" gives "ja_JP"); empty, which
// is ICU's root rules, for C, POSIX or nothing set.
std::string collationLocaleFrom(const char* lcAll, const char* lcCollate, const char* lang);
std::string userCollationLocale();

// ICU's collator for a locale at secondary strength (letter case is ignored), over keys in the
// system's code page.
class Collation {
public:
    Collation(const CodePage& codePage, const std::string& locale);
    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    // Appends the ICU sort key of the bytes decoded with the code page; sort keys compare as
    // bytes exactly as the strings compare with the collator.
    void appendSortKey(std::string_view bytes, std::string& out);

    // The indices of keys in collated order. Each sort key is made once; keys that collate
    // equal (bytes that do not decode, letter case) are ordered by their bytes, so the order is
    // always the same.
    std::vector<std::size_t> order(const std::vector<std::string>& keys);
    // The same for count keys that writeKey(index, out) appends to an empty out, so that no key
    // need be kept: it is asked for each key once, and again for keys that collate equal.
    std::vector<std::size_t> order(std::size_t count,
                                   const std::function<void(std::size_t, std::string&)>& writeKey);

private:
    // The bytes decoded into text_; the number of UTF-16 units.
    int32_t decode(std::string_view bytes);

    struct Closer {
        void operator()(UCollator* collator) const;
        void operator()(UConverter* converter) const;
    };

    std::unique_ptr<UCollator, Closer> collator_;
    std::unique_ptr<UConverter, Closer> converter_;
    std::u16string text_;
};

} // namespace qorvel
