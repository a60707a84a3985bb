#include "lists/PageTitle.h"

#include "base/FileOpening.h"
#include "base/Messages.h"
#include "base/PathRules.h"
#include "base/PlatformError.h"
#include "grid/FileList.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <unistd.h>

namespace qorvel {
namespace {

constexpr char keyword[] = "TITLE";
constexpr std::size_t keywordLength = 5;

template <typename Char> Char foldAsciiLetter(Char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<Char>(c - 'a' + 'A') : c;
}

template <typename Char> bool endsLine(Char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

// Closes the file on every way out of the read.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The scan of one file, fed block by block: first the search for the keyword, counting how much
// of it the last characters matched; then the character right after it; then the rest of its
// line, keeping the characters since the last ">". Char is a byte of the file as read, or a
// UTF-16 unit of the file decoded.
template <typename Char> class TitleScan {
public:
    // Takes the next block; false once the title is decided.
    bool feed(const Char* bytes, std::size_t count) {
        std::size_t i = 0;
        if (state_ == State::Searching) {
            i = searchKeyword(bytes, count);
        }
        if (state_ == State::AfterKeyword && i < count) {
            const Char c = bytes[i++];
            state_ = (c == '<' || endsLine(c)) ? State::Decided : State::Collecting;
        }
        if (state_ == State::Collecting) {
            collectTitle(bytes, count, i);
        }
        return state_ != State::Decided;
    }

    // The title once decided; a text or line that ended before the "<" gives "".
    std::basic_string<Char> title() const { return closed_ ? title_ : std::basic_string<Char>(); }

private:
    enum class State { Searching, AfterKeyword, Collecting, Decided };

    // The position right after the keyword, or count.
    std::size_t searchKeyword(const Char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (bytes[i] == '\0') {
                state_ = State::Decided;
                return count;
            }
            const Char folded = foldAsciiLetter(bytes[i]);
            // After "TIT" the keyword can only restart at its second "T".
            while (matched_ > 0 && folded != static_cast<Char>(keyword[matched_])) {
                matched_ = matched_ == 3 ? 1 : 0;
            }
            if (folded == static_cast<Char>(keyword[matched_]) && ++matched_ == keywordLength) {
                state_ = State::AfterKeyword;
                return i + 1;
            }
        }
        return count;
    }

    void collectTitle(const Char* bytes, std::size_t count, std::size_t i) {
        std::size_t runStart = i;
        for (; i < count; ++i) {
            const Char c = bytes[i];
            if (c == '>') {
                title_.clear();
                runStart = i + 1;
            } else if (c == '<') {
                title_.append(bytes + runStart, i - runStart);
                closed_ = true;
                state_ = State::Decided;
                return;
            } else if (endsLine(c)) {
                state_ = State::Decided;
                return;
            }
        }
        title_.append(bytes + runStart, count - runStart);
    }

    State state_ = State::Searching;
    std::size_t matched_ = 0;
    bool closed_ = false;
    std::basic_string<Char> title_;
};

// The character at i in a stateless encoding whose ASCII bytes stand for themselves: its length
// as its decoder reads it, and whether it is well formed. A Shift_JIS lead byte takes the trail
// byte after it (which may be an ASCII letter); UTF-8 and EUC-JP never take an ASCII byte into a
// longer character. How a decoder splits an ill-formed sequence is its own affair, so callers
// that need the exact length give up on one. Nothing when the character may go on past the end
// of the bytes.
struct CharacterSpan {
    std::size_t length;
    bool wellFormed;
};

std::optional<CharacterSpan> characterAt(std::string_view bytes, std::size_t i,
                                         TextEncoding encoding) {
    const auto byte = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return CharacterSpan{1, true};
    }
    // A continuation byte must lie in [low, high]; the first one's range depends on the lead.
    std::size_t wanted = 1;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    unsigned char firstLow = low;
    unsigned char firstHigh = high;
    switch (encoding) {
    case TextEncoding::ShiftJis:
        if ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) {
            if (i + 1 >= bytes.size()) {
                return std::nullopt;
            }
            const unsigned char trail = byte(i + 1);
            const bool paired =
                (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
            return CharacterSpan{paired ? 2u : 1u, paired};
        }
        return CharacterSpan{1, true};
    case TextEncoding::EucJp:
        if (lead == 0x8E) {
            wanted = 2;
            low = 0xA1;
            high = 0xDF;
        } else if (lead == 0x8F || (lead >= 0xA1 && lead <= 0xFE)) {
            wanted = lead == 0x8F ? 3 : 2;
            low = 0xA1;
            high = 0xFE;
        }
        firstLow = low;
        firstHigh = high;
        break;
    default:
        if (lead >= 0xC2 && lead <= 0xDF) {
            wanted = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            wanted = 3;
            firstLow = lead == 0xE0 ? 0xA0 : 0x80;
            firstHigh = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            wanted = 4;
            firstLow = lead == 0xF0 ? 0x90 : 0x80;
            firstHigh = lead == 0xF4 ? 0x8F : 0xBF;
        }
        break;
    }
    std::size_t length = 1;
    while (length < wanted) {
        if (i + length >= bytes.size()) {
            return std::nullopt;
        }
        const unsigned char next = byte(i + length);
        if (next < (length == 1 ? firstLow : low) || next > (length == 1 ? firstHigh : high)) {
            break;
        }
        ++length;
    }
    return CharacterSpan{length, length == wanted};
}

// The title rule over the first block of a page in UTF-8, Shift_JIS or EUC-JP, walking whole
// characters, so that it gives what the rule gives on the decoded text: the title's bytes, or
// nothing when the block ends before the rule decides. Decoding just the title is much cheaper
// than decoding the text before it.
std::optional<std::string_view> titleBytesOfBlock(std::string_view block, TextEncoding encoding) {
    std::size_t i = 0;
    std::size_t matched = 0;
    while (matched < keywordLength) {
        if (i >= block.size()) {
            return std::nullopt;
        }
        const char c = block[i];
        if (c == '\0') {
            return std::string_view();
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            const std::optional<CharacterSpan> character = characterAt(block, i, encoding);
            if (!character) {
                return std::nullopt;
            }
            i += character->length;
            matched = 0;
            continue;
        }
        const char folded = foldAsciiLetter(c);
        while (matched > 0 && folded != keyword[matched]) {
            matched = matched == 3 ? 1 : 0;
        }
        matched += folded == keyword[matched] ? 1 : 0;
        ++i;
    }
    if (i >= block.size()) {
        return std::nullopt;
    }
    if (block[i] == '<' || endsLine(block[i])) {
        return std::string_view();
    }
    const std::optional<CharacterSpan> skipped = characterAt(block, i, encoding);
    if (!skipped || !skipped->wellFormed) {
        return std::nullopt;
    }
    i += skipped->length;
    std::size_t start = i;
    while (i < block.size()) {
        const char c = block[i];
        if (c == '>') {
            start = i + 1;
        } else if (c == '<') {
            return block.substr(start, i - start);
        } else if (endsLine(c)) {
            return std::string_view();
        }
        if (static_cast<unsigned char>(c) >= 0x80 && encoding == TextEncoding::ShiftJis) {
            const std::optional<CharacterSpan> character = characterAt(block, i, encoding);
            if (!character) {
                return std::nullopt;
            }
            i += character->length;
        } else {
            ++i;
        }
    }
    return std::nullopt;
}

// The title rule over the first block of an ISO-2022-JP page, following its shifts between ASCII
// (or JIS-Roman, whose "<", ">" and letters are ASCII's) and the two-byte kanji sets: the title's
// bytes after the escape sequence that sets the shift they start in, or nothing when the block
// ends first or holds anything but those plain shifts (then the page is decoded from its start).
class Iso2022JpTitleWalk {
public:
    explicit Iso2022JpTitleWalk(std::string_view block) : block_(block) {}

