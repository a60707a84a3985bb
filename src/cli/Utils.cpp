/*
 * Implements the helpers the subcommands share: gettext lookup and placeholder filling, turning
 * the core's Japanese failure texts back into catalogue keys, reading and writing lists through
 * files or the standard streams, choosing a scan's extension pair, noting signals, and a throttled
 * progress bar. A core failure is recognised by calling the core's own message maker with numeric
 * markers as arguments. The result is a template whose literal pieces locate the real arguments
 * inside the failure text. The signal handlers only store the signal number. Code must call
 * stopIfInterrupted at safe points to turn that into an Interrupted exception.
 */
#include "cli/Utils.h"

#include "app/ApplicationFolderChoice.h"
#include "app/ExtensionPatterns.h"
#include "base/Messages.h"
#include "base/PathRules.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"
#include "lists/ListFile.h"
#include "pages/JpegScaling.h"

#include <libintl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qorvel::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* textDomain = "qorvel-cli";

// One failure text of the core: its English form for the catalogue, and the core's own maker
// called with the marker of each argument, so that the Japanese form is never written twice.
struct CoreMessage {
    const char* english;
    std::function<std::string(const std::vector<std::string>& markers)> japanese;
    int argumentCount;
    // The failure lies in a file the text may not name (rather than in a typed value).
    bool aboutAFile;
};

// Markers that no message holds by itself; numbers, since some makers take numbers.
std::string marker(int index) {
    // Markers start at 1987654321, so index 0 gives "1987654321" and index 2 gives "1987654323".
    // They are all the same length and all fit in 32 bits, so makers that take numbers accept them
    // through asInt.
    return std::to_string(1987654321 + index);
}

std::int32_t asInt(const std::string& text) {
    // Applied here only to marker text, which always parses and fits in 32 bits.
    return static_cast<std::int32_t>(std::stoll(text));
}

const std::vector<CoreMessage>& coreMessages() {
    // The English texts are the catalogue's keys; the Japanese catalogue gives them back as the
    // window shows them.
    static const std::vector<CoreMessage> messages = {
        {"file {1} cannot be opened", [](auto& m) { return fileOpenMessage(m[0]); }, 1, true},
        {"file {1} cannot be created", [](auto& m) { return fileCreateMessage(m[0]); }, 1, true},
        {"error writing to a stream", [](auto&) { return streamWriteMessage(); }, 0, true},
        {"'{1}' is not an integer", [](auto& m) { return notAnIntegerMessage(m[0]); }, 1, false},
        {"list index out of bounds ({1})", [](auto& m) { return listIndexMessage(asInt(m[0])); }, 1,
         true},
        {"grid index out of range", [](auto&) { return gridIndexMessage(); }, 0, false},
        {"JPEG error #{1}", [](auto& m) { return jpegErrorMessage(asInt(m[0])); }, 1, true},
        {"an entry holding a line break cannot be saved in a list: {1}",
         [](auto& m) { return listLineBreakMessage(m[0]); }, 1, true},
        {"the picture height {1} must be 1 or more",
         [](auto& m) { return heightNotPositiveMessage(asInt(m[0])); }, 1, false},
        {"a {2}×{3} picture is 0 pixels wide at height {1}",
         [](auto& m) {
             // The zero-width maker takes the height first, and then the width and height as
             // unsigned values, matching {1}, {2} and {3} of the English key.
             return zeroWidthMessage(asInt(m[0]), static_cast<std::uint32_t>(asInt(m[1])),
                                     static_cast<std::uint32_t>(asInt(m[2])));
         },
         3, false},
        {"the scaled picture {1}×{2} is too large (at most 268435456 pixels)",
         [](auto& m) { return pictureTooLargeMessage(asInt(m[0]), asInt(m[1])); }, 2, false},
        {"the scaled picture {1}×{2} is too large (at most 65500 pixels a side)",
         [](auto& m) { return pictureSideTooLongMessage(asInt(m[0]), asInt(m[1])); }, 2, false},
        {"the file is too small for a {1}×{2} picture ({3} bytes)",
         [](auto& m) {
             return fileTooSmallMessage(static_cast<std::uint32_t>(asInt(m[0])),
                                        static_cast<std::uint32_t>(asInt(m[1])),
                                        static_cast<std::uintmax_t>(asInt(m[2])));
         },
         3, true},
    };
    return messages;
}

