#pragma once

// The text of a file in the source box: its lines as read and as shown, so that a save writes
// back the bytes of every line the user left alone, even bytes the code page cannot decode.

#include "base/CodePage.h"

#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

class LoadedText {
public:
    LoadedText() = default;
    // The file's bytes split by the text-line rules, each line decoded for the box.
    LoadedText(std::string_view bytes, const CodePage& codePage);

    // The box's text: the decoded lines joined with LF.
    std::u16string shownText() const;

    // The lines to write for the box's text now. A text as shown gives the lines as read (an
    // empty box cannot tell no line from one empty line). Otherwise the lines before and after
    // the part the user changed keep the bytes they were read with; only the changed part is
    // encoded.
    std::vector<std::string> linesToSave(std::u16string_view boxText,
                                         const CodePage& codePage) const;

private:
    std::vector<std::string> lines_;
    std::vector<std::u16string> shown_;
};

} // namespace qorvel
