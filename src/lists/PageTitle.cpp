#include "lists/PageTitle.h"

#include "base/FileOpening.h"
#include "base/Messages.h"
#include "base/PathRules.h"
#include "base/PlatformError.h"
#include "grid/FileList.h"

#include <cerrno>
#include <unistd.h>

namespace qorvel {
namespace {

constexpr char keyword[] = "TITLE";
constexpr std::size_t keywordLength = 5;

char foldAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool endsLine(char c) {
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
// of it the last bytes matched; then the byte right after it; then the rest of its line, keeping
// the bytes since the last ">".
class TitleScan {
public:
    // Takes the next block; false once the title is decided.
    bool feed(const char* bytes, std::size_t count) {
        std::size_t i = 0;
        if (state_ == State::Searching) {
            i = searchKeyword(bytes, count);
        }
        if (state_ == State::AfterKeyword && i < count) {
            const char c = bytes[i++];
            state_ = (c == '<' || endsLine(c)) ? State::Decided : State::Collecting;
        }
        if (state_ == State::Collecting) {
            collectTitle(bytes, count, i);
        }
        return state_ != State::Decided;
    }

    // The title once decided; a text or line that ended before the "<" gives "".
    std::string title() const { return closed_ ? title_ : std::string(); }

private:
    enum class State { Searching, AfterKeyword, Collecting, Decided };

    // The position right after the keyword, or count.
    std::size_t searchKeyword(const char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (bytes[i] == '\0') {
                state_ = State::Decided;
                return count;
            }
            const char folded = foldAsciiLetter(bytes[i]);
            // After "TIT" the keyword can only restart at its second "T".
            while (matched_ > 0 && folded != keyword[matched_]) {
                matched_ = matched_ == 3 ? 1 : 0;
            }
            if (folded == keyword[matched_] && ++matched_ == keywordLength) {
                state_ = State::AfterKeyword;
                return i + 1;
            }
        }
        return count;
    }

    void collectTitle(const char* bytes, std::size_t count, std::size_t i) {
        std::size_t runStart = i;
        for (; i < count; ++i) {
            const char c = bytes[i];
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
    std::string title_;
};

} // namespace

TitleReadBuffer::TitleReadBuffer() : data_(new char[size()]) {}

TitleReadBuffer::~TitleReadBuffer() = default;

std::string GetHtmlTitle(const std::string& path, TitleReadBuffer& buffer) {
    // A listed pipe, device or folder gives the open error at once instead of holding the window.
    const FileDescriptor file(openRegularFileForReading(path).release());
    TitleScan scan;
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer.data(), TitleReadBuffer::size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw PlatformError(fileOpenMessage(path));
        }
        if (count == 0 || !scan.feed(buffer.data(), static_cast<std::size_t>(count))) {
            return scan.title();
        }
    }
}

std::string GetHtmlTitle(const std::string& path) {
    TitleReadBuffer buffer;
    return GetHtmlTitle(path, buffer);
}

void readTitles(StringGrid& grid, int startRow) {
    TitleReadBuffer buffer;
    walkEntries(grid, startRow, [&grid, &buffer](int row) {
        grid.setCell(2, row, trimBlanks(GetHtmlTitle(grid.cell(0, row), buffer)));
    });
}

} // namespace qorvel
