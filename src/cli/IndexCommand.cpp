// index: a folder's list page in one go: scan, titles when asked, sort when asked, the page.
#include "cli/Command.h"
#include "cli/ListSteps.h"

#include <map>

namespace qorvel::cli {
namespace {

class IndexCommand : public Command {
public:
    explicit IndexCommand(CLI::App& program)
        : Command(program, "index", "Write the list page of a folder's pages in one step") {
        app().add_option("FOLDER", folders_, tr("Folders to walk"))->type_name("")->required();
        app()
            .add_option("-o,--output", page_, tr("The page to write"))
            ->type_name("PAGE")
            ->required();
        app().add_flag("--titles", titles_, tr("Read the page titles"));
        // needs makes CLI11 reject --convert given without --titles.
        app()
            .add_flag("--convert", convertTitles_,
                      tr("Store the titles in the system's code page, whatever the page's "
                         "encoding (with --titles)"))
            ->needs("--titles");
        // CheckedTransformer turns "name" or "title" into a SortKey and rejects any other word at
        // parse time. The empty description keeps the map out of the help text.
        app()
            .add_option("--sort", sortKey_, tr("Sort by name or by title"))
            ->type_name("name|title")
            ->transform(
                CLI::CheckedTransformer(std::map<std::string, SortKey>{{"name", SortKey::Name},
                                                                       {"title", SortKey::Title}})
                    .description(""));
        addExtensionChoice(extensions_);
        app().add_flag("--open", open_, tr("Open the written page with the desktop's program"));
    }

    // Scans, then reads titles, then sorts, then writes the page, in that order. A folder that
    // cannot be listed does not stop the later steps; it only sets the exit status to 1.
    int run(const CommonOptions& common) override {
        // The pattern file comes from the common options and must be set before chosenExtensions
        // resolves --pattern.
        extensions_.patternFile = common.patternFile;
        const ExtensionPair pair = chosenExtensions(extensions_);
        const bool progress = progressWanted(common.quiet);
        FileList list;
        const bool complete = scanFolders(folders_, pair, progress, list);
        if (titles_) {
            // A startRow of 1 reads the title of every scanned entry.
            readListTitles(list, 1, convertTitles_, progress);
        }
        // count is used rather than sortKey_, because sortKey_ already holds Name when --sort is
        // absent and could not tell the two cases apart.
        if (app().count("--sort") > 0) {
            sortList(list, sortKey_);
        }
        const std::string page = absolutePath(page_);
        // One worker is passed; the jobs count only matters for the jpeg gallery, which index
        // never writes.
        writePage(list, PageKind::List, page, 1, progress);
        if (open_) {
            openPage(page);
        }
        // The page is written even when a folder could not be listed; only the status reports that
        // failure.
        return complete ? 0 : 1;
    }

private:
    std::vector<std::string> folders_;
    std::string page_;
    bool titles_ = false;
    bool convertTitles_ = false;
    SortKey sortKey_ = SortKey::Name;
    ExtensionChoice extensions_;
    bool open_ = false;
};

} // namespace

std::unique_ptr<Command> makeIndexCommand(CLI::App& program) {
    return std::make_unique<IndexCommand>(program);
}

} // namespace qorvel::cli