    std::optional<std::string> title() {
        std::size_t matched = 0;
        while (matched < keywordLength) {
            const std::optional<char> c = nextCharacter();
            if (!c) {
                return std::nullopt;
            }
            if (*c == '\0') {
                return std::string();
            }
            const char folded = foldAsciiLetter(*c);
            while (matched > 0 && folded != keyword[matched]) {
                matched = matched == 3 ? 1 : 0;
            }
            matched += folded == keyword[matched] ? 1 : 0;
        }
        const std::optional<char> skipped = nextCharacter();
        if (!skipped) {
            return std::nullopt;
        }
        if (*skipped == '<' || endsLine(*skipped)) {
            return std::string();
        }
        std::size_t start = i_;
        std::string_view startShift = shift_;
        for (;;) {
            const std::size_t before = i_;
            const std::optional<char> c = nextCharacter();
            if (!c) {
                return std::nullopt;
            }
            if (*c == '>') {
                start = i_;
                startShift = shift_;
            } else if (*c == '<') {
                std::string title(startShift);
                title.append(block_.substr(start, before - start));
                return title;
            } else if (endsLine(*c)) {
                return std::string();
            }
        }
    }

private:
    // The next character after any escape sequences: an ASCII byte as itself, a kanji as U+0001
    // (it matters to the rule only as no ASCII character); nothing at the block's end or at what
    // this walk does not follow.
    std::optional<char> nextCharacter() {
        for (;;) {
            if (i_ >= block_.size()) {
                return std::nullopt;
            }
            const unsigned char b = static_cast<unsigned char>(block_[i_]);
            if (b == 0x1B) {
                const std::string_view rest = block_.substr(i_);
                bool known = false;
                for (const std::string_view escape :
                     {asciiShift, romanShift, kanjiShift, oldKanjiShift}) {
                    if (rest.starts_with(escape)) {
                        shift_ = escape;
                        i_ += escape.size();
                        known = true;
                        break;
                    }
                }
                if (!known) {
                    return std::nullopt;
                }
                continue;
            }
            if (b >= 0x80 || b == 0x0E || b == 0x0F) {
                return std::nullopt;
            }
            if (shift_ == asciiShift || shift_ == romanShift) {
                ++i_;
                return static_cast<char>(b);
            }
            // A kanji is two bytes from 0x21 to 0x7E.
            if (i_ + 1 >= block_.size() || b < 0x21 || b > 0x7E ||
                static_cast<unsigned char>(block_[i_ + 1]) < 0x21 ||
                static_cast<unsigned char>(block_[i_ + 1]) > 0x7E) {
                return std::nullopt;
            }
            i_ += 2;
            return '\x01';
        }
    }

