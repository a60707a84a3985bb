/*
 * Tests both list sorts on a grid that holds entries in rows 1 to n, between row 0 and an empty
 * final row, using a collation over UTF-8 keys. Fixed cases pin down how file-name and title keys
 * order the rows and how each row is rebuilt from its key. As a result, empty cells return as
 * spaces, titles lose quotes and commas, and rows without a path keep their places. A seeded
 * random test compares each sort with a plain rebuild of every row from its parsed key. It also
 * checks that observers hear of one rectangle spanning exactly the changed rows, or of nothing.
 */
#include "lists/ListSort.h"

#include "lists/ListLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace qorvel {
namespace {

using Rows = std::vector<ListRow>;

// The sorts under ICU's root rules over UTF-8 keys.
class ListSortTest : public ::testing::Test {
protected:
    // The rows as entries, with the empty final row after them.
    void fill(const Rows& rows) {
        // The two extra rows are row 0 and the empty final row.
        grid.setRowCount(static_cast<int>(rows.size()) + 2);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            for (int col = 0; col < 3; ++col) {
                grid.setCell(col, static_cast<int>(i) + 1, rows[i][col]);
            }
        }
    }
    Rows entries() const {
        Rows rows;
        for (int row = 1; row < grid.rowCount() - 1; ++row) {
            rows.push_back({grid.cell(0, row), grid.cell(1, row), grid.cell(2, row)});
        }
        return rows;
    }

    StringGrid grid;
    Collation collation{CodePage(Encoding::Utf8), ""};
};

TEST_F(ListSortTest, AnEmptyListStaysEmpty) {
    // A grid with only those two rows has nothing to sort and keeps its empty row.
    sortByFileName(grid, collation);
    sortByTitle(grid, collation);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(0, 1), "");
}

// The key is the whole formatted line with the path first, so the folder decides before the file
// name. Because case is ignored, c:\A sorts beside C:\a. Empty titles return as a space.
TEST_F(ListSortTest, ByFileNameTheFolderCountsAndCaseIsIgnored) {
    fill({{"C:\\b\\x.htm", "x.htm", ""},
          {"C:\\a\\y.htm", "y.htm", ""},
          {"c:\\A\\z.htm", "z.htm", ""}});
    sortByFileName(grid, collation);
    EXPECT_EQ(entries(), (Rows{{"C:\\a\\y.htm", "y.htm", " "},
                               {"c:\\A\\z.htm", "z.htm", " "},
                               {"C:\\b\\x.htm", "x.htm", " "}}));
    EXPECT_EQ(grid.cell(0, 4), "") << "the empty final row stays";
}

// The path /a b.htm is quoted and the empty path leaves a bare comma, so those keys begin with a
// quote and a comma.
TEST_F(ListSortTest, ByFileNameQuotedAndEmptyPathsArePlacedByTheirFirstByte) {
    // Under the root rules "," sorts before the double quote, and both before "/".
    fill({{"/b.htm", "b.htm", "B"}, {"/a b.htm", "a b.htm", "AB"}, {"", "e.htm", "E"}});
    sortByFileName(grid, collation);
    EXPECT_EQ(entries(),
              (Rows{{" ", "e.htm", "E"}, {"/a b.htm", "a b.htm", "AB"}, {"/b.htm", "b.htm", "B"}}));
}

// In this case x,y becomes x_y, the say "hi" title loses its quotes, the padded path is trimmed,
// and the empty name returns as a space.
TEST_F(ListSortTest, ByTitleOrdersTitlesAndRebuildsThem) {
    fill({{"/p/1.htm", "1.htm", "b"},
          {"/p/2.htm", "2.htm", "A"},
          {"/p/3.htm", "3.htm", "c"},
          {" /p/4.htm ", "4.htm", "x,y"},
          {"/p/5.htm", "5.htm", "say \"hi\""},
          {"/p/6.htm", "", ""},
          {"/p/7.htm", "7.htm", " padded "}});
    sortByTitle(grid, collation);
    // After the key's three quotes the padded title puts a blank, the empty one a double quote.
    EXPECT_EQ(entries(), (Rows{{"/p/7.htm", "7.htm", " padded "},
                               {"/p/6.htm", " ", ""},
                               {"/p/2.htm", "2.htm", "A"},
                               {"/p/1.htm", "1.htm", "b"},
                               {"/p/3.htm", "3.htm", "c"},
                               {"/p/5.htm", "5.htm", "say hi"},
                               {"/p/4.htm", "4.htm", "x_y"}}));
}