// The arguments of the message when it is the core message's text; none when it is not. The
// literal pieces between the arguments are found left to right, the last one at the end.
std::optional<std::vector<std::string>> matchMessage(const CoreMessage& core,
                                                     const std::string& message) {
    std::vector<std::string> markers;
    for (int k = 0; k < core.argumentCount; ++k) {
        markers.push_back(marker(k));
    }
    // The Japanese text with a marker wherever an argument goes; its literal parts locate the
    // arguments in the real message.
    const std::string pattern = core.japanese(markers);
    // Literal pieces and, between them, the index of the argument that stands there.
    std::vector<std::string> pieces{""};
    std::vector<int> order;
    for (std::size_t pos = 0; pos < pattern.size();) {
        int found = -1;
        for (int k = 0; k < core.argumentCount; ++k) {
            if (pattern.compare(pos, markers[k].size(), markers[k]) == 0) {
                found = k;
            }
        }
        if (found < 0) {
            pieces.back() += pattern[pos++];
        } else {
            // The argument index is recorded because the Japanese text may place the arguments in
            // another order than the maker's parameters.
            order.push_back(found);
            pieces.emplace_back();
            pos += markers[found].size();
        }
    }
    if (order.empty()) {
        // With no marker in the pattern, only an exact match counts, and the result has no
        // arguments.
        return message == pattern ? std::optional(std::vector<std::string>{}) : std::nullopt;
    }
    const std::string& last = pieces.back();
    // The size check stops the prefix and the suffix from overlapping in a message shorter than
    // both together.
    if (!message.starts_with(pieces.front()) || !message.ends_with(last) ||
        message.size() < pieces.front().size() + last.size()) {
        return std::nullopt;
    }
    std::vector<std::string> arguments(static_cast<std::size_t>(core.argumentCount));
    std::size_t pos = pieces.front().size();
    const std::size_t end = message.size() - last.size();
    // Each argument runs up to the first occurrence of the next literal piece after it, and the
    // last argument runs up to the suffix. For example, pieces {"A","B","C"} against "Ax.htmBC"
    // give "x.htm" and then "".
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::size_t next = end;
        if (i + 1 < order.size()) {
            next = message.find(pieces[i + 1], pos);
            if (next == std::string::npos || next > end) {
                return std::nullopt;
            }
        }
        arguments[static_cast<std::size_t>(order[i])] = message.substr(pos, next - pos);
        // pieces[i + 1] always exists, because pieces has one more entry than order.
        pos = next + pieces[i + 1].size();
    }
    return arguments;
}

// The message in the user's language, and whether it is about a file.
std::pair<std::string, bool> translatedCoreMessage(const std::string& message) {
    // The table order decides: the first entry whose template matches is taken.
    for (const CoreMessage& core : coreMessages()) {
        if (const auto arguments = matchMessage(core, message)) {
            const std::vector<std::string>& values = *arguments;
            // At most three values are passed. fill fills {1} to {3} of the translated English
            // key, and a missing value becomes "".
            return {fill(tr(core.english),
                         {values.size() > 0 ? values[0] : "", values.size() > 1 ? values[1] : "",
                          values.size() > 2 ? values[2] : ""}),
                    core.aboutAFile};
        }
    }
    // Unrecognised text is returned as it stands and counted as about a file, so failureText may
    // still put the path in front.
    return {message, true};
}

std::string readStandardInput() {
    std::string bytes;
    char block[65536];
    for (;;) {
        // Reads until read returns 0 at the end of input, appending each block.
        const ssize_t count = read(STDIN_FILENO, block, sizeof block);
        if (count > 0) {
            bytes.append(block, static_cast<std::size_t>(count));
        } else if (count == 0) {
            return bytes;
        } else if (errno == EINTR) {
            // read returns EINTR because the handlers are installed without SA_RESTART. A noted
            // SIGINT or SIGTERM throws here; otherwise the read is retried.
            stopIfInterrupted();
        } else {
            throw Failure(fill(tr("standard input cannot be read: {1}"), {std::strerror(errno)}));
        }
    }
}

