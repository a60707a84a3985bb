/*
 * Drives the form's list actions end to end: rows are added to the form's grid, actions are
 * triggered, and each test checks the bytes on disk, the rows read back, the two status panels and
 * the failure boxes the fixture records. The save and open dialogs answer from paths queued in
 * services and record how they were set up. An empty queue acts as a cancel. Every check relies on
 * the grid holding row 0, then the entries, then an empty final row.
 */
#include "base/Messages.h"
#include "grid/FileList.h"
#include "grid/USGrid.h"
#include "lists/ListLine.h"
#include "support/FileSizeLimit.h"
#include "support/FormFixture.h"

#include <QAction>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qorvel::testing {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<ListRow>;

// Three rows that format differently: one with spaces, one with an empty title, and one with UTF-8
// text whose title holds a comma and quotes.
const Rows threeRows = {
    {"/p/a b.htm", "a b.htm", "Top"},
    {"/p/c.htm", "c.htm", ""},
    {"/p/表.htm", "表.htm", "題, \"x\""},
};
// The exact bytes those rows save to. Each line ends in CR LF. A field with a blank, comma or
// quote is quoted, with its inner quotes doubled. An empty title leaves nothing after the last
// comma.
const std::string threeRowsBytes = "\"/p/a b.htm\",\"a b.htm\",Top\r\n"
                                   "/p/c.htm,c.htm,\r\n"
                                   "/p/表.htm,表.htm,\"題, \"\"x\"\"\"\r\n";

class ListFileCommandsTest : public FormFixture {
protected:
    StringGrid& grid() const { return form->USGrid->grid(); }
    std::string workingList() const { return folder.file("qorvel.ini"); }

    void append(const Rows& rows) {
        for (const ListRow& row : rows) {
            // AppendEntry advances FileCount, so the title goes into the row it has just filled.
            AppendEntry(grid(), form->FileCount, row[0], row[1]);
            grid().setCell(2, form->FileCount, row[2]);
        }
    }
    // Rows 1 to the row count - 2; the list's invariant is checked on the way.
    Rows entries() const {
        EXPECT_EQ(grid().rowCount(), form->FileCount + 2);
        Rows rows;
        for (int row = 1; row < grid().rowCount() - 1; ++row) {
            rows.push_back({grid().cell(0, row), grid().cell(1, row), grid().cell(2, row)});
        }
        EXPECT_EQ(grid().cell(0, grid().rowCount() - 1), "");
        return rows;
    }
    // The rows as a load gives them back: each empty cell as a single space.
    static Rows asLoaded(Rows rows) {
        for (ListRow& row : rows) {
            for (std::string& cell : row) {
                cell = cell.empty() ? " " : cell;
            }
        }
        return rows;
    }
    // Binary mode keeps the CR LF endings exactly as written.
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Known text in both panels shows which panels a command rewrites.
    void markPanels() {
        form->setStatusPanel(0, "panel 0");
        form->setStatusPanel(1, "panel 1");
    }
    // The one failure box shown, by its text.
    QString failureText() const {
        // An empty message list gives an empty string, so the comparison still runs and fails.
        EXPECT_EQ(services.messages.size(), 1u);
        return services.messages.empty() ? QString() : services.messages.back().text;
    }
    // The recorded boxes hold the displayed form of a message, so expectations pass through
    // displayText as well.
    static QString shown(const std::string& message) {
        return QString::fromStdString(displayText(message));
    }
};

TEST_F(ListFileCommandsTest, SaveClearAndLoadTwiceGiveTheRowsBack) {
    append(threeRows);
    markPanels();
    form->N4->trigger();
    EXPECT_EQ(bytesOf(workingList()), threeRowsBytes);
    EXPECT_EQ(form->statusPanelText(0), "panel 0");
    EXPECT_EQ(form->statusPanelText(1), "panel 1");

    // The list is emptied first, because a load appends, as the second load below shows.
    form->N11Click();
    form->N3->trigger();
    EXPECT_EQ(entries(), asLoaded(threeRows));
    EXPECT_EQ(form->FileCount, 3);
    EXPECT_EQ(form->statusPanelText(0), QString::fromStdString("Read File=" + workingList()));
    EXPECT_EQ(form->statusPanelText(1), "File List Num=3 files");

    // The second load appends instead of replacing, so the three loaded rows appear twice and the
    // count reads 6.
    form->N3->trigger();
    const Rows once = asLoaded(threeRows);
    Rows twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(entries(), twice);
    EXPECT_EQ(form->statusPanelText(1), "File List Num=6 files");
    EXPECT_TRUE(services.messages.empty());
}

