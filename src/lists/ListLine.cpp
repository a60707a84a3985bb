#include "lists/ListLine.h"

#include <algorithm>

namespace qorvel {
namespace {

constexpr char quote = '"';
constexpr char comma = ',';

bool isBlank(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x01 && value <= 0x20;
}

bool needsQuotes(std::string_view cell) {
    return std::any_of(cell.begin(), cell.end(),
                       [](char byte) { return isBlank(byte) || byte == quote || byte == comma; });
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

// Reads the fields of one line from left to right.
class FieldReader {
public:
    explicit FieldReader(std::string_view line) : line_(line) {}

    ListRow read() {
        skipBlanks();
        while (pos_ < line_.size() && stored_ < row_.size()) {
            store(line_[pos_] == quote ? quotedField() : unquotedField());
            skipBlanks();
            if (pos_ < line_.size() && line_[pos_] == comma) {
                if (pos_ + 1 == line_.size() && stored_ < row_.size()) {
                    store(std::string());
                }
                ++pos_;
                skipBlanks();
            }
        }
        return std::move(row_);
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
    std::string quotedField() {
        std::string field;
        ++pos_;
        while (pos_ < line_.size()) {
            const std::size_t found = line_.find(quote, pos_);
            if (found == std::string_view::npos) {
                field += line_.substr(pos_);
                pos_ = line_.size();
                break;
            }
            field += line_.substr(pos_, found - pos_);
            pos_ = found + 1;
            if (pos_ < line_.size() && line_[pos_] == quote) {
                field += quote;
                ++pos_;
                continue;
            }
            return field;
        }
        if (!field.empty()) {
            field.pop_back();
        }
        return field;
    }

    std::string unquotedField() {
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !isBlank(line_[pos_]) && line_[pos_] != comma) {
            ++pos_;
        }
        return std::string(line_.substr(start, pos_ - start));
    }

    void store(std::string field) {
        row_[stored_++] = field.empty() ? std::string(" ") : std::move(field);
    }

    std::string_view line_;
    std::size_t pos_ = 0;
    std::size_t stored_ = 0;
    ListRow row_;
};

} // namespace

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

ListRow parseListFields(std::string_view line) {
    return FieldReader(line).read();
}

void ParseListLine(StringGrid& grid, std::string_view line, int row) {
    ListRow cells = parseListFields(line);
    for (int col = 0; col < 3; ++col) {
        grid.setCell(col, row, std::move(cells[col]));
    }
}

} // namespace qorvel
