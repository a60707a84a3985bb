/*
 * Checks how a gallery page and its thumbnails are named and written. thumbnailFolder,
 * thumbnailPath and jpegGalleryPage turn a grid of picture paths and titles into Shift-JIS HTML
 * lines and thumbnail paths under the page's Thumb folder, and galleryPictures pairs each source
 * with its thumbnail. ThumbnailPipeline takes those pairs and a worker count and is driven by
 * repeated writeNext calls until writtenCount reaches pictureCount. Its tests pin list order, what
 * survives a failure, thread-start limits, a shared decoder memory budget, reads of thumbnails
 * written earlier in the same run, and temporary files.
 */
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

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace qorvel::testing {
namespace {

// "<HR><font size=""+2""><center>Qorvel(画像表示用)</center></font><HR>" in Shift-JIS.
const std::string shiftJisGalleryHeading =
    "<HR><font size=\"+2\"><center>Qorvel(\x89\xe6\x91\x9c\x95\x5c\x8e\xa6\x97\x70)</center>"
    "</font><HR>";

// Under the Windows conventions the IMG path is uppercased whole, while the link and the bold name
// keep the source's case. An empty title still gives a lone <BR> line.
TEST(JpegGalleryTest, TheWorkedExampleInTheWindowsConvention) {
    const Conventions windows = Conventions::windows();
    const StringGrid grid = listOf({{"C:\\pics\\Cat.jpg", "My cat"}, {"C:\\pics\\sq.jpg", ""}});
    const std::string page = "C:\\out\\gal.html";
    // The folder itself keeps the page's case and a mixed-case Thumb; only the thumbnail paths are
    // uppercased.
    EXPECT_EQ(thumbnailFolder(windows, page), "C:\\out\\Thumb");
    EXPECT_EQ(
        jpegGalleryPage(windows, grid, page).bytes(),
        crlfLines({shiftJisGalleryHeading, "My cat<BR>", "<A href=\"file:///C:\\pics\\Cat.jpg\">",
                   "<IMG SRC=\"file:///C:\\OUT\\THUMB\\TH_CAT.JPG\"></A><BR>",
                   "<B>Cat.jpg</B><BR><BR>", "<BR>", "<A href=\"file:///C:\\pics\\sq.jpg\">",
                   "<IMG SRC=\"file:///C:\\OUT\\THUMB\\TH_SQ.JPG\"></A><BR>",
                   "<B>sq.jpg</B><BR><BR>"}));
    // galleryPictures must give the same uppercased paths the page links to, so the pipeline
    // writes the files the page shows.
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
    // On Windows only the entry's name after its last separator or drive colon is kept, and the
    // page folder, THUMB and TH_ name are all uppercased, including a lowercase drive. A root page
    // keeps its separator, so two backslashes meet. On POSIX only the file name is uppercased,
    // under a Thumb folder beside the page, and non-ASCII bytes pass unchanged.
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

// The title is trimmed of its spaces. In both URLs & and # become %26 and %23, while the visible
// name escapes only & as an HTML entity.
TEST(JpegGalleryTest, TheFileNameAndTheUrlsFollowThePageRules) {
    const Conventions posix = Conventions::posix();
    const StringGrid grid = listOf({{"/p/a&b#1.jpg", " t "}});
    EXPECT_EQ(jpegGalleryPage(posix, grid, "/o/g.html").bytes(),
              galleryPageHeading(posix) +
                  "\r\nt<BR>\r\n<A href=\"file:///p/a%26b%231.jpg\">\r\n"
                  "<IMG SRC=\"file:///o/Thumb/TH_A%26B%231.JPG\"></A><BR>\r\n"
                  "<B>a&amp;b#1.jpg</B><BR><BR>\r\n");
}

// pictures() pairs source i with th<i>.jpg in this test's own folder, so each result can be read
// back by its index.
class ThumbnailPipelineTest : public ::testing::Test {
protected:
    std::vector<GalleryPicture> pictures(const std::vector<std::string>& sources) {
        std::vector<GalleryPicture> result;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            result.push_back({sources[i], folder.file("th" + std::to_string(i) + ".jpg")});
        }
        return result;
    }
    // Calls writeNext with a 50 ms wait until every picture counts as written; a PlatformError
    // from writeNext propagates to the test.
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
    // The th<i>.jpg names are reused for each worker count, so each run overwrites the last and is
    // compared afresh with scaledJpeg of its source.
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
    // Good, good, the HTML page, then nine more good copies: twelve entries, with the failure at
    // index 2.
    sources.resize(12, good);
    ThumbnailPipeline pipeline(pictures(sources), 2);
    try {
        writeAll(pipeline);
        ADD_FAILURE() << "no failure";
    } catch (const PlatformError& failure) {
        EXPECT_EQ(failure.what(), jpegErrorMessage(JERR_NO_SOI));
    }
    // Only th0 and th1 may exist: no thumbnail after the failing entry may remain, even one a
    // second worker could have finished first.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        EXPECT_EQ(std::filesystem::exists(folder.file("th" + std::to_string(i) + ".jpg")), i < 2)
            << i;
    }
}

TEST_F(ThumbnailPipelineTest, GoesOnWithTheWorkersThatStartedUnderAThreadLimit) {
    const std::string source = folder.write("p.jpg", makeJpeg({.width = 64, .height = 48}));
    const std::vector<std::string> sources(6, source);
    for (const unsigned started : {0u, 1u, 2u}) {
        SCOPED_TRACE(std::to_string(started) + " threads started");
        unsigned starts = 0;
        ThumbnailWorkerSetup setup;
        // The hook starts exactly `started` threads, then throws EAGAIN as a thread limit would.
        // starts is captured by reference, so the count carries across calls within one pipeline.
        setup.startThread = [&](std::function<void()> work) {
            if (starts == started) {
                throw std::system_error(EAGAIN, std::generic_category());
            }
            ++starts;
            return std::thread(std::move(work));
        };
        // With no thread started, the constructor itself must report threadStartMessage.
        if (started == 0) {
            try {
                ThumbnailPipeline pipeline(pictures(sources), 4, setup);
                ADD_FAILURE() << "no failure";
            } catch (const PlatformError& failure) {
                EXPECT_EQ(failure.what(), threadStartMessage());
            }
            continue;
        }
        ThumbnailPipeline pipeline(pictures(sources), 4, setup);
        // With one or two of four workers started, the pipeline keeps those and still writes all
        // six pictures, checked through the last one.
        EXPECT_EQ(pipeline.workerCount(), started);
        writeAll(pipeline);
        EXPECT_EQ(readBytes(folder.file("th5.jpg")), scaledJpeg(source, thumbnailHeight));
    }
}

TEST_F(ThumbnailPipelineTest, TheDecodersShareOneMemoryBudgetWhateverTheWorkerCount) {
    std::vector<std::string> sources;
    for (std::uint32_t i = 0; i < 6; ++i) {
        sources.push_back(
            folder.write("p" + std::to_string(i) + ".jpg",
                         makeJpeg({.width = 400, .height = 300, .progressive = true, .seed = i})));
    }
    const std::uint64_t onePicture = JpegPicture(sources[0]).decodingMemory();
    // Budgets of exactly one picture's decoding memory and just over two. With six workers the
    // peak must stay within the budget yet reach one picture, and every thumbnail must still come
    // out right.
    for (const std::uint64_t budget : {onePicture, 2 * onePicture + 1}) {
        ThumbnailWorkerSetup setup;
        setup.decoderMemory = budget;
        ThumbnailPipeline pipeline(pictures(sources), 6, setup);
        writeAll(pipeline);
        EXPECT_LE(pipeline.decoderMemoryPeak(), budget);
        EXPECT_GE(pipeline.decoderMemoryPeak(), onePicture);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            EXPECT_EQ(readBytes(folder.file("th" + std::to_string(i) + ".jpg")),
                      scaledJpeg(sources[i], thumbnailHeight))
                << i;
        }
    }
}

