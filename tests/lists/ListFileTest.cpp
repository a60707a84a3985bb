#include "lists/ListFile.h"

#include "base/Messages.h"
#include "base/PlatformError.h"
#include "grid/FileList.h"
#include "support/HostileNames.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qorvel::testing {
namespace {

// An entry of a list file: full path, file name, title.
using Entry = std::vector<std::string>;

StringGrid listOf(const std::vector<Entry>& entries, std::int32_t& fileCount) {
    StringGrid grid;
    grid.setRowCount(2);
    for (const Entry& entry : entries) {
        AppendEntry(grid, fileCount, entry[0], entry[1]);
        grid.setCell(2, fileCount, entry[2]);
    }
    return grid;
}

std::vector<Entry> entriesOf(const StringGrid& grid, std::int32_t fileCount) {
    std::vector<Entry> entries;
    for (int row = 1; row <= fileCount; ++row) {
        entries.push_back({grid.cell(0, row), grid.cell(1, row), grid.cell(2, row)});
    }
    return entries;
}

// Every name that fits on one line, as path, name and title, comes back from the file whole.
TEST(ListFileTest, HostileNamesComeBackFromTheFileWithTheirBytes) {
    std::vector<Entry> entries;
    for (const HostileName& hostile : hostileNames()) {
        if (!hostile.lineBreak) {
            entries.push_back({"/p/" + hostile.name, hostile.name, "title " + hostile.name});
        }
    }
    std::int32_t savedCount = 0;
    const StringGrid saved = listOf(entries, savedCount);
    TemporaryFolder folder;
    const std::string path = folder.file("list.LST");
    saveListFile(saved, path);

    std::int32_t loadedCount = 0;
    StringGrid loaded = listOf({}, loadedCount);
    appendListFileBytes(loaded, loadedCount, readBytes(path));
    EXPECT_EQ(loadedCount, savedCount);
    EXPECT_EQ(entriesOf(loaded, loadedCount), entries);
}

// A line break in any cell would load back as two broken rows: the save is refused with the
// entry's path and the old file stays.
TEST(ListFileTest, AnEntryWithALineBreakIsRefusedAndTheOldFileKept) {
    TemporaryFolder folder;
    const std::string path = folder.write("list.LST", "/old.htm,old.htm,\r\n");
    for (const HostileName& hostile : hostileNames()) {
        if (!hostile.lineBreak) {
            continue;
        }
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(::testing::PrintToString(hostile.name) + " in column " +
                         std::to_string(column));
            Entry broken = {"/p/b.htm", "b.htm", "B"};
            broken[static_cast<std::size_t>(column)] = hostile.name;
            std::int32_t count = 0;
            const StringGrid grid = listOf({{"/p/a.htm", "a.htm", "A"}, broken}, count);
            try {
                saveListFile(grid, path);
                ADD_FAILURE() << "saved";
            } catch (const PlatformError& error) {
                EXPECT_EQ(error.what(), listLineBreakMessage(broken[0]));
            }
            EXPECT_EQ(readBytes(path), "/old.htm,old.htm,\r\n");
            EXPECT_EQ(temporaryFilesUnder(folder.path()), std::vector<std::string>{});
        }
    }
}

} // namespace
} // namespace qorvel::testing
