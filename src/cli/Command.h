#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace qorvel::cli {

struct ExtensionChoice;

// The options every subcommand accepts.
struct CommonOptions {
    bool quiet = false;
    std::string patternFile;
};

// One subcommand: it declares its options on its own CLI11 subcommand and runs when chosen.
class Command {
public:
    Command(CLI::App& program, const char* name, const char* summary);
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    bool chosen() const { return app_->parsed(); }
    // The exit status: 0 done, 1 failed (the failure already shown).
    virtual int run(const CommonOptions& common) = 0;
    // "usage: qorvel-cli NAME ..." for a wrong command line.
    std::string usageLine() const;

protected:
    CLI::App& app() { return *app_; }
    // The list the command reads: the argument LIST; absent or "-" is standard input.
    void addListInput(std::string& input);
    // The list the command writes: -o LIST; absent is standard output.
    void addListOutput(std::string& output);
    // The extension pair a folder walk takes: --pattern NAME or --ext EXT (at most twice).
    void addExtensionChoice(ExtensionChoice& choice);

private:
    CLI::App* app_;
};

// Every subcommand, in the order --help lists them.
std::vector<std::unique_ptr<Command>> makeCommands(CLI::App& program);

std::unique_ptr<Command> makeScanCommand(CLI::App& program);
std::unique_ptr<Command> makeAddCommand(CLI::App& program);
std::unique_ptr<Command> makeTitlesCommand(CLI::App& program);
std::unique_ptr<Command> makeSortCommand(CLI::App& program);
std::unique_ptr<Command> makePageCommand(CLI::App& program);
std::unique_ptr<Command> makeResizeCommand(CLI::App& program);
std::unique_ptr<Command> makeIndexCommand(CLI::App& program);

} // namespace qorvel::cli
