#pragma once

// The text of a file in the source box: its lines as read and as shown, in the file's own
// encoding, so that a save writes back the bytes of every line the user left alone (even bytes
// that do not decode) and encodes the lines the user changed in that same encoding.

#include "base/CodePage.h"
#include "base/TextEncoding.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qorvel {

// A page (a name ending in .htm, .html, .shtml or .xhtml, any letter case) honours the charset it
// declares; any other file is plain text.
TextKind textKindOfPath(std::string_view path);

class LoadedText {
public:
    // No file yet: an empty text in the host's code page.
    LoadedText();
    // The file's bytes in the encoding detected for them.
    LoadedText(std::string bytes, TextKind kind, const CodePage& host);
    // The file's bytes read in the given encoding; a byte-order mark counts as one only when it
    // is that encoding's own.
    LoadedText(std::string bytes, TextEncoding encoding);

    TextEncoding encoding() const { return encoding_; }
    // The same bytes read again in another encoding.
    LoadedText readAs(TextEncoding encoding) const { return LoadedText(bytes_, encoding); }

    // The box's text: the decoded lines joined with LF.
    std::u16string shownText() const;

    // The file's bytes for the box's text now: the byte-order mark as read, then every line
    // followed by CR LF, both in the file's encoding. A text as shown gives the lines as read (an
    // empty box cannot tell no line from one empty line). Otherwise the lines before and after
    // the part the user changed keep the bytes they were read with; only the changed part is
    // encoded. A character the encoding cannot represent raises a failure that names its line
    // and the character.
    std::string bytesToSave(std::u16string_view boxText) const;

private:
    // Splits the bytes after the byte-order mark into lines and decodes each.
    void readLines();
    std::string_view lineBytes(std::size_t line) const;

    std::string bytes_;
    TextEncoding encoding_;
    std::size_t bomLength_ = 0;
    // Each line's first byte and length in bytes_ (offsets, so that a copy stays valid).
    std::vector<std::pair<std::size_t, std::size_t>> lines_;
    std::vector<std::u16string> shown_;
};

} // namespace qorvel
