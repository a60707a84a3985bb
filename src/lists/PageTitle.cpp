#include "lists/PageTitle.h"

#include "base/Messages.h"
#include "base/PathRules.h"
#include "base/PlatformError.h"
#include "grid/FileList.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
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

// Opens a file for a title read. Without a writer a listed pipe would block the window for good:
// opened without waiting, a pipe with nothing to read ends there, like the end of a file.
int openForTitle(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        throw PlatformError(fileOpenMessage(path));
    }
    return fd;
}

// The next block of the file: its length, 0 at the end (or when a pipe has nothing yet).
std::size_t readBlock(int fd, const std::string& path, TitleReadBuffer& buffer) {
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), TitleReadBuffer::size());
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno == EAGAIN) {
            return 0;
        }
        if (errno != EINTR) {
            throw PlatformError(fileOpenMessage(path));
        }
    }
}

// How much of the first block the detector judges first: enough Japanese text to tell the
// encodings apart, without going through a large page's whole first block for every page.
constexpr std::size_t detectionWindow = 8 * 1024;
// The decoding goes this far ahead of the scan, so a title near the top costs little to decode.
constexpr std::size_t decodingStep = 2 * 1024;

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
    std::u16string text;
    for (;;) {
        const std::size_t count = readBlock(file.get(), path, buffer);
        std::string_view block(buffer.data(), count);
        if (decoder == nullptr) {
            // A head of plain ASCII tells nothing; then the whole block is asked.
            std::optional<DetectedEncoding> found =
                findEncoding(block.substr(0, detectionWindow), TextKind::Page);
            if (!found && block.size() > detectionWindow) {
                found = findEncoding(block, TextKind::Page);
            }
            const DetectedEncoding detected =
                found.value_or(DetectedEncoding{textEncodingOf(host), 0});
            decoder = &buffer.decoder(detected.encoding);
            block.remove_prefix(std::min(detected.bomLength, block.size()));
        }
        // Decoded a step at a time, the state of the decoding carried from one to the next.
        do {
            const std::string_view step = block.substr(0, decodingStep);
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
