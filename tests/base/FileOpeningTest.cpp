/*
 * Tests the low-level open helpers. The four readers (whole file, lines, descriptor and stream)
 * must throw PlatformError carrying the open message on a pipe with and without a writer, a
 * folder, /dev/zero, /dev/null and a bound socket. A regular file must open blocking and
 * close-on-exec. writeFileBytes on a pipe must fail with the create message when no reader is
 * open, and must write through when one is. createFreshFile must make owner-only files under new
 * names, and only in a folder that exists.
 */
#include "base/FileOpening.h"
#include "base/Messages.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qorvel {
namespace {

namespace fs = std::filesystem;

// A bound Unix socket at the path, closed at the end.
class SocketFile {
public:
    explicit SocketFile(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // address is zero-initialised and at most its size minus one bytes are copied, so sun_path
        // always ends in a zero byte.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // Stays false when the socket itself could not be made.
        bound_ =
            fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~SocketFile() { ::close(fd_); }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;
    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

class FileOpeningTest : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;

    // Every kind of file that is no regular file; a pipe with and without a writer.
    std::vector<std::string> specialFiles() {
        const std::string pipe = folder.file("pipe.html");
        const std::string writtenPipe = folder.file("written.html");
        const std::string dir = folder.file("dir.html");
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
        EXPECT_EQ(::mkfifo(writtenPipe.c_str(), 0644), 0);
        fs::create_directory(dir);
        // On Linux, an open for reading and writing on a pipe does not wait for the other end, and
        // it keeps this pipe supplied with a writer.
        writer_ = ::open(writtenPipe.c_str(), O_RDWR);
        EXPECT_GE(writer_, 0);
        EXPECT_TRUE(socket_.bound());
        return {pipe, writtenPipe, dir, "/dev/zero", "/dev/null", folder.file("socket")};
    }

    // The socket is closed by its own destructor; only the pipe's writer is closed here.
    void TearDown() override {
        if (writer_ >= 0) {
            ::close(writer_);
        }
    }

private:
    // folder is declared before this member, so its path exists when the socket is bound during
    // construction.
    SocketFile socket_{folder.file("socket")};
    int writer_ = -1;
};

TEST_F(FileOpeningTest, EveryReaderRefusesWhatIsNoRegularFileWithTheOpenError) {
    struct Reader {
        const char* name;
        std::function<void(const std::string&)> read;
    };
    const std::vector<Reader> readers = {
        {"whole file", [](const std::string& path) { readFileBytes(path); }},
        {"lines", [](const std::string& path) { readLines(path); }},
        {"descriptor", [](const std::string& path) { openRegularFileForReading(path); }},
        {"stream", [](const std::string& path) { std::fclose(openRegularFileStream(path)); }},
    };
    for (const std::string& path : specialFiles()) {
        for (const Reader& reader : readers) {
            SCOPED_TRACE(path + " / " + reader.name);
            try {
                reader.read(path);
                // Reaching this line means the reader returned, which fails the cell.
                ADD_FAILURE() << "read";
            } catch (const PlatformError& error) {
                EXPECT_EQ(error.what(), fileOpenMessage(path));
            }
        }
    }
}

TEST_F(FileOpeningTest, ARegularFileIsReadWithBlockingReads) {
    const std::string path = folder.write("a.html", "content");
    const FileHandle file = openRegularFileForReading(path);
    // The status flags must not hold O_NONBLOCK, and the descriptor flags must hold FD_CLOEXEC.
    EXPECT_EQ(::fcntl(file.get(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(::fcntl(file.get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    std::string bytes;
    EXPECT_TRUE(readToEnd(file.get(), bytes));
    EXPECT_EQ(bytes, "content");

    std::FILE* stream = openRegularFileStream(path);
    char buffer[16] = {};
    // Seven bytes, the length of "content", fit in the 16-byte buffer.
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, stream), 7u);
    std::fclose(stream);
}

// A pipe named as a page: without a reader the write fails at once; with one, it takes the
// bytes as a device would.
TEST_F(FileOpeningTest, WritingToAPipeNeverWaitsForAReader) {
    const std::string pipe = folder.file("page.html");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    try {
        writeFileBytes(pipe, "<HTML>");
        ADD_FAILURE() << "written";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.what(), fileCreateMessage(pipe));
    }

    // O_NONBLOCK lets this open return without waiting for a writer; after it, the pipe has a
    // reader.
    const FileHandle reader(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_TRUE(reader);
    writeFileBytes(pipe, "<HTML>");
    char buffer[16] = {};
    // 6 is the length of "<HTML>", so the whole write went through the pipe.
    EXPECT_EQ(::read(reader.get(), buffer, sizeof buffer), 6);
    // The write went into the pipe and did not replace it with a regular file.
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(FileOpeningTest, FreshFilesArePrivateAndNeverTakeAnExistingName) {
    std::vector<fs::path> made;
    // Twenty files in one folder; sorting them and running unique shows that no two share a name.
    for (int i = 0; i < 20; ++i) {
        fs::path created;
        const FileHandle file = createFreshFile(folder.path(), ".tmp", created);
        ASSERT_TRUE(file);
        EXPECT_EQ(created.parent_path(), fs::path(folder.path()));
        EXPECT_TRUE(created.filename().string().starts_with(".~qorvel"));
        // Exactly 0600, read and write for the owner alone.
        EXPECT_EQ(fs::status(created).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        made.push_back(created);
    }
    std::sort(made.begin(), made.end());
    EXPECT_EQ(std::unique(made.begin(), made.end()), made.end());

    fs::path created;
    // A folder that does not exist gives an empty handle instead of a file.
    EXPECT_FALSE(createFreshFile(folder.file("missing"), ".tmp", created));
}

} // namespace
} // namespace qorvel
