#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace qorvel {

// The bytes of one grid cell, read in place. The bytes are followed by a NUL, so c_str() works
// as for a string. A view stays valid until the cells it was read from next change; code that
// keeps a cell across a change keeps a std::string, which a CellText converts to implicitly.
class CellText : public std::string_view {
public:
    constexpr CellText() : std::string_view("", 0) {}
    constexpr CellText(const char* data, std::size_t size) : std::string_view(data, size) {}

    const char* c_str() const { return data(); }
    std::string str() const { return std::string(data(), size()); }
    operator std::string() const { return str(); }

    friend std::string operator+(CellText left, std::string_view right) {
        return concat(left, right);
    }
    friend std::string operator+(std::string_view left, CellText right) {
        return concat(left, right);
    }
    friend std::string operator+(CellText left, CellText right) { return concat(left, right); }
    friend std::string operator+(CellText left, const char* right) { return concat(left, right); }
    friend std::string operator+(const char* left, CellText right) { return concat(left, right); }
    friend std::string operator+(CellText left, char right) {
        return concat(left, std::string_view(&right, 1));
    }
    friend std::string operator+(char left, CellText right) {
        return concat(std::string_view(&left, 1), right);
    }
    friend std::ostream& operator<<(std::ostream& out, CellText text) {
        return out << static_cast<std::string_view>(text);
    }
    // Shown as text, not as a sequence of characters, where tests print values.
    friend void PrintTo(CellText text, std::ostream* out) {
        *out << '"' << static_cast<std::string_view>(text) << '"';
    }

private:
    static std::string concat(std::string_view left, std::string_view right) {
        std::string joined;
        joined.reserve(left.size() + right.size());
        joined.append(left).append(right);
        return joined;
    }
};

} // namespace qorvel