// An empty list saves as a zero-byte file, not as a missing one. Loading that file adds nothing
// and reports 0.
TEST_F(ListFileCommandsTest, AnEmptyListGivesAnEmptyFileThatLoadsAsNothing) {
    form->N4Click();
    ASSERT_TRUE(fs::exists(workingList()));
    EXPECT_EQ(fs::file_size(workingList()), 0u);
    form->N3Click();
    EXPECT_EQ(entries(), Rows{});
    EXPECT_EQ(form->statusPanelText(1), "File List Num=0 files");
}

TEST_F(ListFileCommandsTest, ARowWithoutAPathEndsTheSave) {
    append(threeRows);
    // Grid row 2 is the second entry. Emptying its path stops the save there, so the third row is
    // not written either, even though it has a path.
    grid().setCell(0, 2, "");
    form->N4Click();
    EXPECT_EQ(bytesOf(workingList()), "\"/p/a b.htm\",\"a b.htm\",Top\r\n");
}

// With no working list in the folder, the load shows the open message and changes neither the rows
// nor the panels.
TEST_F(ListFileCommandsTest, AMissingWorkingListChangesNothing) {
    append(threeRows);
    markPanels();
    form->N3->trigger();
    EXPECT_EQ(failureText(), shown(fileOpenMessage(workingList())));
    EXPECT_EQ(entries(), threeRows);
    EXPECT_EQ(form->statusPanelText(0), "panel 0");
    EXPECT_EQ(form->statusPanelText(1), "panel 1");
}

TEST_F(ListFileCommandsTest, AWorkingListSaveThatFailsPartWayKeepsTheOldFile) {
    const std::string old = "/old.htm,old.htm,\r\n";
    folder.write("qorvel.ini", old);
    // Each of these rows saves as 50 bytes, 100,000 in all, far more than the 4096 set inside the
    // block. The write therefore fails part way, as the stream-write message shows.
    append(Rows(2000, ListRow{"/pages/a page with a long name.htm", "x.htm", "title"}));
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        form->N4->trigger();
    }
    EXPECT_EQ(failureText(), shown(streamWriteMessage()));
    // The old bytes are still there after the failure.
    EXPECT_EQ(bytesOf(workingList()), old);
}

TEST_F(ListFileCommandsTest, FavouriteSavesThatFailReportTheError) {
    append(threeRows);
    struct Case {
        std::string path;
        std::string message;
    };
    // A file inside a folder that does not exist cannot be created.
    const std::string missing = folder.file("missing/list.LST");
    std::vector<Case> cases = {{missing, fileCreateMessage(missing)}};
    // /dev/full opens but fails every write, so this case runs only where the device exists.
    if (fs::is_character_file("/dev/full")) {
        cases.push_back({"/dev/full", streamWriteMessage()});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Clearing the messages for each case keeps failureText's one-message check valid.
        services.messages.clear();
        services.saveAnswers.push_back(c.path);
        form->N9->trigger();
        EXPECT_EQ(failureText(), shown(c.message));
    }
    // The failed save does not create the missing folder.
    EXPECT_FALSE(fs::exists(folder.file("missing")));
}

TEST_F(ListFileCommandsTest, BothSavesRefuseAnEntryWithALineBreakAndKeepTheOldFile) {
    const std::string broken = "/p/two\nlines.htm";
    append(threeRows);
    append({{broken, "two\nlines.htm", ""}});
    const std::string old = "/old.htm,old.htm,\r\n";
    const std::string favourite = folder.write("favourites.LST", old);
    folder.write("qorvel.ini", old);
    struct Case {
        QAction* item;
        std::string file;
    };
    for (const Case& c : {Case{form->N4, workingList()}, Case{form->N9, favourite}}) {
        SCOPED_TRACE(c.file);
        services.messages.clear();
        // An answer is queued for both cases, though only the dialog-driven save takes it.
        // Clearing afterwards stops an unused answer from reaching a later dialog.
        services.saveAnswers.push_back(favourite);
        c.item->trigger();
        services.saveAnswers.clear();
        // The refusal names the path of the broken entry.
        EXPECT_EQ(failureText(), shown(listLineBreakMessage(broken)));
        EXPECT_EQ(bytesOf(c.file), old);
    }
}

