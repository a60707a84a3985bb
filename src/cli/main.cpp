// qorvel-cli: the list and page commands of the window from a terminal. The entry point only
// sets up the texts and chooses the subcommand.
#include "cli/Command.h"
#include "cli/Utils.h"

#include "base/PlatformError.h"

#include <CLI/CLI.hpp>

#include <cstdio>

using namespace qorvel::cli;

namespace {

// The exit status for command-line errors, and also when no subcommand ran.
constexpr int usageStatus = 2;

int usageFailure(const std::string& message, const std::string& usage) {
    printMessage(message);
    std::fprintf(stderr, "%s\n", usage.c_str());
    return usageStatus;
}

} // namespace

int main(int argc, char** argv) {
    // Translations come first so that every tr call below returns the catalogue's help texts. The
    // handlers are installed before any command can run.
    setUpTranslations(executablePath());
    watchInterruptions();

    CLI::App program(tr("Makes file lists, page titles, index pages and picture galleries as "
                        "Qorvel's window does. Lists travel in the list file format, on standard "
                        "input and output or in files."),
                     programName);
    // CLI11's own headings in the user's language; the subcommands take them over.
    program.option_defaults()->group(tr("Options"));
    auto formatter = program.get_formatter();
    formatter->label("Usage", tr("Usage"));
    formatter->label("OPTIONS", tr("OPTIONS"));
    formatter->label("Positionals", tr("Arguments"));
    formatter->label("REQUIRED", tr("REQUIRED"));
    formatter->column_width(24);
    program.set_help_flag("-h,--help", tr("Show this help and exit"));
    program.set_version_flag("--version", "qorvel-cli " QORVEL_VERSION, tr("Show the version"));
    // Exactly one subcommand is required. fallthrough lets the global options such as --quiet also
    // appear after the subcommand's name.
    program.require_subcommand(1);
    program.fallthrough();
    CommonOptions common;
    program.add_flag("-q,--quiet", common.quiet, tr("Draw no progress bar"));
    program
        .add_option("--patterns", common.patternFile,
                    tr("The pattern file (default: the one the window uses)"))
        ->type_name(tr("FILE"));
    program.footer(
        std::string(tr("Run \"qorvel-cli COMMAND --help\" for the options of a command.")) + "\n");

    // The commands are created before parse so that their options and subcommands are known to the
    // parser.
    const auto commands = makeCommands(program);
    try {
        program.parse(argc, argv);
    } catch (const CLI::Success& done) {
        // CLI::Success comes from --help or --version; exit prints what was asked for and returns
        // its status.
        return program.exit(done);
    } catch (const CLI::ParseError& error) {
        // When the error comes after a subcommand was recognised, that command's usage line is
        // shown instead of the general one.
        for (const auto& command : commands) {
            if (command->chosen()) {
                return usageFailure(error.what(), command->usageLine());
            }
        }
        return usageFailure(
            error.what(),
            fill(tr("usage: {1} COMMAND [OPTIONS] ... (see {1} --help)"), {programName}));
    }

    for (const auto& command : commands) {
        if (!command->chosen()) {
            continue;
        }
        try {
            return command->run(common);
        } catch (const UsageError& error) {
            return usageFailure(error.what(), command->usageLine());
        } catch (const Failure& failure) {
            printMessage(failure.what());
        } catch (const qorvel::PlatformError& error) {
            // PlatformError carries a core text, which failureText translates. Like Failure, it
            // ends with status 1 below.
            printMessage(failureText(error.what()));
        } catch (const Interrupted& interruption) {
            printMessage(interruption.note.empty() ? tr("interrupted: nothing written")
                                                   : interruption.note);
            // Follows the shell's convention of 128 plus the signal, so Ctrl+C (SIGINT, 2) gives
            // 130.
            return 128 + interruption.signal;
        }
        return 1;
    }
    // Reached only when no command was chosen.
    return usageStatus;
}