bool isStandardStream(const std::string& name) {
    return name.empty() || name == "-";
}

// volatile sig_atomic_t is the type a signal handler may write to.
volatile std::sig_atomic_t receivedSignal = 0;

void noteSignal(int signal) {
    receivedSignal = signal;
}

std::string clockText(double seconds) {
    // Rounded to whole seconds: 125.6 becomes 126, shown as "2:06". Minutes are not capped, so
    // 3700 seconds shows as "61:40".
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

const char* tr(const char* english) {
    // dgettext names the program's domain directly, so lookups do not depend on the process-wide
    // default domain.
    return dgettext(textDomain, english);
}

// Every occurrence of each placeholder is replaced. The search resumes after the inserted text, so
// an argument is not expanded again by its own placeholder, but it is still searched for the later
// ones. For example, fill("{1} left", {"0:20"}) gives "0:20 left".
std::string fill(const std::string& text, std::initializer_list<std::string> arguments) {
    std::string result = text;
    std::size_t k = 1;
    for (const std::string& argument : arguments) {
        const std::string placeholder = "{" + std::to_string(k++) + "}";
        for (std::size_t at = result.find(placeholder); at != std::string::npos;
             at = result.find(placeholder, at + argument.size())) {
            result.replace(at, placeholder.size(), argument);
        }
    }
    return result;
}

void setUpTranslations(const std::string& executable) {
    // Takes the locale from the environment; gettext picks the catalogue from it.
    std::setlocale(LC_ALL, "");
    const fs::path folder = fs::path(executable).parent_path();
    std::error_code error;
    fs::path catalogues = folder / "locale";
    // The error_code overload makes a missing folder fall back instead of throwing. For example,
    // /usr/bin/qorvel-cli looks for /usr/bin/locale, then /usr/share/locale.
    if (!fs::is_directory(catalogues, error)) {
        catalogues = folder.parent_path() / "share" / "locale";
    }
    bindtextdomain(textDomain, catalogues.c_str());
    // Catalogue texts come back as UTF-8 whatever the locale's own codeset is.
    bind_textdomain_codeset(textDomain, "UTF-8");
}

std::string executablePath() {
    std::error_code error;
    // On failure the error_code overload yields an empty path, so the result is "".
    return fs::read_symlink("/proc/self/exe", error).string();
}

std::string failureText(const std::string& coreMessage, const std::string& pathAtFault) {
    auto [text, aboutAFile] = translatedCoreMessage(coreMessage);
    // The path is added only to file failures whose text does not already contain it, so "file x
    // cannot be opened" about x is left alone.
    if (aboutAFile && !pathAtFault.empty() && coreMessage.find(pathAtFault) == std::string::npos) {
        text = pathAtFault + ": " + text;
    }
    return displayText(text);
}

void printMessage(const std::string& text) {
    const std::string line = std::string(programName) + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void readList(const std::string& source, FileList& list) {
    // Typed lines would make a list by chance; the user forgot to name the list.
    if (isStandardStream(source) && isatty(STDIN_FILENO) == 1) {
        throw UsageError(tr("no LIST given, and standard input is a terminal"));
    }
    const std::string bytes =
        isStandardStream(source) ? readStandardInput() : readFileBytes(source);
    // The parsed entries are added after any rows the list already holds, and fileCount is updated
    // along with them.
    appendListFileBytes(list.grid, list.fileCount, bytes);
}

void writeList(const FileList& list, const std::string& target) {
    // Checked before anything is written, so an interrupted command leaves no output.
    stopIfInterrupted();
    if (isStandardStream(target)) {
        writeStandardOutput(listFileBytes(list.grid));
    } else {
        saveListFile(list.grid, target);
    }
}

void writeStandardOutput(const std::string& bytes) {
    // write may accept only part of the bytes, so it loops until all are written, retrying on
    // EINTR.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t count = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (count >= 0) {
            done += static_cast<std::size_t>(count);
        } else if (errno != EINTR) {
            throw PlatformError(streamWriteMessage());
        }
    }
}

