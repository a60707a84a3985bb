#include "pages/JpegGallery.h"
#include "base/Messages.h"
#include "base/PlatformError.h"
#include "pages/JpegScaling.h"
#include "pages/JpegTestPictures.h"
#include "pages/PageTestLists.h"
#include "pages/ThumbnailPipeline.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <jerror.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qorvel::testing {
namespace {

// "<HR><font size=""+2""><center>Qorvel(画像表示用)</center></font><HR>" in Shift-JIS.
const std::string shiftJisGalleryHeading =
    "<HR><font size=\"+2\"><center>Qorvel(\x89\xe6\x91\x9c\x95\x5c\x8e\xa6\x97\x70)</center>"
    "</font><HR>";

TEST(JpegGalleryTest, TheWorkedExampleInTheWindowsConvention) {
    const Conventions windows = Conventions::windows();
    const StringGrid grid = listOf({{"C:\\pics\\Cat.jpg", "My cat"}, {"C:\\pics\\sq.jpg", ""}});
    const std::string page = "C:\\out\\gal.html";
    EXPECT_EQ(thumbnailFolder(windows, page), "C:\\out\\Thumb");
    EXPECT_EQ(
        jpegGalleryPage(windows, grid, page).bytes(),
        crlfLines({shiftJisGalleryHeading, "My cat<BR>", "<A href=\"file:///C:\\pics\\Cat.jpg\">",
                   "<IMG SRC=\"file:///C:\\OUT\\THUMB\\TH_CAT.JPG\"></A><BR>",
                   "<B>Cat.jpg</B><BR><BR>", "<BR>", "<A href=\"file:///C:\\pics\\sq.jpg\">",
                   "<IMG SRC=\"file:///C:\\OUT\\THUMB\\TH_SQ.JPG\"></A><BR>",
                   "<B>sq.jpg</B><BR><BR>"}));
    const std::vector<GalleryPicture> pictures = galleryPictures(windows, grid, page);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].source, "C:\\pics\\Cat.jpg");
    EXPECT_EQ(pictures[0].thumbnail, "C:\\OUT\\THUMB\\TH_CAT.JPG");
    EXPECT_EQ(pictures[1].thumbnail, "C:\\OUT\\THUMB\\TH_SQ.JPG");
}

TEST(JpegGalleryTest, ThumbnailPaths) {
    struct Case {
        Conventions conventions;
        std::string page;
        std::string entry;
        std::string thumbnail;
    };
    const std::vector<Case> cases = {
        {Conventions::windows(), "C:\\out\\gal.html", "C:\\pics\\Cat.jpg",
         "C:\\OUT\\THUMB\\TH_CAT.JPG"},
        {Conventions::windows(), "c:\\out\\gal.html", "d:mIxEd.JpG",
         "C:\\OUT\\THUMB\\TH_MIXED.JPG"},
        {Conventions::windows(), "C:\\gal.html", "C:\\pics\\a.jpg", "C:\\\\THUMB\\TH_A.JPG"},
        // ヂ is 0x83 0x61: its second byte is "a" and stays.
        {Conventions::windows(), "C:\\\x83\x61\\g.html", "C:\\p\\\x83\x61x.jpg",
         "C:\\\x83\x61\\THUMB\\TH_\x83\x61X.JPG"},
        {Conventions::posix(), "/home/u/out/gal.html", "/pics/Cat.jpeg",
         "/home/u/out/Thumb/TH_CAT.JPEG"},
        {Conventions::posix(), "/gal.html", "/pics/表mIx.jpg", "/Thumb/TH_表MIX.JPG"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thumbnailPath(c.conventions, c.page, c.entry), c.thumbnail) << c.entry;
    }
}

TEST(JpegGalleryTest, TheFileNameAndTheUrlsFollowThePageRules) {
    const Conventions posix = Conventions::posix();
    const StringGrid grid = listOf({{"/p/a&b#1.jpg", " t "}});
    EXPECT_EQ(jpegGalleryPage(posix, grid, "/o/g.html").bytes(),
              galleryPageHeading(posix) +
                  "\r\nt<BR>\r\n<A href=\"file:///p/a%26b%231.jpg\">\r\n"
                  "<IMG SRC=\"file:///o/Thumb/TH_A%26B%231.JPG\"></A><BR>\r\n"
                  "<B>a&amp;b#1.jpg</B><BR><BR>\r\n");
}

class ThumbnailPipelineTest : public ::testing::Test {
protected:
    std::vector<GalleryPicture> pictures(const std::vector<std::string>& sources) {
        std::vector<GalleryPicture> result;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            result.push_back({sources[i], folder.file("th" + std::to_string(i) + ".jpg")});
        }
        return result;
    }
    static void writeAll(ThumbnailPipeline& pipeline) {
        while (pipeline.writtenCount() < pipeline.pictureCount()) {
            pipeline.writeNext(std::chrono::milliseconds(50));
        }
    }
    TemporaryFolder folder;
};

TEST_F(ThumbnailPipelineTest, WritesEveryThumbnailInListOrder) {
    std::vector<std::string> sources;
    for (std::uint32_t i = 0; i < 9; ++i) {
        sources.push_back(folder.write("p" + std::to_string(i) + ".jpg",
                                       makeJpeg({.width = 40 + 10 * i, .height = 30, .seed = i})));
    }
    for (const unsigned workers : {1u, 2u, 4u}) {
        ThumbnailPipeline pipeline(pictures(sources), workers);
        writeAll(pipeline);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            EXPECT_EQ(readBytes(folder.file("th" + std::to_string(i) + ".jpg")),
                      scaledJpeg(sources[i], thumbnailHeight))
                << workers << " workers, picture " << i;
        }
    }
}

TEST_F(ThumbnailPipelineTest, AFailureKeepsTheThumbnailsBeforeItAndWritesNoneAfterIt) {
    const std::string good = folder.write("good.jpg", makeJpeg({.width = 64, .height = 48}));
    const std::string page = folder.write("page.html", "<HTML>");
    std::vector<std::string> sources = {good, good, page};
    sources.resize(12, good);
    ThumbnailPipeline pipeline(pictures(sources), 2);
    try {
        writeAll(pipeline);
        ADD_FAILURE() << "no failure";
    } catch (const PlatformError& failure) {
        EXPECT_EQ(failure.what(), jpegErrorMessage(JERR_NO_SOI));
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        EXPECT_EQ(std::filesystem::exists(folder.file("th" + std::to_string(i) + ".jpg")), i < 2)
            << i;
    }
}

} // namespace
} // namespace qorvel::testing
