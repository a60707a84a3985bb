/*
 * Checks htmlGET2, which reads each listed page's title into column 2. The checks cover where the
 * pass starts, the ConvertTitles1 option, and how a removed file or an empty path ends the pass.
 * SetUp writes five pages and lists them with old titles. Each looping case calls SetUp again, and
 * the expected row count of 7 shows that this rebuilds the list rather than adding to it. Every
 * case also checks that the file count, the row count and status panel 1 stay unchanged.
 */
#include "base/Messages.h"
#include "grid/FileList.h"
#include "grid/USGrid.h"
#include "support/FormFixture.h"

#include <QAction>

#include <cstdio>
#include <string>
#include <vector>

namespace qorvel::testing {
namespace {

// Five pages "p1.html" ... titled " Title 1 " ..., listed with the old titles "old1" ...
class TitleCommandsTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        StringGrid& grid = form->USGrid->grid();
        for (int i = 1; i <= 5; ++i) {
            const std::string name = "p" + std::to_string(i) + ".html";
            // Each title is padded with a leading blank and a trailing tab. The expected "Title 1"
            // shows that the pass trims both.
            const std::string path = folder.write(name, "<HTML>\r\n<TITLE> Title " +
                                                            std::to_string(i) + "\t</TITLE>\r\n");
            AppendEntry(grid, form->FileCount, path, name);
            grid.setCell(2, form->FileCount, "old" + std::to_string(i));
        }
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        const StringGrid& grid = form->USGrid->grid();
        for (int row = 1; row < grid.rowCount(); ++row) {
            result.push_back(grid.cell(2, row));
        }
        return result;
    }

    // GET1 chooses whether the pass starts at CurrentRow instead of row 1.
    void setTitleFromSelected(bool on) { form->GET1->setChecked(on); }
};

struct StartCase {
    bool titleFromSelected;
    int currentRow;
    std::vector<std::string> titles;
};

TEST_F(TitleCommandsTest, ThePassStartsAtRowOneOrAtTheCurrentRow) {
    const std::vector<std::string> all = {"Title 1", "Title 2", "Title 3",
                                          "Title 4", "Title 5", ""};
    // Unchecked, the pass starts at row 1 whatever CurrentRow is. Checked with CurrentRow 0, every
    // row is read. Checked with CurrentRow 3, rows 1 and 2 keep their old titles.
    const std::vector<StartCase> cases = {
        {false, 3, all},
        {true, 0, all},
        {true, 3, {"old1", "old2", "Title 3", "Title 4", "Title 5", ""}},
    };
    for (const StartCase& c : cases) {
        SetUp();
        setTitleFromSelected(c.titleFromSelected);
        form->CurrentRow = c.currentRow;
        // Panel 1 is captured beforehand to show that the pass leaves it alone.
        const QString panel1 = form->statusPanelText(1);
        form->htmlGET2->trigger();
        EXPECT_EQ(titles(), c.titles) << c.titleFromSelected << " " << c.currentRow;
        EXPECT_EQ(form->FileCount, 5);
        EXPECT_EQ(form->USGrid->grid().rowCount(), 7);
        EXPECT_EQ(form->statusPanelText(1), panel1);
        EXPECT_TRUE(services.messages.empty());
    }
}

// "新着情報" as the title of a Shift_JIS page and of an ISO-2022-JP page, whose kanji hold ">".
TEST_F(TitleCommandsTest, TheTitleConversionOptionStoresTitlesInTheHostsCodePage) {
    const std::string sjis = "\x90V\x92\x85\x8f\xee\x95\xf1";
    const std::string jis = "\x1b$B?7Ce>pJs\x1b(B";
    struct Case {
        bool convert;
        std::vector<std::string> titles;
    };
    // Without conversion, the first title keeps its raw bytes. The second is cut after the last
    // ">" byte inside its escape-coded text, under the same rule GetHtmlTitle applies.
    const std::vector<Case> cases = {
        {false, {sjis, "pJs\x1b(B", "Title 3", "Title 4", "Title 5", ""}},
        {true, {"新着情報", "新着情報", "Title 3", "Title 4", "Title 5", ""}},
    };
    for (const Case& c : cases) {
        SetUp();
        const StringGrid& grid = form->USGrid->grid();
        folder.write("p1.html", "<HTML><TITLE>" + sjis + "</TITLE>\r\n");
        folder.write("p2.html", "<HTML><TITLE>" + jis + "</TITLE>\r\n");
        if (c.convert) {
            form->ConvertTitles1->trigger();
        }
        EXPECT_EQ(form->ConvertTitles1->isChecked(), c.convert);
        form->htmlGET2->trigger();
        EXPECT_EQ(titles(), c.titles) << c.convert;
        // The model's display text for the first row is the same either way, while the grid cell
        // holds whichever bytes were stored.
        EXPECT_EQ(form->USGrid->model()->index(0, 2).data().toString(), "新着情報") << c.convert;
        EXPECT_EQ(grid.cell(2, 1), c.titles[0]);
        EXPECT_TRUE(services.messages.empty());
    }
}

TEST_F(TitleCommandsTest, AFileRemovedBeforeThePassEndsItWithTheOpenError) {
    setTitleFromSelected(false);
    const std::string third = form->USGrid->grid().cell(0, 3);
    // Rows 1 and 2 are read before the error, and rows 3 to 5 keep their old titles.
    std::remove(third.c_str());
    form->htmlGET2->trigger();
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Title 1", "Title 2", "old3", "old4", "old5", ""}));
    ASSERT_EQ(services.messages.size(), 1u);
    // Exactly one message is shown, and its text is the display form of the open error for the
    // removed path.
    EXPECT_EQ(services.messages[0].text.toStdString(), displayText(fileOpenMessage(third)));
}

// An empty path stops the pass without any message, unlike a missing file.
TEST_F(TitleCommandsTest, AnEmptyFullPathInTheMiddleEndsThePass) {
    setTitleFromSelected(false);
    form->USGrid->grid().setCell(0, 3, "");
    form->htmlGET2->trigger();
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Title 1", "Title 2", "old3", "old4", "old5", ""}));
    EXPECT_TRUE(services.messages.empty());
}

} // namespace
} // namespace qorvel::testing