TEST_F(ListFileCommandsTest, FavouriteSaveOffersTheLastNameAndReplacesWithoutAQuestion) {
    append(threeRows);
    const std::string favourite = folder.file("favourites.LST");
    form->N9->trigger(); // cancelled
    EXPECT_FALSE(fs::exists(favourite));

    // An existing file is replaced without a question, as the empty message list at the end
    // confirms.
    folder.write("favourites.LST", "old\r\n");
    services.saveAnswers.push_back(favourite);
    form->N9->trigger();
    EXPECT_EQ(bytesOf(favourite), threeRowsBytes);

    // Saving the emptied list over the favourite leaves a zero-byte file.
    form->N11Click();
    services.saveAnswers.push_back(favourite);
    form->N9->trigger();
    EXPECT_EQ(fs::file_size(favourite), 0u);

    ASSERT_EQ(services.saveSetups.size(), 3u);
    EXPECT_EQ(services.saveSetups[0].filter, "QORVELのお気に入り (*.LST)");
    EXPECT_EQ(services.saveSetups[0].defaultSuffix, "LST");
    // Each dialog offers the name chosen last: empty at first, still empty after the cancel, then
    // the favourite after the successful save.
    EXPECT_EQ(services.saveLastNames, (std::vector<std::string>{"", "", favourite}));
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(ListFileCommandsTest, AFavouriteIsAppendedAfterTheEntries) {
    append(threeRows);
    // The last line has no CR LF and still loads.
    const std::string favourite =
        folder.write("two.LST", "/q/1.htm,1.htm,one\r\n/q/2.htm,2.htm,two");
    services.openAnswers.push_back({favourite});
    form->N10->trigger();

    Rows expected = threeRows;
    expected.push_back({"/q/1.htm", "1.htm", "one"});
    expected.push_back({"/q/2.htm", "2.htm", "two"});
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(form->FileCount, 5);
    EXPECT_EQ(form->statusPanelText(0), QString::fromStdString("Read File=" + favourite));
    EXPECT_EQ(form->statusPanelText(1), "File List Num=5 files");
    ASSERT_EQ(services.openSetups.size(), 1u);
    EXPECT_EQ(services.openSetups[0].filter, "QORVELのお気に入り (*.LST)");
    EXPECT_FALSE(services.openSetups[0].multipleSelection);

    // The next load offers the name chosen last.
    form->N10->trigger();
    // The second dialog offers the chosen favourite, even though no answer is queued for it and it
    // is cancelled.
    EXPECT_EQ(services.openLastNames, (std::vector<std::string>{"", favourite}));
}

// With no answer queued the load is cancelled, yet panel 1 is written again with the current
// count.
TEST_F(ListFileCommandsTest, ACancelledFavouriteLoadStillRewritesTheCount) {
    append(threeRows);
    markPanels();
    form->N10->trigger();
    EXPECT_EQ(entries(), threeRows);
    EXPECT_EQ(form->statusPanelText(0), "panel 0");
    EXPECT_EQ(form->statusPanelText(1), "File List Num=3 files");
}

// A missing file is still named in panel 0, while panel 1 and the rows stay as they were.
TEST_F(ListFileCommandsTest, AMissingFavouriteIsNamedInPanelZeroOnly) {
    append(threeRows);
    markPanels();
    const std::string missing = folder.file("typed.LST");
    services.openAnswers.push_back({missing});
    form->N10->trigger();
    EXPECT_EQ(failureText(), shown(fileOpenMessage(missing)));
    EXPECT_EQ(form->statusPanelText(0), QString::fromStdString("Read File=" + missing));
    EXPECT_EQ(form->statusPanelText(1), "panel 1");
    EXPECT_EQ(entries(), threeRows);
}

// A copy of the working list loads through the favourite path to the same rows, empty cells shown
// as spaces included.
TEST_F(ListFileCommandsTest, ACopyOfTheWorkingListLoadsTheSameRows) {
    append(threeRows);
    form->N4Click();
    const std::string copy = folder.file("copy.LST");
    fs::copy_file(workingList(), copy);
    form->N11Click();
    form->N3Click();
    const Rows fromWorkingList = entries();

    form->N11Click();
    services.openAnswers.push_back({copy});
    form->N10Click();
    EXPECT_EQ(entries(), fromWorkingList);
}

} // namespace
} // namespace qorvel::testing
