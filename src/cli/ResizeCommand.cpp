// resize: the window's resize tab, a JPEG picture scaled to a typed height.
#include "cli/Command.h"
#include "cli/Utils.h"

#include "base/IntegerConversion.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"
#include "pages/JpegScaling.h"

namespace qorvel::cli {
namespace {

class ResizeCommand : public Command {
public:
    explicit ResizeCommand(CLI::App& program)
        : Command(program, "resize", "Scale a JPEG picture to a height, as the resize tab does") {
        app().add_option("FILE", source_, tr("The JPEG picture"))->type_name("")->required();
        // Taken as text, so that a wrong height gets the window's own message.
        app()
            .add_option("--height", height_, tr("The height in pixels"))
            ->type_name("H")
            ->required();
        app()
            .add_option("-o,--output", target_, tr("The picture to write"))
            ->type_name("FILE")
            ->required();
    }

    int run(const CommonOptions&) override {
        std::string pathAtFault = source_;
        try {
            // As in the window, the picture is opened and its header read before the height is
            // looked at.
            JpegPicture picture(source_);
            const std::string scaled = picture.scaledToHeight(strToInt(height_));
            pathAtFault = target_;
            writeFileBytes(target_, scaled);
        } catch (const PlatformError& error) {
            throw Failure(failureText(error.what(), pathAtFault));
        }
        return 0;
    }

private:
    std::string source_;
    std::string height_;
    std::string target_;
};

} // namespace

std::unique_ptr<Command> makeResizeCommand(CLI::App& program) {
    return std::make_unique<ResizeCommand>(program);
}

} // namespace qorvel::cli
