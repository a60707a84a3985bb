// Doctored and damaged JPEG files: each ends with a clear failure or a correct picture, in bounded
// memory and time, and a failure leaves nothing behind.

#include "pages/JpegScaling.h"

#include "base/Messages.h"
#include "pages/JpegLibrary.h"
#include "pages/JpegTestPictures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <jerror.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QORVEL_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QORVEL_ADDRESS_SANITIZER 1
#endif

namespace qorvel::testing {
namespace {

#ifdef QORVEL_ADDRESS_SANITIZER
// AddressSanitizer reserves terabytes of address space: no bound then.
constexpr bool boundMemory = false;
#else
constexpr bool boundMemory = true;
#endif
// 200 MiB (200 × 2^20), added below to whatever the child already holds.
constexpr rlim_t memoryBound = 200u << 20;
// A hang guard, far above the real times (a fraction of a second each).
constexpr unsigned secondsBeforeAlarm = 60;

// The address space the process holds now, from /proc/self/status.
rlim_t addressSpaceBytes() {
    // VmSize is in kilobytes. If the field is missing the result is 0, leaving the child only
    // memoryBound in all.
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "VmSize:") {
            rlim_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

// Loops over partial writes, since write may take fewer bytes than asked. An error or a zero count
// gives up, leaving the parent a shortened message.
void writeAll(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = write(descriptor, text.data() + done, text.size() - done);
        if (count <= 0) {
            return;
        }
        done += static_cast<std::size_t>(count);
    }
}

// Runs ScaleJpegToHeight in a child process that may take at most memoryBound more address space
// and is ended by SIGALRM when it hangs. The result is the failure's message, empty when the
// picture was written.
std::string scaleInBoundedChild(const std::string& source, std::int32_t height,
                                const std::string& destination) {
    // A pipe carries the failure message back, as an exception cannot cross the fork.
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // SIGALRM's default action ends the child, so a hang shows as a signal in the status check
        // below rather than stalling the suite.
        alarm(secondsBeforeAlarm);
        if (boundMemory) {
            // Only the soft limit is lowered, to the current size plus memoryBound, so allocations
            // past it fail in the child alone.
            const rlimit bound{addressSpaceBytes() + memoryBound, RLIM_INFINITY};
            setrlimit(RLIMIT_AS, &bound);
        }
        std::string message;
        try {
            ScaleJpegToHeight(source, height, destination);
        } catch (const std::exception& failure) {
            message = failure.what();
        }
        writeAll(channel[1], message);
        // _exit skips the static destructors and atexit handlers copied from the parent, the test
        // framework's among them. Status 0 marks a normal end.
        _exit(0);
    }
    // The parent must close its copy of the write end, or read would never see end of file.
    close(channel[1]);
    std::string message;
    char buffer[512];
    // The pipe is drained before waitpid, so a message longer than the pipe's buffer cannot block
    // the child while the parent waits.
    for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(count));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A crash, an abort under the memory limit or the alarm shows here with its signal number; the
    // message is then usually empty too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                : "exit status " + std::to_string(WEXITSTATUS(status)));
    return message;
}

struct HostileCase {
    const char* name;
    std::string bytes;
    // The failure's message at a height, or empty for the picture a whole decode gives.
    std::function<std::string(std::int32_t height)> expected;
};

