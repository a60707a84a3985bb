// add: named files as entries, as the window's open dialog appends them.
#include "cli/Command.h"
#include "cli/Utils.h"

#include "base/PathRules.h"
#include "grid/FileList.h"

namespace qorvel::cli {
namespace {

class AddCommand : public Command {
public:
    explicit AddCommand(CLI::App& program)
        : Command(program, "add", "List the named files, as the window's file dialog does") {
        app().add_option("FILE", files_, tr("Files to list"))->type_name("")->required();
        addListOutput(output_);
    }

    int run(const CommonOptions&) override {
        FileList list;
        for (const std::string& file : files_) {
            // The dialog hands over full paths.
            const std::string path = absolutePath(file);
            AppendEntry(list.grid, list.fileCount, path, fileNameOf(Conventions::host(), path));
        }
        writeList(list, output_);
        return 0;
    }

private:
    std::vector<std::string> files_;
    std::string output_;
};

} // namespace

std::unique_ptr<Command> makeAddCommand(CLI::App& program) {
    return std::make_unique<AddCommand>(program);
}

} // namespace qorvel::cli
