#include "lists/Collation.h"

#include "grid/CellArena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>

namespace qorvel {
namespace {

void checkIcu(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
    }
}

// One key's sort key and the key's index.
struct KeySpan {
    const char* bytes;
    std::uint32_t length;
    std::uint32_t index;
};

} // namespace

std::string collationLocaleFrom(const char* lcAll, const char* lcCollate, const char* lang) {
    std::string name;
    for (const char* value : {lcAll, lcCollate, lang}) {
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    name = name.substr(0, name.find_first_of(".@"));
    return name == "C" || name == "POSIX" ? std::string() : name;
}

std::string userCollationLocale() {
    return collationLocaleFrom(std::getenv("LC_ALL"), std::getenv("LC_COLLATE"),
                               std::getenv("LANG"));
}

void Collation::Closer::operator()(UCollator* collator) const {
    ucol_close(collator);
}

void Collation::Closer::operator()(UConverter* converter) const {
    ucnv_close(converter);
}

Collation::Collation(const CodePage& codePage, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    collator_.reset(ucol_open(locale.c_str(), &status));
    checkIcu(status, "ICU collator unavailable");
    ucol_setStrength(collator_.get(), UCOL_SECONDARY);
    converter_.reset(ucnv_open(codePage.icuName(), &status));
    checkIcu(status, "ICU converter unavailable");
}

Collation::~Collation() = default;

int32_t Collation::decode(std::string_view bytes) {
    // Each byte gives at most one UTF-16 unit in both code pages; a longer result is retried.
    text_.resize(bytes.size() + 1);
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            ucnv_toUChars(converter_.get(), text_.data(), static_cast<int32_t>(text_.size()),
                          bytes.data(), static_cast<int32_t>(bytes.size()), &status);
        if (status != U_BUFFER_OVERFLOW_ERROR) {
            checkIcu(status, "code page conversion failed");
            return length;
        }
        text_.resize(static_cast<std::size_t>(length) + 1);
    }
}

void Collation::appendSortKey(std::string_view bytes, std::string& out) {
    const int32_t length = decode(bytes);

    const std::size_t start = out.size();
    // Sort keys are seldom much longer than their text; a short guess is grown once if needed.
    std::size_t room = bytes.size() * 2 + 16;
    for (;;) {
        out.resize(start + room);
        const auto needed = static_cast<std::size_t>(ucol_getSortKey(
            collator_.get(), text_.data(), length, reinterpret_cast<uint8_t*>(out.data() + start),
            static_cast<int32_t>(room)));
        if (needed <= room) {
            out.resize(start + needed);
            return;
        }
        room = needed;
    }
}

std::vector<std::size_t> Collation::order(const std::vector<std::string>& keys) {
    return order(keys.size(), [&keys](std::size_t index, std::string& out) { out = keys[index]; });
}

std::vector<std::size_t>
Collation::order(std::size_t count,
                 const std::function<void(std::size_t, std::string&)>& writeKey) {
    // The sort keys in a few large blocks rather than one string each, given back to the system
    // as the sort ends rather than left in the heap.
    CellArena sortKeys;
    std::vector<KeySpan> spans;
    spans.reserve(count);
    std::string key;
    std::string sortKey;
    for (std::size_t i = 0; i < count; ++i) {
        key.clear();
        writeKey(i, key);
        sortKey.clear();
        appendSortKey(key, sortKey);
        char* stored = sortKeys.allocate(sortKey.size());
        std::memcpy(stored, sortKey.data(), sortKey.size());
        spans.push_back(
            {stored, static_cast<std::uint32_t>(sortKey.size()), static_cast<std::uint32_t>(i)});
    }
    // Keys that collate equal are written again and ordered by their bytes; that is rare.
    std::string left;
    std::string right;
    std::sort(spans.begin(), spans.end(), [&](const KeySpan& a, const KeySpan& b) {
        const int byKey = std::memcmp(a.bytes, b.bytes, std::min(a.length, b.length));
        if (byKey != 0 || a.length != b.length) {
            return byKey != 0 ? byKey < 0 : a.length < b.length;
        }
        left.clear();
        right.clear();
        writeKey(a.index, left);
        writeKey(b.index, right);
        return left < right;
    });
    std::vector<std::size_t> indices;
    indices.reserve(spans.size());
    for (const KeySpan& span : spans) {
        indices.push_back(span.index);
    }
    return indices;
}
} // namespace qorvel