TEST(JpegHostilePicturesTest, EndWithAClearFailureOrTheRightPictureInBoundedMemory) {
    // fails(m) expects m at every height. decodes expects the empty message, meaning the output
    // must match a whole decode.
    const auto fails = [](const std::string& message) {
        return [message](std::int32_t) { return message; };
    };
    const auto decodes = [](std::int32_t) { return std::string(); };
    // The too-small message names the claimed size and the file's real byte count, so it is built
    // from each case's own bytes.
    const auto tooSmall = [&](const std::string& bytes, std::uint32_t width, std::uint32_t height) {
        return fails(fileTooSmallMessage(width, height, bytes.size()));
    };

    const std::string colour = makeJpeg({});
    const std::string grey = makeJpeg({.greyscale = true});
    const std::string progressive = makeJpeg({.progressive = true});
    const std::string greyProgressive = makeJpeg({.greyscale = true, .progressive = true});
    // claimingSize rewrites the frame size, and headersAndData keeps the headers plus 16 bytes of
    // entropy data, far too few for the claimed blocks.
    const std::string hugeColour = headersAndData(claimingSize(colour, 65500, 65500), 16);
    const std::string hugeGrey = headersAndData(claimingSize(grey, 65500, 65500), 16);
    const std::string hugeProgressive = headersAndData(claimingSize(progressive, 65500, 65500), 16);
    // Enough bytes for the picture's blocks, too many blocks for libjpeg's memory cap.
    const std::string paidProgressive =
        headersAndData(claimingSize(greyProgressive, 30000, 30000), 0) +
        std::string(30000 / 8 * 30000 / 8 / 8, '\0');
    const std::string tall = makeJpeg({.width = 480, .height = 640, .progressive = true});
    const std::string photo = makeJpeg({.width = 640, .height = 480});
    // Scans that cover little of the picture reach the scan limit before the pass limit.
    const std::string smallScans = makeJpeg({.width = 160,
                                             .height = 320,
                                             .progressive = true,
                                             .script = ProgressiveScript::smallLastScan});
    const int smallScanCount = readJpegFacts(smallScans).scanCount;
    // The last scan is repeated until the file holds maxJpegScans + 1 scans in all; mostScans
    // stops at exactly maxJpegScans.
    const std::string manyScans =
        withLastScanRepeated(smallScans, maxJpegScans + 1 - smallScanCount);
    const std::string mostScans = withLastScanRepeated(smallScans, maxJpegScans - smallScanCount);
    // libjpeg's grey script has 6 scans, each over the whole picture.
    const std::string mostPasses = withLastScanRepeated(greyProgressive, maxJpegPasses - 6);
    // The six scripted scans plus the repeats give maxJpegPasses + 1 whole-picture passes, one
    // over the limit; mostPasses lands exactly on it.
    const std::string tooManyPasses = withLastScanRepeated(greyProgressive, maxJpegPasses + 1 - 6);
    // Unusual but valid progressive scripts at 200×120, which must decode.
    const auto genuine = [](ProgressiveScript script) {
        return makeJpeg({.width = 200, .height = 120, .progressive = true, .script = script});
    };

    // Each limit is tried on both sides: one scan or pass over fails, the limit itself decodes.
    // For 1x65500, 1 × height / 65500 is below one at both heights, so the zero-width message
    // carries the height tried.
    const std::vector<HostileCase> cases = {
        {"65500x65500 baseline, 16 bytes of data", hugeColour, tooSmall(hugeColour, 65500, 65500)},
        {"65500x65500 greyscale, 16 bytes of data", hugeGrey, tooSmall(hugeGrey, 65500, 65500)},
        {"65500x65500 progressive, 16 bytes of data", hugeProgressive,
         tooSmall(hugeProgressive, 65500, 65500)},
        {"30000x30000 progressive beyond the memory cap", paidProgressive,
         fails(jpegErrorMessage(JERR_NO_BACKING_STORE))},
        {"truncated progressive", tall.substr(0, tall.size() / 2), decodes},
        {"baseline header, random data", headersAndData(photo, 0) + randomBytes(4096, 7), decodes},
        {"progressive header, random data", headersAndData(tall, 0) + randomBytes(4096, 7),
         decodes},
        {"1x65500", headersAndData(claimingSize(colour, 1, 65500), 16),
         [](std::int32_t height) { return zeroWidthMessage(height, 1, 65500); }},
        {"progressive, one scan too many", manyScans, fails(tooManyScansMessage())},
        {"progressive, as many scans as allowed", mostScans, decodes},
        {"progressive, refinements over the picture repeated", tooManyPasses,
         fails(tooManyPassesMessage())},
        {"progressive, as many passes as allowed", mostPasses, decodes},
        {"progressive, a band per coefficient", genuine(ProgressiveScript::bandPerCoefficient),
         decodes},
        {"progressive, the deepest refinement", genuine(ProgressiveScript::deepestRefinement),
         decodes},
        {"Adobe CMYK", makeJpeg({.stored = StoredColours::cmyk}),
         fails(jpegErrorMessage(JERR_CONVERSION_NOTIMPL))},
        {"Adobe YCCK", makeJpeg({.stored = StoredColours::ycck}),
         fails(jpegErrorMessage(JERR_CONVERSION_NOTIMPL))},
        {"12-bit samples", claimingTwelveBits(colour), fails(jpegErrorMessage(JERR_BAD_PRECISION))},
    };

    TemporaryFolder folder;
    const std::string output = folder.file("out");
    std::filesystem::create_directory(output);
    // Every case overwrites the same source.jpg and scales into an output folder that must be
    // empty after each attempt.
    for (const HostileCase& c : cases) {
        const std::string source = folder.write("source.jpg", c.bytes);
        for (const std::int32_t height : {50, 300}) {
            SCOPED_TRACE(std::string(c.name) + " @" + std::to_string(height));
            const std::string target = output + "/scaled.jpg";
            const std::string message = scaleInBoundedChild(source, height, target);
            const std::string expected = c.expected(height);
            EXPECT_EQ(message, expected);
            // An empty message means the child wrote the picture. Its bytes are compared only when
            // success was expected, and it is always removed, so the emptiness check proves a
            // failure left no file, partial or temporary.
            if (message.empty()) {
                if (expected.empty()) {
                    EXPECT_EQ(readBytes(target), scaledFromWholeDecode(source, height));
                }
                std::filesystem::remove(target);
            }
            EXPECT_TRUE(std::filesystem::is_empty(output)) << "a file was left behind";
        }
    }
}

} // namespace
} // namespace qorvel::testing
