#pragma once

#include "base/TextEncoding.h"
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

    // A decoder for the encoding, at the start of a text; made when a pass first needs it.
    TextDecoder& decoder(TextEncoding encoding);

private:
    struct Decoders;

    std::unique_ptr<char[]> data_;
    std::unique_ptr<Decoders> decoders_;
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

// The raw title as a person reads it: the file decoded in the encoding the detector finds in its
// first block (a page's BOM, declared charset or bytes; host when nothing tells), and the same rule
// run on the decoded text, character by character. So a title in ISO-2022-JP, whose kanji are
// pairs of 7-bit bytes that may be "<" or ">", is read whole. The file is decoded only as far as
// the rule needs; its text ends at its first U+0000 rather than its first NUL byte, so a UTF-16
// page has a title. Opening and reading fail as for GetHtmlTitle.
std::u16string GetDecodedHtmlTitle(const std::string& path, const CodePage& host,
                                   TitleReadBuffer& buffer);

// The title pass: from startRow on, while the row's full path is not empty, column 2 is set to
// the file's title with the bytes 0x00 to 0x20 trimmed from both ends. A file that cannot be opened
// ends the pass at its row with the open error; the rows before it keep their new titles.
// With convertToHostCodePage, each page is decoded with its detected encoding, the title rule
// runs on the decoded text, and the title is stored in the host's code page; without it, titles
// stay the bytes as read.
void readTitles(StringGrid& grid, int startRow, bool convertToHostCodePage = false);

// The converting pass into a given code page. A title with a character that the code page cannot
// hold, even by a near equivalent, keeps the bytes as read, so nothing of it is lost and the cell
// still shows it through its detected encoding.
void readTitlesInCodePage(StringGrid& grid, int startRow, const CodePage& codePage);

} // namespace qorvel
