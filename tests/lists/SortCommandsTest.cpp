/*
 * Checks the form's two sort commands: sortlist1 orders the list by full path in column 0, and
 * sortlist2 orders it by title in column 2. The grid is filled through AppendEntry. The checks
 * confirm that sorting leaves the current row, the counts and the status panels as they were.
 * ScopedEnvironment sets LC_ALL only while a sort runs, so the order of Japanese titles can be
 * compared under two locales.
 */
#include "grid/FileList.h"
#include "grid/USGrid.h"
#include "support/FormFixture.h"

#include <QAction>
#include <cstdlib>
#include <optional>

namespace qorvel::testing {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // The value is copied before setenv runs, because setenv may invalidate the pointer
            // that getenv returned.
            old_ = old;
        }
        setenv(name, value, 1);
    }
    // Puts back the earlier value, or removes the variable if there was none before.
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Copying is deleted, because a copy would restore the variable a second time.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

class SortCommandsTest : public FormFixture {
protected:
    StringGrid& grid() const { return form->USGrid->grid(); }
    void append(const std::string& path, const std::string& title) {
        // The name shown is the text after the last "/". With no "/", rfind gives npos, and npos +
        // 1 wraps to 0, so the whole path is used.
        AppendEntry(grid(), form->FileCount, path, path.substr(path.rfind('/') + 1));
        // The title goes into column 2 of row FileCount, which is the row AppendEntry has just
        // filled.
        grid().setCell(2, form->FileCount, title);
    }
    std::vector<std::string> column(int col) const {
        std::vector<std::string> cells;
        // Row 0 is the header. The trailing empty row is included, which is why each expected
        // column ends with "".
        for (int row = 1; row < grid().rowCount(); ++row) {
            cells.push_back(grid().cell(col, row));
        }
        return cells;
    }
};

TEST_F(SortCommandsTest, BothSortsKeepTheCurrentRowCountsAndPanels) {
    append("/p/b.htm", "b");
    append("/p/c.htm", "A");
    append("/p/a.htm", "c");
    grid().setRow(2);
    ASSERT_EQ(form->CurrentRow, 2);
    form->setStatusPanel(1, "panel 1");
    form->setStatusPanel(2, "panel 2");

    form->sortlist1->trigger();
    EXPECT_EQ(column(0), (std::vector<std::string>{"/p/a.htm", "/p/b.htm", "/p/c.htm", ""}));
    form->sortlist2->trigger();
    EXPECT_EQ(column(2), (std::vector<std::string>{"A", "b", "c", ""}));

    EXPECT_EQ(form->CurrentRow, 2);
    EXPECT_EQ(grid().row(), 2);
    EXPECT_EQ(form->FileCount, 3);
    // The row count is one header row, three entries and one empty row.
    EXPECT_EQ(grid().rowCount(), 5);
    EXPECT_EQ(form->statusPanelText(1), "panel 1");
    EXPECT_EQ(form->statusPanelText(2), "panel 2");
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(SortCommandsTest, JapaneseTitlesFollowTheUsersLocale) {
    append("/p/1.htm", "一");
    append("/p/2.htm", "亜");
    append("/p/3.htm", "あい");
    {
        // The block scope limits the locale to this one trigger.
        ScopedEnvironment locale("LC_ALL", "ja_JP.UTF-8");
        form->sortlist2->trigger();
    }
    EXPECT_EQ(column(2), (std::vector<std::string>{"あい", "亜", "一", ""}));
    {
        ScopedEnvironment locale("LC_ALL", "C");
        form->sortlist2->trigger();
    }
    // Under the C locale the two kanji titles swap places, which shows that the earlier order came
    // from the Japanese locale.
    EXPECT_EQ(column(2), (std::vector<std::string>{"あい", "一", "亜", ""}));
}

} // namespace
} // namespace qorvel::testing
