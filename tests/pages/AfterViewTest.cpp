// The resize tab's after view, a real WebEngine view, shows the new scratch picture after every
// convert, although the path stays the same.
#include "browser/WebEngineBrowserView.h"
#include "pages/JpegScaling.h"
#include "pages/JpegTestPictures.h"
#include "support/TemporaryFolder.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace qorvel::testing {
namespace {

constexpr int loadTimeoutMs = 20000;

// The width of the picture the view shows, once it has loaded.
int shownPictureWidth(WebEngineBrowserView& view, const std::string& path) {
    QWebEngineView* web = view.webView();
    QSignalSpy loaded(web, &QWebEngineView::loadFinished);
    view.navigate(path);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < loadTimeoutMs && loaded.isEmpty()) {
        QTest::qWait(50);
    }
    int width = -1;
    bool answered = false;
    web->page()->runJavaScript(QStringLiteral("document.images.length ? "
                                              "document.images[0].naturalWidth : 0"),
                               [&](const QVariant& result) {
                                   width = result.toInt();
                                   answered = true;
                               });
    while (timer.elapsed() < loadTimeoutMs && !answered) {
        QTest::qWait(50);
    }
    return width;
}

TEST(AfterViewTest, ShowsTheNewScratchPictureAfterEveryConvert) {
    TemporaryFolder folder;
    const std::string source = folder.write("cat.jpg", makeJpeg({.width = 640, .height = 480}));
    const std::string scratch = folder.file("tmp.jpg");
    WebEngineBrowserView view(nullptr);
    view.webView()->resize(800, 600);
    for (const auto& [height, width] :
         {std::pair{300, 400}, std::pair{150, 200}, std::pair{300, 400}}) {
        ScaleJpegToHeight(source, height, scratch);
        EXPECT_EQ(shownPictureWidth(view, scratch), width) << height;
    }
}

} // namespace
} // namespace qorvel::testing