std::string absolutePath(const std::string& path) {
    std::error_code error;
    // lexically_normal drops "." and ".." parts. If the path cannot be made absolute, it is kept
    // as given.
    std::string absolute = fs::absolute(path, error).lexically_normal().string();
    if (error) {
        absolute = path;
    }
    // lexically_normal keeps a trailing separator, so it is trimmed here: "/tmp/a/" becomes
    // "/tmp/a", while "/" stays "/".
    while (absolute.size() > 1 && absolute.ends_with('/')) {
        absolute.pop_back();
    }
    return absolute;
}

std::string windowPatternFile() {
    const std::string folder =
        chooseApplicationFolder(hostApplicationFolderFacts(executablePath()));
    return joinPath(Conventions::host(), folder, "pattern.txt");
}

ExtensionPair chosenExtensions(const ExtensionChoice& choice) {
    // A pattern name outranks --ext. The given or the window's pattern file is read, and the first
    // pattern with that name wins.
    if (!choice.patternName.empty()) {
        const std::string file =
            choice.patternFile.empty() ? windowPatternFile() : choice.patternFile;
        for (const ExtensionPattern& pattern : readPatternFile(file)) {
            if (pattern.name == choice.patternName) {
                return {pattern.firstExtension, pattern.secondExtension};
            }
        }
        throw Failure(fill(tr("no pattern named {1} in {2}"), {choice.patternName, file}));
    }
    if (choice.extensions.empty()) {
        return {".htm", ".html"};
    }
    if (choice.extensions.size() > 2) {
        throw UsageError(tr("--ext is given at most twice"));
    }
    // With a single --ext, the second extension is "".
    return {choice.extensions.front(), choice.extensions.size() > 1 ? choice.extensions[1] : ""};
}

void watchInterruptions() {
    // No flags are set, in particular no SA_RESTART, so blocking reads and writes return EINTR
    // when one of these signals arrives.
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void stopIfInterrupted() {
    if (receivedSignal != 0) {
        // The note is empty here, so main reports that nothing was written.
        throw Interrupted{receivedSignal, {}};
    }
}

bool progressWanted(bool quiet) {
    return !quiet && isatty(STDERR_FILENO) == 1;
}

// lastDraw_ starts at the start time, so draws within the first 100 ms are skipped unless the
// count already equals the total.
ProgressBar::ProgressBar(bool wanted, std::size_t total, const char* unit)
    : enabled_(wanted), total_(total), unit_(unit), start_(std::chrono::steady_clock::now()),
      lastDraw_(start_) {}

ProgressBar::~ProgressBar() {
    if (drawn_) {
        // A carriage return followed by erase-to-end-of-line removes the bar, so later messages
        // start on a clean line.
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
    }
}

void ProgressBar::show(std::size_t count) {
    if (!enabled_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Skips the draw when less than 100 ms have passed, except at the final count, so the finished
    // state is always shown.
    if (now - lastDraw_ < std::chrono::milliseconds(100) && count != total_) {
        return;
    }
    lastDraw_ = now;
    draw(count);
}

void ProgressBar::draw(std::size_t count) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Guards the division when no measurable time has passed.
    const double rate = seconds > 0 ? static_cast<double>(count) / seconds : 0;
    char rateText[32];
    std::snprintf(rateText, sizeof rateText, "%.1f/s", rate);
    std::string line = "\r";
    if (total_ > 0) {
        constexpr std::size_t width = 24;
        // Clamped to the bar's width. For example, 6 of 12 gives 12 of 24 cells filled.
        const std::size_t filled = std::min(width, count * width / total_);
        line += std::to_string(count) + "/" + std::to_string(total_) + " " + tr(unit_) + " [" +
                std::string(filled, '#') + std::string(width - filled, '-') + "] " + rateText;
        if (rate > 0) {
            line += "  " +
                    fill(tr("{1} left"), {clockText(static_cast<double>(total_ - count) / rate)});
        }
    } else {
        line += std::to_string(count) + " " + tr(unit_) + "  " + rateText;
    }
    // Clears what a longer earlier line left to the right.
    line += "\x1b[K";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // Lets the destructor erase the line only when something was drawn.
    drawn_ = true;
}

} // namespace qorvel::cli
