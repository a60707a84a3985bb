#pragma once

#include "grid/StringGrid.h"

#include <memory>
#include <string>

namespace qorvel {

// The block a title is read through; one is reused for every file of a pass.
class TitleReadBuffer {
public:
    TitleReadBuffer();
    ~TitleReadBuffer();
    TitleReadBuffer(const TitleReadBuffer&) = delete;
    TitleReadBuffer& operator=(const TitleReadBuffer&) = delete;

    char* data() const { return data_.get(); }
    static constexpr std::size_t size() { return 64 * 1024; }

private:
    std::unique_ptr<char[]> data_;
};

// The raw (untrimmed) title of one file. The file's text ends at its first NUL and is split into
// lines at CR and LF. The first five bytes that read "TITLE" with the ASCII letters folded are the
// keyword; from the byte after it the same line is scanned: the title is the bytes after the last
// ">" (the byte right after the keyword counts as one) up to the first "<"; a line that ends
// first, or no keyword at all, gives "". Only the first keyword is examined; the bytes are kept as
// they are. The file is read only as far as that line or its first NUL. A file that cannot be
// opened or read (missing, a folder, an empty path) raises "ファイル %s は開けません".
std::string GetHtmlTitle(const std::string& path, TitleReadBuffer& buffer);
std::string GetHtmlTitle(const std::string& path);

// The title pass: from startRow on, while the row's full path is not empty, column 2 is set to
// the file's title with the bytes 0x00 to 0x20 trimmed from both ends. A file that cannot be opened
// ends the pass at its row with the open error; the rows before it keep their new titles.
void readTitles(StringGrid& grid, int startRow);

} // namespace qorvel
