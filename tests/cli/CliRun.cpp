/*
 * Runs the built qorvel-cli in a child process and hands back what it wrote and how it ended.
 * runCliUntil does the work: it writes the run's input to a file in a temporary folder, forks,
 * points the child's three standard streams at files there, sets its locale and environment,
 * enters the working folder and execs the program. It then either waits plainly or polls a
 * readiness check and sends a signal. runCliAs, runCli and runCliOnTerminal build on it or on the
 * same fork-and-exec steps, the last with a pseudo-terminal in place of files.
 */
#include "cli/CliRun.h"

#include "support/TemporaryFolder.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace qorvel::testing {
namespace {

void redirect(const std::string& path, int flags, int target) {
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0 || dup2(fd, target) < 0) {
        // This runs in the forked child, so it leaves with _exit, which skips the parent's atexit
        // handlers and stdio flushing; status 126 marks a stream that could not be set up, not the
        // program.
        _exit(126);
    }
    ::close(fd);
}

} // namespace

std::string cliPath() {
    return QORVEL_CLI_PATH;
}

CliOutcome runCliAs(const CliRun& run) {
    return runCliUntil(run, nullptr, 0);
}

CliOutcome runCliUntil(const CliRun& run, const std::function<bool()>& ready, int signal) {
    // The folder holding in, out and err lives until this function returns, which is after the
    // child has ended and both outputs have been read.
    TemporaryFolder streams;
    const std::string in = streams.write("in", run.input);
    const std::string out = streams.file("out");
    const std::string err = streams.file("err");
    std::vector<std::string> words{cliPath()};
    words.insert(words.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        // The pointers point into the strings of words, so words must not change between here and
        // execv.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        redirect(in, O_RDONLY, STDIN_FILENO);
        redirect(out, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
        redirect(err, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
        // LC_ALL outranks LANG and the LC_* variables, and LANGUAGE is removed because it could
        // still pick the language of messages; together they fix the language the tests compare
        // against.
        setenv("LC_ALL", run.locale.c_str(), 1);
        unsetenv("LANGUAGE");
        // Extra variables are set after the locale, so an entry named LC_ALL in the run's
        // environment would win.
        for (const auto& [name, value] : run.environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        if (chdir(run.workingFolder.c_str()) != 0) {
            _exit(126);
        }
        // execv only returns on failure; 127 then tells an unstartable program apart from one that
        // ran.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (ready) {
        // Polls without blocking; if the program ends before ready ever says yes, waitpid reaps
        // it, fills status and the loop ends with no signal sent.
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (ready()) {
                kill(child, signal);
                waitpid(child, &status, 0);
                break;
            }
            // Checks again every 10 ms.
            usleep(10000);
        }
    } else {
        waitpid(child, &status, 0);
    }
    CliOutcome outcome;
    // For example, a run ended by SIGTERM (15) gives 143, the same number a shell reports.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = readBytes(out);
    outcome.err = readBytes(err);
    return outcome;
}

std::string runCliOnTerminal(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{cliPath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int terminal = -1;
    // The child's standard input, output and error all become the pseudo-terminal, so the program
    // sees a terminal on every stream, and what it writes to any of them lands in one stream read
    // here.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (child == 0) {
        // The locale is fixed to English here, and no other variable or working folder is changed
        // for this kind of run.
        setenv("LC_ALL", "C.UTF-8", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The terminal reports an error once the program has ended and closed its side.
    std::string shown;
    char block[4096];
    ssize_t count = 0;
    while ((count = read(terminal, block, sizeof block)) > 0) {
        shown.append(block, static_cast<std::size_t>(count));
    }
    ::close(terminal);
    // The exit status is not kept; callers only look at what the terminal showed.
    waitpid(child, nullptr, 0);
    return shown;
}

CliOutcome runCli(std::vector<std::string> arguments) {
    return runCliAs(CliRun(std::move(arguments)));
}

} // namespace qorvel::testing
