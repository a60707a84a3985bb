// The integer syntax against a reference built on std::from_chars: spaces (only ' ') first, then
// an optional "+" or "-", then either decimal digits whose signed value lies within 32 bits, or
// after "$", "x", "X", "0x" or "0X" one to eight hexadecimal digits in either case taken as the
// 32 bits of the number (two's complement), the sign before the prefix ignored. Nothing may
// follow the digits; anything else is no integer.

#include "base/IntegerConversion.h"
#include "base/PlatformError.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool allOf(std::string_view text, bool (*accepts)(char)) {
    for (const char c : text) {
        if (!accepts(c)) {
            return false;
        }
    }
    return true;
}

bool isDecimal(char c) {
    return c >= '0' && c <= '9';
}

bool isHexadecimal(char c) {
    return isDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<std::int32_t> referenceValue(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::size_t prefix = 0;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        prefix = 2;
    } else if (text.starts_with("$") || text.starts_with("x") || text.starts_with("X")) {
        prefix = 1;
    }
    if (prefix > 0) {
        const std::string_view digits = text.substr(prefix);
        if (digits.empty() || digits.size() > 8 || !allOf(digits, isHexadecimal)) {
            return std::nullopt;
        }
        std::uint32_t bits = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
        return static_cast<std::int32_t>(bits);
    }
    if (text.empty() || !allOf(text, isDecimal)) {
        return std::nullopt;
    }
    // The sign goes in front again so that from_chars checks the range of the signed value.
    const std::string signedDigits = (negative ? "-" : "") + std::string(text);
    std::int32_t value = 0;
    const auto [end, error] =
        std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
    if (error != std::errc() || end != signedDigits.data() + signedDigits.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> parsed = qorvel::parsePlatformInteger(text);
    if (parsed != referenceValue(text)) {
        std::abort();
    }
    std::optional<std::int32_t> converted;
    try {
        converted = qorvel::strToInt(text);
    } catch (const qorvel::PlatformError&) {
    }
    if (converted != parsed) {
        std::abort();
    }
    return 0;
}
