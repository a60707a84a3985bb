// titles: the window's title pass over a list.
#include "cli/Command.h"
#include "cli/ListSteps.h"

namespace qorvel::cli {
namespace {

class TitlesCommand : public Command {
public:
    explicit TitlesCommand(CLI::App& program)
        : Command(program, "titles", "Read the page title of every entry of a list") {
        addListInput(input_);
        addListOutput(output_);
        // The range runs from 1 to the largest int, so any accepted value fits startRow_ and
        // counts entries from 1 rather than from 0.
        app()
            .add_option("--from-row", startRow_,
                        tr("Start at this entry (1 for the first), as the window's option "
                           "that starts at the selected row"))
            ->type_name("N")
            ->check(CLI::Range(1, 2147483647).description(""));
        app().add_flag("--convert", convertTitles_,
                       tr("Store the titles in the system's code page, whatever the page's "
                          "encoding, as the window's title option does"));
    }

    int run(const CommonOptions& common) override {
        FileList list;
        readList(input_, list);
        // The start entry, the conversion flag and whether a bar is drawn are passed on unchanged,
        // and the list is written back with the titles in it.
        readListTitles(list, startRow_, convertTitles_, progressWanted(common.quiet));
        writeList(list, output_);
        return 0;
    }

private:
    std::string input_;
    std::string output_;
    // Starts at the first entry when --from-row is not given.
    int startRow_ = 1;
    // Stays false unless --convert appears, so titles are stored as read.
    bool convertTitles_ = false;
};

} // namespace

std::unique_ptr<Command> makeTitlesCommand(CLI::App& program) {
    return std::make_unique<TitlesCommand>(program);
}

} // namespace qorvel::cli
