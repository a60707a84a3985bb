#pragma once

// Runs the built qorvel-cli as a user would: arguments, standard input, locale; what it printed
// and its exit status come back.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qorvel::testing {

struct CliOutcome {
    int status = -1; // the exit status; 128 + the signal when a signal ended it
    std::string out;
    std::string err;
};

struct CliRun {
    CliRun(std::vector<std::string> arguments_, std::string input_ = "",
           std::string locale_ = "C.UTF-8")
        : arguments(std::move(arguments_)), input(std::move(input_)), locale(std::move(locale_)) {}

    std::vector<std::string> arguments;
    std::string input;
    // LC_ALL for the run; C.UTF-8 (English) unless told.
    std::string locale;
    std::string workingFolder = ".";
    // More variables of the environment (name, value).
    std::vector<std::pair<std::string, std::string>> environment;
};

// Starts the run, calls ready every 10 ms until it says yes (or the program ends), then sends the
// signal and waits for the end.
CliOutcome runCliUntil(const CliRun& run, const std::function<bool()>& ready, int signal);

// Runs the program with a terminal as its standard streams; what the terminal received.
std::string runCliOnTerminal(const std::vector<std::string>& arguments);

// The path of the built program.
std::string cliPath();

CliOutcome runCliAs(const CliRun& run);
// English, no input.
CliOutcome runCli(std::vector<std::string> arguments);

} // namespace qorvel::testing
