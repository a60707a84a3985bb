// sort: the window's two sorts of a list.
#include "cli/Command.h"
#include "cli/ListSteps.h"

#include <map>

namespace qorvel::cli {
namespace {

class SortCommand : public Command {
public:
    explicit SortCommand(CLI::App& program)
        : Command(program, "sort", "Sort a list by file name or by title") {
        addListInput(input_);
        addListOutput(output_);
        // The CheckedTransformer maps the words name and title onto SortKey values and turns any
        // other word into a parse error. The empty description keeps CLI11 from appending the
        // mapping to the help text.
        app()
            .add_option("--by", key_, tr("name: by full path, then name; title: by title"))
            ->type_name("name|title")
            ->required()
            ->transform(
                CLI::CheckedTransformer(std::map<std::string, SortKey>{{"name", SortKey::Name},
                                                                       {"title", SortKey::Title}})
                    .description(""));
    }

    int run(const CommonOptions&) override {
        FileList list;
        readList(input_, list);
        sortList(list, key_);
        writeList(list, output_);
        // Failures reach main as exceptions, so a normal return is always status 0.
        return 0;
    }

private:
    std::string input_;
    std::string output_;
    // The default only covers construction: --by is required, so a successful parse always sets
    // it.
    SortKey key_ = SortKey::Name;
};

} // namespace

std::unique_ptr<Command> makeSortCommand(CLI::App& program) {
    return std::make_unique<SortCommand>(program);
}

} // namespace qorvel::cli
