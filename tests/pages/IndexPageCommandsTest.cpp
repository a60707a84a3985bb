/*
 * Checks the three index-page commands through the form. For each command, a queued save answer
 * picks the page path and the menu item is triggered. The files written must then equal what the
 * pure page functions give for the same grid. Each command must also show the page in the list
 * view and, when html2 is checked, open it through the shell. It must leave the grid, the counters
 * and the status panels untouched. On a cancel or a failed create it must show and open nothing.
 */
#include "base/Messages.h"
#include "grid/FileList.h"
#include "grid/USGrid.h"
#include "pages/FramePages.h"
#include "pages/ImageGalleryPage.h"
#include "pages/ListPage.h"
#include "support/FormFixture.h"

#include <QAction>

#include <functional>
#include <string>
#include <vector>

namespace qorvel::testing {
namespace {

// One index-page command: its menu item, and the pages it is expected to write for a path.
struct WriterCase {
    const char* name;
    std::function<QAction*(TForm1&)> item;
    // Builds the expected pages from the grid as it stands after the command, with the path chosen
    // in the dialog; framePages yields more than one file.
    std::function<std::vector<PageFile>(const StringGrid&, const std::string&)> pages;
};

std::vector<WriterCase> writerCases() {
    const Conventions& host = Conventions::host();
    return {
        {"html1", [](TForm1& form) { return form.html1; },
         [&host](const StringGrid& grid, const std::string& path) {
             return std::vector<PageFile>{{path, listPage(host, grid)}};
         }},
        {"htmlFrame1", [](TForm1& form) { return form.htmlFrame1; },
         [&host](const StringGrid& grid, const std::string& path) {
             return framePages(host, grid, path);
         }},
        {"html4", [](TForm1& form) { return form.html4; },
         [&host](const StringGrid& grid, const std::string& path) {
             return std::vector<PageFile>{{path, imageGalleryPage(host, grid)}};
         }},
    };
}

// Every cell of the list, row by row.
std::vector<std::string> cellsOf(const StringGrid& grid) {
    std::vector<std::string> cells;
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.colCount(); ++column) {
            cells.push_back(grid.cell(column, row));
        }
    }
    return cells;
}

class IndexPageCommandsTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        StringGrid& grid = form->USGrid->grid();
        // Two entries are listed: an existing index.html whose padded title is set next, and
        // docs/a.htm, which is never written to disk.
        AppendEntry(grid, form->FileCount, folder.write("index.html", ""), "index.html");
        grid.setCell(2, 1, " Top page ");
        AppendEntry(grid, form->FileCount, folder.file("docs/a.htm"), "a.htm");
        // CurrentRow is set only so the tests can check that no command moves it.
        form->CurrentRow = 2;
    }
};

TEST_F(IndexPageCommandsTest, EachWriterSavesShowsAndOpensItsPagesAndChangesNothingElse) {
    for (const WriterCase& c : writerCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string(c.name) + ".html");
        services.saveAnswers.push_back(path);
        // shellUrls is cleared for every command so each must open exactly once, while listView
        // keeps growing and only its last URL is checked.
        services.shellUrls.clear();
        // The three status panels are snapshotted so any text a command leaves in them shows up.
        const QString panels[] = {form->statusPanelText(0), form->statusPanelText(1),
                                  form->statusPanelText(2)};
        const std::vector<std::string> cellsBefore = cellsOf(form->USGrid->grid());

        c.item(*form)->trigger();

        for (const PageFile& page : c.pages(form->USGrid->grid(), path)) {
            EXPECT_EQ(readBytes(page.path), page.page.bytes()) << page.path;
        }
        EXPECT_EQ(listView().urls.back(), "file://" + path);
        EXPECT_EQ(services.shellUrls, std::vector<std::string>{"file://" + path});
        EXPECT_EQ(form->statusPanelText(0), panels[0]);
        EXPECT_EQ(form->statusPanelText(1), panels[1]);
        EXPECT_EQ(form->statusPanelText(2), panels[2]);
        EXPECT_EQ(cellsOf(form->USGrid->grid()), cellsBefore);
        // Writing a page must not add rows: the list still holds its two entries.
        EXPECT_EQ(form->FileCount, 2);
        EXPECT_EQ(form->CurrentRow, 2);
        EXPECT_TRUE(services.messages.empty());
    }
}

TEST_F(IndexPageCommandsTest, WithTheOptionOffThePageIsOnlyShown) {
    // With html2 unchecked the shell opens nothing, but each page is still shown in the list view.
    form->html2->setChecked(false);
    for (const WriterCase& c : writerCases()) {
        const std::string path = folder.file(std::string(c.name) + ".html");
        services.saveAnswers.push_back(path);
        c.item(*form)->trigger();
        EXPECT_EQ(listView().urls.back(), "file://" + path) << c.name;
    }
    EXPECT_TRUE(services.shellUrls.empty());
}

TEST_F(IndexPageCommandsTest, CancelOrAPageThatCannotBeCreatedShowsAndOpensNothing) {
    for (const WriterCase& c : writerCases()) {
        SCOPED_TRACE(c.name);
        const std::size_t navigations = listView().urls.size();
        // No save answer is queued for this trigger, so the dialog is cancelled. The second
        // trigger then picks a page inside a folder that does not exist.
        c.item(*form)->trigger();
        const std::string path = folder.file("missing/list.html");
        services.saveAnswers.push_back(path);
        services.messages.clear();
        c.item(*form)->trigger();
        ASSERT_EQ(services.messages.size(), 1u);
        // Exactly one message, naming the file that could not be created. navigations was counted
        // before both triggers, so neither trigger adds a navigation.
        EXPECT_EQ(services.messages[0].text.toStdString(), displayText(fileCreateMessage(path)));
        EXPECT_EQ(listView().urls.size(), navigations);
        EXPECT_TRUE(services.shellUrls.empty());
    }
}

} // namespace
} // namespace qorvel::testing
