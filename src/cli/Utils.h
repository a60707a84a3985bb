#pragma once

// What the subcommands share: translated texts, failures, lists on files or standard streams,
// the pattern file, progress and interruption.

#include "collect/FolderScan.h"
#include "grid/StringGrid.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace qorvel::cli {

// The program's name as it opens every message.
constexpr const char* programName = "qorvel-cli";

// The text in the user's language (gettext); the English text when there is no catalogue.
const char* tr(const char* english);
// The text with "{1}", "{2}", ... replaced by the arguments in order.
std::string fill(const std::string& text, std::initializer_list<std::string> arguments);

// Follows the locale and finds the message catalogue: beside the executable in the build
// ("locale/"), else in the installation's share/locale.
void setUpTranslations(const std::string& executablePath);
// The path of the running executable.
std::string executablePath();

// A wrong command line: shown with a short usage line, exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A failure of our own, already in the user's language: exit status 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Ctrl+C or a termination request arrived; the command stopped without writing its result.
struct Interrupted {
    int signal;
    // What was kept; empty when nothing was written.
    std::string note;
};

// A failure text of the core (the window's message) in the user's language: under a Japanese
// locale exactly as the window shows it. When the failure lies in a file that the text does not
// name, the path is put in front.
std::string failureText(const std::string& coreMessage, const std::string& pathAtFault = "");
// "qorvel-cli: text" on standard error.
void printMessage(const std::string& text);

// The file list of a command with its entry count, as the window holds it.
struct FileList {
    StringGrid grid;
    std::int32_t fileCount = 0;
};

// Appends a list file's entries; "" or "-" reads standard input, which must not be a terminal.
void readList(const std::string& source, FileList& list);
// Writes the list in the list file format: to the file atomically, or to standard output for ""
// or "-".
void writeList(const FileList& list, const std::string& target);
// Bytes to standard output.
void writeStandardOutput(const std::string& bytes);

// The path made absolute against the working folder, without "." and ".." parts and without a
// final "/" (the root stays "/"), as a dialog of the window would give it.
std::string absolutePath(const std::string& path);

// The extension pair of a scan: a named pattern of the pattern file (the given file, else the
// window's), else the given extensions, else the window's first pair ".htm" and ".html".
struct ExtensionChoice {
    std::string patternName;
    std::vector<std::string> extensions;
    std::string patternFile;
};
ExtensionPair chosenExtensions(const ExtensionChoice& choice);
// The pattern file the window reads: in its application folder (the per-user folder when
// installed, else beside the program).
std::string windowPatternFile();

// Installs the handlers of SIGINT and SIGTERM, which only note the signal.
void watchInterruptions();
// Throws Interrupted when a signal has come.
void stopIfInterrupted();

// A one-line progress bar on standard error, drawn only when it is a terminal and not silenced:
// count, total (when known), rate and time left.
class ProgressBar {
public:
    // total 0: unknown (a scan); unit names what is counted.
    ProgressBar(bool wanted, std::size_t total, const char* unit);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Redrawn at most ten times a second, and at the last count.
    void show(std::size_t count);

private:
    void draw(std::size_t count);

    bool enabled_;
    std::size_t total_;
    const char* unit_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    bool drawn_ = false;
};

// Whether progress is to be drawn: standard error is a terminal and --quiet was not given.
bool progressWanted(bool quiet);

} // namespace qorvel::cli
