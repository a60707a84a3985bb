// qorvel-cli writes byte for byte what the window's commands write, and the two exchange lists.
#include "cli/CliRun.h"

#include "grid/FileList.h"
#include "grid/USGrid.h"
#include "pages/JpegTestPictures.h"
#include "support/FormFixture.h"

#include <QAction>

#include <filesystem>
#include <functional>

namespace qorvel::testing {
namespace {

namespace fs = std::filesystem;

// Every file under the folder with its bytes, by path relative to it.
std::map<std::string, std::string> filesUnder(const std::string& folder) {
    // Keys are paths relative to the folder, so two output folders written in different places
    // compare as equal maps when their trees and bytes match.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = readBytes(entry.path().string());
        }
    }
    return files;
}

// Pairs a kind that the CLI's page command takes with the window action that writes the same page;
// the action is fetched through the form only when it is used.
struct WriterCase {
    const char* kind;
    std::function<QAction*(TForm1&)> item;
};

class CliWindowEqualityTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        fs::create_directories(folder.file("pics/a & b"));
        // Three entries: one in a nested folder whose folder and file names hold characters
        // special to HTML and URLs, one whose title has outer spaces, a comma and quotes, and one
        // with an empty title.
        addEntry(folder.write("pics/Cat.jpg", makeJpeg({.width = 320, .height = 240})), "My cat");
        addEntry(folder.write("pics/a & b/<odd> #1.JPG", makeJpeg({.width = 97, .height = 97})),
                 " spaced, \"quoted\" ");
        addEntry(folder.write("pics/grey.jpeg", makeJpeg({.greyscale = true})), "");
    }
    void addEntry(const std::string& path, const std::string& title) {
        StringGrid& grid = form->USGrid->grid();
        AppendEntry(grid, form->FileCount, path, fs::path(path).filename().string());
        grid.setCell(2, form->FileCount, title);
    }
    // The window's list saved through its favourite-list command.
    std::string savedList() {
        const std::string path = folder.file("window.LST");
        // The answer is queued before the trigger because the command takes its path from the next
        // queued save answer.
        services.saveAnswers.push_back(path);
        form->N9->trigger();
        return path;
    }
};

TEST_F(CliWindowEqualityTest, EachPageWriterWritesWhatTheWindowWrites) {
    const WriterCase cases[] = {
        {"list", [](TForm1& f) { return f.html1; }},
        {"frame", [](TForm1& f) { return f.htmlFrame1; }},
        {"jpeg", [](TForm1& f) { return f.html3; }},
        {"images", [](TForm1& f) { return f.html4; }},
    };
    // Both loops below use this one saved list, so every writer starts from the same entries and
    // titles.
    const std::string list = savedList();
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string byWindow = folder.file(std::string("window-") + c.kind);
        const std::string byCli = folder.file(std::string("cli-") + c.kind);
        fs::create_directories(byWindow);
        fs::create_directories(byCli);
        // The window's writer is told to write into byWindow by the save answer queued here.
        services.saveAnswers.push_back(byWindow + "/index.html");
        c.item(*form)->trigger();
        ASSERT_TRUE(services.messages.empty());

        // The same page path: the pages name it and their thumbnails.
        fs::rename(byWindow, byWindow + ".done");
        fs::create_directories(byWindow);
        // The CLI writes into the very folder the window used, with the window's output moved
        // aside; the folders are then swapped back, so byWindow holds the window's pages and
        // byCli.cli the terminal's, while byCli itself stays empty.
        const CliOutcome outcome = runCli({"page", c.kind, list, "-o", byWindow + "/index.html"});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        fs::rename(byWindow, byCli + ".cli");
        fs::rename(byWindow + ".done", byWindow);

        const auto expected = filesUnder(byWindow);
        // At least one file is required, so two empty outputs cannot pass as equal.
        EXPECT_GE(expected.size(), 1u);
        EXPECT_EQ(filesUnder(byCli + ".cli"), expected);
    }
}

TEST_F(CliWindowEqualityTest, ListsPassBetweenTheWindowAndTheTerminal) {
    const std::string list = savedList();
    const CliOutcome sorted = runCli({"sort", list, "--by", "title"});
    ASSERT_EQ(sorted.status, 0) << sorted.err;
    // The sorted list that the CLI printed to standard output is saved as a file the window can
    // open.
    const std::string cliList = folder.write("cli.LST", sorted.out);

    // The window loads its saved list afresh and sorts it; then it loads the terminal's list
    // after it, which holds the same entries in the same order.
    clearList(form->USGrid->grid(), form->FileCount);
    services.openAnswers.push_back({list});
    form->N10->trigger();
    form->sortlist2->trigger();
    // The count after sorting is the number of rows the second load should append.
    const std::int32_t entries = form->FileCount;
    services.openAnswers.push_back({cliList});
    form->N10->trigger();
    ASSERT_TRUE(services.messages.empty());
    const StringGrid& grid = form->USGrid->grid();
    ASSERT_EQ(form->FileCount, 2 * entries);
    // With three entries, row 1 is compared with row 4, row 2 with row 5 and row 3 with row 6,
    // across columns 0 to 2.
    for (int row = 1; row <= entries; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(grid.cell(column, row + entries), grid.cell(column, row))
                << row << "," << column;
        }
    }
}

} // namespace
} // namespace qorvel::testing
