/*
 * Tests the frame's index-page write command against fake window services. Each test queues
 * save-dialog answers in services.saveAnswers and runs writeOnePage. It then checks which paths
 * the writer got, what the dialog was asked, what the list view navigated to and which URLs went
 * to the shell. The fake returns an empty path when no answer is queued, so tests that queue
 * nothing exercise the cancel path.
 */
#include "base/PlatformError.h"
#include "pages/PageFrame.h"
#include "support/FormFixture.h"

#include <QAction>

#include <string>
#include <vector>

namespace qorvel::testing {
namespace {

class PageFrameCommandsTest : public FormFixture {
protected:
    // Runs the frame with a writer that saves a one-line page and records the path it was given.
    void writeOnePage() {
        form->writeIndexPage([this](const std::string& pagePath) {
            writtenPaths.push_back(pagePath);
            PageText page;
            page.addLine({"page"});
            savePage(pagePath, page);
        });
    }

    std::vector<std::string> writtenPaths;
};

TEST_F(PageFrameCommandsTest, TheDialogIsSetUpForHtmlPages) {
    writeOnePage();
    ASSERT_EQ(services.saveSetups.size(), 1u);
    EXPECT_EQ(services.saveSetups[0].filter.toStdString(), "html (*.html)");
    EXPECT_EQ(services.saveSetups[0].defaultSuffix.toStdString(), "html");
    EXPECT_FALSE(services.saveSetups[0].multipleSelection);
}

TEST_F(PageFrameCommandsTest, CancelWritesShowsAndOpensNothing) {
    // The count is taken first because the list view may already hold URLs from the form's setup;
    // the test checks only that nothing new is added.
    const std::size_t navigations = listView().urls.size();
    writeOnePage();
    EXPECT_TRUE(writtenPaths.empty());
    EXPECT_EQ(listView().urls.size(), navigations);
    EXPECT_TRUE(services.shellUrls.empty());
}

TEST_F(PageFrameCommandsTest, TheWrittenPageIsShownAndOpenedWhileTheOptionIsOn) {
    for (const bool openAfterWrite : {true, false}) {
        form->html2->setChecked(openAfterWrite);
        // Cleared each round so that the second round's check for no shell call is not spoiled by
        // the first round's open.
        services.shellUrls.clear();
        const std::string path = folder.file("list.html");
        services.saveAnswers.push_back(path);
        writeOnePage();
        // The single "page" line comes back followed by CR LF, PageText's line ending.
        EXPECT_EQ(readBytes(path), "page\r\n");
        EXPECT_EQ(listView().urls.back(), "file://" + path);
        EXPECT_EQ(services.shellUrls, openAfterWrite ? std::vector<std::string>{"file://" + path}
                                                     : std::vector<std::string>{});
    }
}

TEST_F(PageFrameCommandsTest, ThePathChosenLastIsOfferedAgainAndKeptOverACancel) {
    const std::string path = folder.file("a.html");
    services.saveAnswers.push_back(path);
    writeOnePage();
    writeOnePage();
    writeOnePage();
    // Only the first dialog gets an answer, so it is offered "" and returns path. The second
    // dialog is cancelled and is offered path. The third is also offered path, which shows that
    // the cancel did not clear it.
    EXPECT_EQ(services.saveLastNames, (std::vector<std::string>{"", path, path}));
}

TEST_F(PageFrameCommandsTest, APageThatCannotBeCreatedIsNeitherShownNorOpened) {
    const std::size_t navigations = listView().urls.size();
    services.saveAnswers.push_back(folder.file("missing/list.html"));
    // The missing folder makes savePage throw PlatformError out of writeOnePage; the checks after
    // it confirm that neither a navigation nor a shell open happened.
    EXPECT_THROW(writeOnePage(), PlatformError);
    EXPECT_EQ(listView().urls.size(), navigations);
    EXPECT_TRUE(services.shellUrls.empty());
}

} // namespace
} // namespace qorvel::testing
