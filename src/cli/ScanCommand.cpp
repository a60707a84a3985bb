// scan: the window's folder scan over one or more folders, written as a list.
#include "cli/Command.h"
#include "cli/ListSteps.h"

namespace qorvel::cli {
namespace {

class ScanCommand : public Command {
public:
    explicit ScanCommand(CLI::App& program)
        : Command(program, "scan",
                  "List every file of the folders' trees whose extension matches") {
        // The folders are positional and at least one is required, so parsing fails before run
        // when none is given.
        app().add_option("FOLDER", folders_, tr("Folders to walk"))->type_name("")->required();
        addExtensionChoice(extensions_);
        addListOutput(output_);
    }

    int run(const CommonOptions& common) override {
        // The global --patterns value lives in the shared options and is known only at run time,
        // so it is copied into the choice that chosenExtensions reads.
        extensions_.patternFile = common.patternFile;
        const ExtensionPair pair = chosenExtensions(extensions_);
        FileList list;
        const bool complete = scanFolders(folders_, pair, progressWanted(common.quiet), list);
        writeList(list, output_);
        // When scanFolders reports that the scan did not complete, the list gathered so far is
        // still written and the exit status is 1.
        return complete ? 0 : 1;
    }

private:
    std::vector<std::string> folders_;
    ExtensionChoice extensions_;
    std::string output_;
};

} // namespace

std::unique_ptr<Command> makeScanCommand(CLI::App& program) {
    return std::make_unique<ScanCommand>(program);
}

} // namespace qorvel::cli