// Only rows with a path are keyed. Titles a, b and c fill the other slots in order, around the row
// without a path.
TEST_F(ListSortTest, ByTitleRowsWithoutAPathKeepTheirPlaces) {
    fill({{"/p/c.htm", "c.htm", "c"},
          {"", "lost.htm", "z"},
          {"/p/b.htm", "b.htm", "b"},
          {"/p/a.htm", "a.htm", "a"}});
    sortByTitle(grid, collation);
    EXPECT_EQ(entries(), (Rows{{"/p/a.htm", "a.htm", "a"},
                               {"", "lost.htm", "z"},
                               {"/p/b.htm", "b.htm", "b"},
                               {"/p/c.htm", "c.htm", "c"}}));
}

TEST_F(ListSortTest, JapaneseTitlesFollowTheJapaneseRules) {
    Collation japanese(CodePage(Encoding::Utf8), "ja_JP");
    fill({{"/p/1.htm", "1.htm", "一"}, {"/p/2.htm", "2.htm", "亜"}, {"/p/3.htm", "3.htm", "あい"}});
    sortByTitle(grid, japanese);
    EXPECT_EQ(entries(), (Rows{{"/p/3.htm", "3.htm", "あい"},
                               {"/p/2.htm", "2.htm", "亜"},
                               {"/p/1.htm", "1.htm", "一"}}));
}

class RectObserver : public GridChangeObserver {
public:
    // Records each rectangle the grid reports.
    void cellsChanged(const GridRect& cells) override { changes.push_back(cells); }
    std::vector<GridRect> changes;
};

TEST_F(ListSortTest, TheViewsAreToldOncePerSort) {
    Rows rows;
    // The ten rows are in reverse order, so every row moves.
    for (int i = 9; i >= 0; --i) {
        rows.push_back({"/p/" + std::to_string(i), std::to_string(i), "t"});
    }
    fill(rows);
    grid.setRow(4);
    RectObserver observer;
    grid.addObserver(&observer);
    sortByFileName(grid, collation);
    // One rectangle covers columns 0 to 2 and rows 1 to 10 for all the moved rows, and the current
    // row stays at 4.
    EXPECT_EQ(observer.changes, (std::vector<GridRect>{{0, 1, 2, 10}}));
    EXPECT_EQ(grid.cell(0, 1), "/p/0");
    EXPECT_EQ(grid.row(), 4);
    observer.changes.clear();
    // Sorting an already sorted list changes no cell, so nothing is reported.
    sortByFileName(grid, collation);
    EXPECT_TRUE(observer.changes.empty()) << "a sorted list changes no cell";
    // Removed before the observer goes out of scope, so the grid keeps no pointer to it.
    grid.removeObserver(&observer);
}

// The sorts as plainly written: every row's key as a string, sorted, every row rebuilt from its
// parsed key. The sorts must leave exactly these cells and tell the views of exactly the rows
// whose cells differ.
Rows rebuiltByFileName(const Rows& rows, Collation& collation) {
    // Each key is a whole formatted line. collation.order returns row indexes in sorted order, and
    // each row is parsed back from its key, so empty cells become spaces.
    std::vector<std::string> keys;
    for (const ListRow& row : rows) {
        keys.push_back(FormatListLine(row[0], row[1], row[2]));
    }
    Rows sorted;
    for (const std::size_t index : collation.order(keys)) {
        sorted.push_back(parseListFields(keys[index]));
    }
    return sorted;
}

