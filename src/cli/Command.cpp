/*
 * Gives each subcommand its own CLI11 subcommand with a shared help flag, heading and footer, plus
 * helpers for declaring list input, list output and extension choice. usageLine rebuilds a
 * one-line synopsis from the options CLI11 holds, so it follows whatever positionals a subcommand
 * declared. makeCommands builds every subcommand on the same program. Each constructor registers
 * its options on that program, so the commands must exist before the command line is parsed.
 */
#include "cli/Command.h"

#include "cli/Utils.h"

namespace qorvel::cli {

Command::Command(CLI::App& program, const char* name, const char* summary)
    : app_(program.add_subcommand(name, tr(summary))) {
    app_->set_help_flag("-h,--help", tr("Show this help and exit"));
    // Puts every subcommand under one "Commands" heading in the program's own --help.
    app_->group(tr("Commands"));
    app_->footer(std::string(tr("Every command also takes -q,--quiet and --patterns FILE.")) +
                 "\n");
}

void Command::addListInput(std::string& input) {
    // LIST is positional; the empty type_name keeps CLI11 from printing a type after it in help.
    app()
        .add_option("LIST", input, tr("The list file to read (default or -: standard input)"))
        ->type_name("");
}

void Command::addListOutput(std::string& output) {
    app()
        .add_option("-o,--output", output, tr("The list file to write (default: standard output)"))
        ->type_name("LIST");
}

void Command::addExtensionChoice(ExtensionChoice& choice) {
    app()
        .add_option("--pattern", choice.patternName,
                    tr("Take the extension pair of this pattern of the pattern file"))
        ->type_name("NAME");
    // allow_extra_args(false) makes each --ext take a single value, so two extensions need --ext
    // given twice.
    app()
        .add_option("--ext", choice.extensions,
                    tr("An extension with its dot, at most twice (default: .htm .html)"))
        ->type_name("EXT")
        ->allow_extra_args(false);
}

std::string Command::usageLine() const {
    // The lambda lists positionals in declaration order: a required one bare, an optional one in
    // brackets, and "..." after one that takes several values. For page, required KIND and
    // optional LIST give "usage: NAME page [OPTIONS] KIND [LIST] (see NAME page --help)".
    return fill(tr("usage: {1} {2} [OPTIONS]{3} (see {1} {2} --help)"),
                {programName, app_->get_name(), [this] {
                     std::string positionals;
                     for (const CLI::Option* option : app_->get_options()) {
                         if (option->get_positional()) {
                             std::string name = option->get_name();
                             if (option->get_items_expected_max() > 1) {
                                 name += "...";
                             }
                             positionals += option->get_required() ? " " + name : " [" + name + "]";
                         }
                     }
                     return positionals;
                 }()});
}

// Each maker registers its subcommand on program while it is constructed, so this order is also
// the order CLI11 keeps them in.
std::vector<std::unique_ptr<Command>> makeCommands(CLI::App& program) {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(makeScanCommand(program));
    commands.push_back(makeAddCommand(program));
    commands.push_back(makeTitlesCommand(program));
    commands.push_back(makeSortCommand(program));
    commands.push_back(makePageCommand(program));
    commands.push_back(makeResizeCommand(program));
    commands.push_back(makeIndexCommand(program));
    return commands;
}

} // namespace qorvel::cli
