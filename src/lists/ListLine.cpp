#include "lists/ListLine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace qorvel {
namespace {

constexpr char quote = '"';
constexpr char comma = ',';

bool isBlank(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x01 && value <= 0x20;
}

// The bytes that make a cell quoted: the blanks, the double quote and the comma.
constexpr std::array<bool, 256> quotedBytes = [] {
    std::array<bool, 256> bytes{};
    for (int byte = 0x01; byte <= 0x20; ++byte) {
        bytes[byte] = true;
    }
    bytes[static_cast<unsigned char>(quote)] = true;
    bytes[static_cast<unsigned char>(comma)] = true;
    return bytes;
}();

// The bytes that end an unquoted field: the blanks and the comma.
constexpr std::array<bool, 256> fieldEnds = [] {
    std::array<bool, 256> bytes = quotedBytes;
    bytes[static_cast<unsigned char>(quote)] = false;
    return bytes;
}();

bool needsQuotes(std::string_view cell) {
    return std::any_of(cell.begin(), cell.end(),
                       [](char byte) { return quotedBytes[static_cast<unsigned char>(byte)]; });
}

void appendField(std::string& out, std::string_view cell) {
    if (!needsQuotes(cell)) {
        out += cell;
        return;
    }
    out += quote;
    for (std::size_t start = 0;;) {
        const std::size_t found = cell.find(quote, start);
        if (found == std::string_view::npos) {
            out += cell.substr(start);
            break;
        }
        out += cell.substr(start, found + 1 - start);
        out += quote;
        start = found + 1;
    }
    out += quote;
}

// Reads the fields of one line from left to right, as views of the line where a field is
// taken as it stands and of the scratch text where a quoted field loses its doubled quotes.
class FieldReader {
public:
    FieldReader(std::string_view line, std::string& scratch) : line_(line), scratch_(scratch) {
        scratch_.clear();
    }

    ListFields read() {
        skipBlanks();
        while (pos_ < line_.size() && stored_ < fields_.size()) {
            store(line_[pos_] == quote ? quotedField() : unquotedField());
            skipBlanks();
            if (pos_ < line_.size() && line_[pos_] == comma) {
                if (pos_ + 1 == line_.size() && stored_ < fields_.size()) {
                    store(std::string_view());
                }
                ++pos_;
                skipBlanks();
            }
        }
        return fields_;
    }

private:
    void skipBlanks() {
        while (pos_ < line_.size() && isBlank(line_[pos_])) {
            ++pos_;
        }
    }

    // Runs to the first double quote not followed by a second one, which is consumed; a pair
    // stands for one double quote. Without a closing quote the field runs to the end of the line
    // and loses its last byte.
    std::string_view quotedField() {
        const std::size_t start = ++pos_;
        const std::size_t found = line_.find(quote, pos_);
        if (found != std::string_view::npos &&
            (found + 1 == line_.size() || line_[found + 1] != quote)) {
            pos_ = found + 1;
            return line_.substr(start, found - start); // no doubled quote: the line's own bytes
        }
        if (scratch_.empty()) {
            // The fields never hold more bytes than the line: once room for it is there, the
            // views of fields already read stay put.
            scratch_.reserve(line_.size());
        }
        const std::size_t first = scratch_.size();
        while (pos_ < line_.size()) {
            const std::size_t next = line_.find(quote, pos_);
            if (next == std::string_view::npos) {
                scratch_ += line_.substr(pos_);
                pos_ = line_.size();
                break;
            }
            scratch_ += line_.substr(pos_, next - pos_);
            pos_ = next + 1;
            if (pos_ < line_.size() && line_[pos_] == quote) {
                scratch_ += quote;
                ++pos_;
                continue;
            }
            return std::string_view(scratch_).substr(first);
        }
        if (scratch_.size() > first) {
            scratch_.pop_back();
        }
        return std::string_view(scratch_).substr(first);
    }

    std::string_view unquotedField() {
        const std::size_t start = pos_;
        // Eight bytes at a time while none of them can end the field; the bytes then go one by
        // one from the first word that may hold an end (a NUL byte is such a word too).
        constexpr std::uint64_t ones = 0x0101010101010101;
        constexpr std::uint64_t highs = 0x8080808080808080;
        while (pos_ + sizeof(std::uint64_t) <= line_.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, line_.data() + pos_, sizeof word);
            const std::uint64_t commas = word ^ (ones * static_cast<unsigned char>(comma));
            const std::uint64_t belowBlank = (word - ones * 0x21) & ~word;
            const std::uint64_t isComma = (commas - ones) & ~commas;
            if (((belowBlank | isComma) & highs) != 0) {
                break;
            }
            pos_ += sizeof word;
        }
        while (pos_ < line_.size() && !fieldEnds[static_cast<unsigned char>(line_[pos_])]) {
            ++pos_;
        }
        return line_.substr(start, pos_ - start);
    }

    void store(std::string_view field) { fields_[stored_++] = field.empty() ? " " : field; }

    std::string_view line_;
    std::string& scratch_;
    std::size_t pos_ = 0;
    std::size_t stored_ = 0;
    ListFields fields_;
};

} // namespace

void appendListField(std::string& out, std::string_view cell) {
    appendField(out, cell);
}

void appendListLine(std::string& out, std::string_view path, std::string_view name,
                    std::string_view title) {
    appendField(out, path);
    out += comma;
    appendField(out, name);
    out += comma;
    appendField(out, title);
}

std::string FormatListLine(std::string_view path, std::string_view name, std::string_view title) {
    std::string line;
    line.reserve(path.size() + name.size() + title.size() + 8);
    appendListLine(line, path, name, title);
    return line;
}

ListFields parseListFieldViews(std::string_view line, std::string& scratch) {
    return FieldReader(line, scratch).read();
}

ListRow parseListFields(std::string_view line) {
    std::string scratch;
    const ListFields fields = parseListFieldViews(line, scratch);
    return {std::string(fields[0]), std::string(fields[1]), std::string(fields[2])};
}

void ParseListLine(StringGrid& grid, std::string_view line, int row) {
    std::string scratch;
    const ListFields fields = parseListFieldViews(line, scratch);
    grid.setRowCells(row, fields);
}

} // namespace qorvel