// Done one at a time, an entry that is the thumbnail of an earlier entry reads the new
// thumbnail; the workers give the same.
TEST_F(ThumbnailPipelineTest, AnEntryReadsTheThumbnailAnEarlierEntryWroteInTheSameRun) {
    const Conventions posix = Conventions::posix();
    std::filesystem::create_directory(folder.file("x"));
    std::filesystem::create_directory(folder.file("p"));
    const std::string page = folder.file("p/gal.html");
    makeThumbnailFolder(thumbnailFolder(posix, page));
    // A large first picture, so that a worker reaches the second entry long before it is done.
    const std::string first =
        folder.write("x/a.jpg", makeJpeg({.width = 3000, .height = 2000, .progressive = true}));
    // thumbnailOfFirst is p/Thumb/TH_A.JPG. sameThroughDots names that file through p/.., and link
    // is a symlink to it, so entries 1 to 3 all read entry 0's output.
    const std::string thumbnailOfFirst = thumbnailPath(posix, page, first);
    const std::string sameThroughDots = folder.file("p/../p/Thumb/TH_A.JPG");
    const std::string link = folder.file("x/link.jpg");
    std::filesystem::create_symlink(thumbnailOfFirst, link);
    const std::vector<std::string> sources = {first, thumbnailOfFirst, sameThroughDots, link};
    // Each run starts from an emptied Thumb folder, optionally holding a stale TH_A.JPG. A worker
    // reading entries 1 to 3 before entry 0 is written would then find no file or the old picture.
    const auto run = [&](unsigned workers, const std::string& oldThumbnail) {
        std::filesystem::remove_all(thumbnailFolder(posix, page));
        makeThumbnailFolder(thumbnailFolder(posix, page));
        if (!oldThumbnail.empty()) {
            folder.write("p/Thumb/TH_A.JPG", oldThumbnail);
        }
        std::vector<GalleryPicture> list;
        for (const std::string& source : sources) {
            list.push_back({source, thumbnailPath(posix, page, source)});
        }
        ThumbnailPipeline pipeline(std::move(list), workers);
        writeAll(pipeline);
        return readBytes(thumbnailOfFirst);
    };
    const std::string old = makeJpeg({.width = 80, .height = 60, .seed = 9});
    // The empty string plants no old thumbnail; old is an 80×60 picture unlike the new one.
    for (const std::string& oldThumbnail : {std::string(), old}) {
        const std::string oneAtATime = run(1, oldThumbnail);
        EXPECT_EQ(run(3, oldThumbnail), oneAtATime);
    }
}

TEST_F(ThumbnailPipelineTest, NoTemporaryFileIsLeftWhetherTheGalleryEndsOrFails) {
    const std::string good = folder.write("good.jpg", makeJpeg({.width = 64, .height = 48}));
    const std::string page = folder.write("page.html", "<HTML>");
    // Five good pictures end normally. The other list fails at its second entry, and its
    // PlatformError is swallowed so only the leftover check decides.
    for (const std::vector<std::string>& sources :
         {std::vector<std::string>(5, good), std::vector<std::string>{good, page, good}}) {
        ThumbnailPipeline pipeline(pictures(sources), 2);
        EXPECT_NO_FATAL_FAILURE({
            try {
                writeAll(pipeline);
            } catch (const PlatformError&) {
            }
        });
        EXPECT_EQ(temporaryFilesUnder(folder.path()), std::vector<std::string>{});
    }
}

} // namespace
} // namespace qorvel::testing
