// page: the window's four page writers over a list.
#include "cli/Command.h"
#include "cli/ListSteps.h"

#include "pages/ThumbnailPipeline.h"

#include <map>

namespace qorvel::cli {
namespace {

class PageCommand : public Command {
public:
    explicit PageCommand(CLI::App& program)
        : Command(program, "page", "Write an index page or a picture gallery of a list") {
        // KIND is a required positional; CheckedTransformer maps the four words to PageKind and
        // rejects any other.
        app()
            .add_option("KIND", kind_,
                        tr("list: links with titles; frame: a framed index; jpeg: a gallery of "
                           "JPEG thumbnails; images: a gallery of pictures in any format"))
            ->type_name("list|frame|jpeg|images")
            ->required()
            ->transform(CLI::CheckedTransformer(
                            std::map<std::string, PageKind>{{"list", PageKind::List},
                                                            {"frame", PageKind::Frame},
                                                            {"jpeg", PageKind::Jpeg},
                                                            {"images", PageKind::Images}})
                            .description(""));
        addListInput(input_);
        app()
            .add_option("-o,--output", page_, tr("The page to write"))
            ->type_name("PAGE")
            ->required();
        app().add_flag("--open", open_, tr("Open the written page with the desktop's program"));
        // The per-core worker count is set before parsing, so --jobs replaces it only when given.
        jobs_ = thumbnailWorkerCount();
        app()
            .add_option("-j,--jobs", jobs_,
                        tr("Thumbnails made at once (jpeg; default: one per core)"))
            ->type_name("N")
            ->check(CLI::Range(1u, 256u).description(""));
        // These three flags write straight into the GalleryOptions that writePage receives.
        app().add_flag("--exif-orientation", gallery_.followExifOrientation,
                       tr("Stand each picture upright as its EXIF orientation says (jpeg)"));
        app().add_flag("--keep-going", gallery_.skipUnreadablePictures,
                       tr("Leave unreadable pictures out of the gallery, name them on standard "
                          "error and end with status 1 (jpeg)"));
        app().add_flag("--incremental", gallery_.keepCurrentThumbnails,
                       tr("Keep each thumbnail that is newer than its picture instead of making it "
                          "again (jpeg)"));
    }

    int run(const CommonOptions& common) override {
        // These options only affect the jpeg gallery, so giving any of them with another kind is a
        // usage error rather than silently ignored. count catches them even when the value given
        // equals the default.
        for (const char* option :
             {"--jobs", "--exif-orientation", "--keep-going", "--incremental"}) {
            if (app().count(option) > 0 && kind_ != PageKind::Jpeg) {
                throw UsageError(fill(tr("{1} applies to the jpeg gallery only"), {option}));
            }
        }
        FileList list;
        // An empty or "-" input_ reads the list from standard input.
        readList(input_, list);
        const std::string page = absolutePath(page_);
        // jobs_ and gallery_ are passed for every kind; writePage uses them only for Jpeg.
        const std::vector<LeftOutPicture> leftOut =
            writePage(list, kind_, page, jobs_, progressWanted(common.quiet), gallery_);
        // Left-out pictures are named before the page is opened.
        reportLeftOutPictures(leftOut);
        if (open_) {
            openPage(page);
        }
        // Status 1 comes only from left-out pictures, which occur only when --keep-going is given.
        return leftOut.empty() ? 0 : 1;
    }

private:
    PageKind kind_ = PageKind::List;
    std::string input_;
    std::string page_;
    bool open_ = false;
    // Replaced by the per-core count in the constructor.
    unsigned jobs_ = 1;
    GalleryOptions gallery_;
};

} // namespace

std::unique_ptr<Command> makePageCommand(CLI::App& program) {
    return std::make_unique<PageCommand>(program);
}

} // namespace qorvel::cli