    static constexpr std::string_view asciiShift = "\x1B(B";
    static constexpr std::string_view romanShift = "\x1B(J";
    static constexpr std::string_view kanjiShift = "\x1B$B";
    static constexpr std::string_view oldKanjiShift = "\x1B$@";

    std::string_view block_;
    std::size_t i_ = 0;
    std::string_view shift_ = asciiShift;
};

bool isStatelessAsciiBased(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 || encoding == TextEncoding::ShiftJis ||
           encoding == TextEncoding::EucJp;
}

// Opens a file for a title read. Without a writer a listed pipe would block the window for good:
// opened without waiting, a pipe with nothing to read ends there, like the end of a file.
// A listed pipe, device or folder gives the open error at once instead of holding the window.
int openForTitle(const std::string& path) {
    return openRegularFileForReading(path).release();
}

// The next block of the file: its length, 0 at the end.
std::size_t readBlock(int fd, const std::string& path, TitleReadBuffer& buffer) {
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), TitleReadBuffer::size());
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            throw PlatformError(fileOpenMessage(path));
        }
    }
}

// How much of the first block the detector judges: its first non-ASCII characters, as many as
// tell the encodings apart, within the first 8 KB, so every page of a pass costs little.
constexpr std::size_t detectionCharacters = 32;
constexpr std::size_t detectionWindow = 8 * 1024;
// The decoding goes ahead of the scan in steps that start small, so a title near the top costs
// little to decode, and double up to a limit, so a title far down costs few steps.
constexpr std::size_t firstDecodingStep = 128;
constexpr std::size_t largestDecodingStep = 16 * 1024;

std::u16string trimBlanks(std::u16string_view text) {
    const auto blank = [](char16_t c) { return c <= u' '; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::u16string(text);
}

} // namespace

