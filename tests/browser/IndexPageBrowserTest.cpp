// The real WebEngine view on index pages the program wrote: the framed index fills both frames,
// and a link of the list page opens a file whose name holds "%", "#" and a space.
#include "base/PathRules.h"
#include "browser/WebEngineBrowserView.h"
#include "grid/FileList.h"
#include "pages/FramePages.h"
#include "pages/ListPage.h"
#include "support/TemporaryFolder.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qorvel::testing {
namespace {

// The bound for page loads and script results; waitFor polls every 50 ms until it is reached.
constexpr int timeoutMs = 20000;

class IndexPageBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        view_ = std::make_unique<WebEngineBrowserView>(nullptr);
        view_->webView()->resize(600, 400);
    }

    // Waits until the condition holds or the time is up.
    static bool waitFor(const std::function<bool()>& condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs) {
                return false;
            }
            // qWait keeps the event loop running, so load signals and script callbacks are
            // delivered while the test waits.
            QTest::qWait(50);
        }
        return true;
    }

    void load(const std::string& pagePath) {
        // The spy is made before navigate, so a quick loadFinished is not missed.
        QSignalSpy loaded(view_->webView(), &QWebEngineView::loadFinished);
        view_->navigate(fileUrl(Conventions::host(), pagePath));
        ASSERT_TRUE(waitFor([&loaded] { return !loaded.isEmpty(); })) << pagePath;
        // The first argument of loadFinished tells whether the load succeeded.
        EXPECT_TRUE(loaded.first().at(0).toBool());
    }

    // The script's result as text.
    std::string evaluate(const QString& script) {
        std::optional<QVariant> result;
        // runJavaScript is asynchronous: the callback fills result and waitFor spins until it
        // does. On a timeout an empty string is returned.
        view_->webView()->page()->runJavaScript(
            script, [&result](const QVariant& value) { result = value; });
        EXPECT_TRUE(waitFor([&result] { return result.has_value(); })) << script.toStdString();
        return result ? result->toString().toStdString() : std::string();
    }

    // Adds a page with the given title and body text to the list.
    void addPage(const std::string& name, const std::string& title) {
        const std::string path =
            folder.write(name, "<html><head><title>" + title + "</title></head><body>" + title +
                                   "</body></html>");
        AppendEntry(grid, fileCount, path, name);
        grid.setCell(2, fileCount, title);
    }

    // Members are destroyed in reverse order, so view_, declared last, goes before the folder
    // holding its pages.
    TemporaryFolder folder;
    StringGrid grid;
    std::int32_t fileCount = 0;
    std::unique_ptr<WebEngineBrowserView> view_;
};

TEST_F(IndexPageBrowserTest, TheFramedIndexFillsBothFrames) {
    addPage("first.html", "First");
    addPage("second.html", "Second");
    const std::string pagePath = folder.file("index.html");
    writeFramePages(Conventions::host(), grid, pagePath);
    load(pagePath);
    EXPECT_EQ(evaluate("document.title"), "QORVEL");
    EXPECT_EQ(evaluate("String(window.frames.length)"), "2");
    // The frames are read through their documents once both have loaded.
    const QString frameText = QStringLiteral(
        "(function(){ try { return Array.from(document.querySelectorAll('frame'))"
        ".map(f => f.name + '=' + f.contentDocument.body.innerText.replace(/\\s+/g, ' ').trim())"
        ".join('|'); } catch (e) { return 'error: ' + e; } })()");
    std::string frames;
    // The frames load after the top page reports finished, so the script is rerun until the menu
    // frame has text. The try block returns an error string instead of throwing while a frame has
    // no body yet.
    EXPECT_TRUE(waitFor([&] {
        frames = evaluate(frameText);
        return frames.find("menu=Qorvel") != std::string::npos;
    })) << frames;
    EXPECT_NE(frames.find("main=右のフレームのリンクをクリックするとここに表示されます"),
              std::string::npos)
        << frames;
    EXPECT_NE(frames.find("First " + folder.file("first.html") + " Second"), std::string::npos)
        << frames;
}

TEST_F(IndexPageBrowserTest, AListPageLinkOpensAFileNamedWithPercentAndHash) {
    addPage("50% #1.html", "Fifty");
    // Only the title and the decoded path checked below tell the two files apart, so a link that
    // lands on this decoy fails the test.
    addPage("50%23.html", "Decoy");
    const std::string pagePath = folder.file("list.html");
    writeListPage(Conventions::host(), grid, pagePath);
    load(pagePath);
    // Both links must be on the list page.
    EXPECT_EQ(evaluate("String(document.links.length)"), "2");
    evaluate("document.links[0].click(); 'clicked'");
    EXPECT_TRUE(waitFor([this] { return view_->webView()->title() == "Fifty"; }))
        << view_->webView()->title().toStdString();
    EXPECT_EQ(evaluate("decodeURIComponent(location.pathname)"), folder.file("50% #1.html"));
    // An empty hash shows the "#" went into the path and was not taken as the start of a fragment.
    EXPECT_EQ(evaluate("location.hash"), "");
}

} // namespace
} // namespace qorvel::testing