// Strips bytes up to 0x20 from both ends, NUL included.
std::string trimmed(const std::string& text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin])) {
        ++begin;
    }
    while (end > begin && blank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Only rows with a path get a key: the title with commas turned into underscores and wrapped in
// quotes, then the name, then the path. The sorted keys go back into the keyed rows' own slots.
// For example, x,y becomes "x_y", which formats with three quotes on each side and parses back to
// "x_y", then is trimmed and stripped of quotes to x_y.
Rows rebuiltByTitle(const Rows& rows, Collation& collation) {
    std::vector<std::string> keys;
    std::vector<std::size_t> keyed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i][0].empty()) {
            std::string title = rows[i][2];
            std::replace(title.begin(), title.end(), ',', '_');
            keys.push_back(FormatListLine('"' + title + '"', rows[i][1], rows[i][0]));
            keyed.push_back(i);
        }
    }
    Rows sorted = rows;
    const std::vector<std::size_t> order = collation.order(keys);
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        ListRow fields = parseListFields(keys[order[i]]);
        std::string title = trimmed(fields[0]);
        std::erase(title, '"');
        sorted[keyed[i]] = {trimmed(fields[2]), fields[1], title};
    }
    return sorted;
}

// Returns one rectangle from the first to the last differing row, with rows counted from 1 and
// unchanged rows in between included. It returns none when nothing differs.
std::vector<GridRect> changedRows(const Rows& before, const Rows& after) {
    int top = -1;
    int bottom = -1;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            top = top < 0 ? static_cast<int>(i) + 1 : top;
            bottom = static_cast<int>(i) + 1;
        }
    }
    return top < 0 ? std::vector<GridRect>{} : std::vector<GridRect>{{0, top, 2, bottom}};
}

// Cells that quoting, trimming and the title's rewriting treat each in their own way.
Rows awkwardRows(unsigned seed, int count) {
    const std::vector<std::string> paths = {"/p/a.htm",
                                            "/p/A.htm",
                                            " /p/pad.htm ",
                                            "",
                                            "/p/a b.htm",
                                            "/p/q\"uote.htm",
                                            "/p/c,d.htm",
                                            "\t/p/tab.htm",
                                            " ",
                                            "/p/表.htm",
                                            std::string("/p/nul\0.htm", 11)};
    const std::vector<std::string> names = {"a.htm", "", "A.HTM", "a b", "\"q\"", "c,d", " "};
    const std::vector<std::string> titles = {"",           "t",        " padded ", "x,y",
                                             "say \"hi\"", "\"\"",     ",",        "T",
                                             "日本,語",    "a\"b,c\"", " , ",      "\t\"x"};
    std::mt19937 random(seed);
    Rows rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({paths[random() % paths.size()], names[random() % names.size()],
                        titles[random() % titles.size()]});
    }
    return rows;
}

TEST_F(ListSortTest, BothSortsLeaveWhatRebuildingEveryRowLeaves) {
    using Sort = void (*)(StringGrid&, Collation&);
    using Rebuilt = Rows (*)(const Rows&, Collation&);
    const std::vector<std::pair<Sort, Rebuilt>> sorts = {{&sortByFileName, &rebuiltByFileName},
                                                         {&sortByTitle, &rebuiltByTitle}};
    // Forty seeds, each giving 1 + (seed % 13) * 3 rows: from 1 row at seed 13 up to 37 rows at
    // seed 12.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        for (const auto& [sort, rebuilt] : sorts) {
            const Rows rows = awkwardRows(seed, 1 + static_cast<int>(seed % 13) * 3);
            // Each case starts from a fresh grid.
            grid = StringGrid();
            fill(rows);
            RectObserver observer;
            grid.addObserver(&observer);
            sort(grid, collation);
            // Removed before the local observer is destroyed at the end of the iteration.
            grid.removeObserver(&observer);
            const Rows expected = rebuilt(rows, collation);
            ASSERT_EQ(entries(), expected) << "seed " << seed;
            ASSERT_EQ(observer.changes, changedRows(rows, expected)) << "seed " << seed;
        }
    }
}

} // namespace
} // namespace qorvel