struct TitleReadBuffer::Decoders {
    std::array<std::unique_ptr<TextDecoder>, 6> byEncoding;
};

TitleReadBuffer::TitleReadBuffer()
    : data_(new char[size()]), decoders_(std::make_unique<Decoders>()) {}

TitleReadBuffer::~TitleReadBuffer() = default;

TextDecoder& TitleReadBuffer::decoder(TextEncoding encoding) {
    std::unique_ptr<TextDecoder>& slot =
        decoders_->byEncoding.at(static_cast<std::size_t>(encoding));
    if (slot) {
        slot->reset();
    } else {
        slot = std::make_unique<TextDecoder>(encoding);
    }
    return *slot;
}

std::string GetHtmlTitle(const std::string& path, TitleReadBuffer& buffer) {
    const FileDescriptor file(openForTitle(path));
    TitleScan<char> scan;
    for (;;) {
        const std::size_t count = readBlock(file.get(), path, buffer);
        if (count == 0 || !scan.feed(buffer.data(), count)) {
            return scan.title();
        }
    }
}

std::u16string GetDecodedHtmlTitle(const std::string& path, const CodePage& host,
                                   TitleReadBuffer& buffer) {
    const FileDescriptor file(openForTitle(path));
    TitleScan<char16_t> scan;
    TextDecoder* decoder = nullptr;
    std::size_t decodingStep = firstDecodingStep;
    std::u16string text;
    for (;;) {
        const std::size_t count = readBlock(file.get(), path, buffer);
        std::string_view block(buffer.data(), count);
        if (decoder == nullptr) {
            const std::optional<DetectedEncoding> found =
                findEncoding(block.substr(0, detectionWindow), TextKind::Page, detectionCharacters);
            const DetectedEncoding detected =
                found.value_or(DetectedEncoding{textEncodingOf(host), 0});
            block.remove_prefix(std::min(detected.bomLength, block.size()));
            if (isStatelessAsciiBased(detected.encoding)) {
                if (const auto title = titleBytesOfBlock(block, detected.encoding)) {
                    return decodeText(*title, detected.encoding);
                }
            } else if (detected.encoding == TextEncoding::Iso2022Jp) {
                if (const auto title = Iso2022JpTitleWalk(block).title()) {
                    return decodeText(*title, detected.encoding);
                }
            }
            decoder = &buffer.decoder(detected.encoding);
        }
        // Decoded a step at a time, the state of the decoding carried from one to the next.
        do {
            const std::string_view step = block.substr(0, decodingStep);
            decodingStep = std::min(decodingStep * 2, largestDecodingStep);
            block.remove_prefix(step.size());
            text.clear();
            decoder->decode(step, count == 0, text);
            if (!scan.feed(text.data(), text.size()) || count == 0) {
                return scan.title();
            }
        } while (!block.empty());
    }
}

std::string GetHtmlTitle(const std::string& path) {
    TitleReadBuffer buffer;
    return GetHtmlTitle(path, buffer);
}

void readTitles(StringGrid& grid, int startRow, bool convertToHostCodePage) {
    if (convertToHostCodePage) {
        readTitlesInCodePage(grid, startRow, CodePage::host());
        return;
    }
    TitleReadBuffer buffer;
    walkEntries(grid, startRow, [&grid, &buffer](int row) {
        grid.setCell(2, row, trimBlanks(GetHtmlTitle(grid.cell(0, row), buffer)));
    });
}

void readTitlesInCodePage(StringGrid& grid, int startRow, const CodePage& codePage) {
    TitleReadBuffer buffer;
    walkEntries(grid, startRow, [&grid, &buffer, &codePage](int row) {
        const std::string& path = grid.cell(0, row);
        const std::u16string title = trimBlanks(GetDecodedHtmlTitle(path, codePage, buffer));
        if (std::optional<std::string> converted = encodeForCodePage(title, codePage)) {
            grid.setCell(2, row, std::move(*converted));
        } else {
            grid.setCell(2, row, trimBlanks(GetHtmlTitle(path, buffer)));
        }
    });
}

} // namespace qorvel
