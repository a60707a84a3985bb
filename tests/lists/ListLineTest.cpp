/*
 * Checks the list-line format. FormatListLine must produce each row's expected line, and
 * parseListFields must read that line, or a hand-edited one, into the expected three fields. Other
 * tests cover ParseListLine writing into a grid row, a one-megabyte quoted cell, and every byte
 * that ends an unquoted field. A field that is reached but empty parses as a single space, while
 * fields never reached stay empty.
 */
#include "lists/ListLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qorvel {
namespace {

// A row written and read back (cells given), or a line edited by hand (no cells).
struct LineCase {
    const char* what;
    // Set only when the row must format to line exactly; hand-edited lines are checked by parsing
    // only.
    std::optional<ListRow> cells;
    std::string line;
    ListRow parsed;
};

// Shift-JIS: 表 and ソ end in 0x5C, the full-width space is 0x81 0x40, 日本 is 0x93FA 0x967B.
const std::string sjisPath = "C:\\\x95\x5C\\\x83\x5C.htm";
const std::string sjisTitle = "\x93\xFA\x81\x40\x96\x7B";

TEST(ListLineTest, RoundTripsAndHandEditedLines) {
    // Worked case: in C:\web\a b.html,ab.html,Top the space ends C:\web\a, then b.html starts
    // without a comma, ab.html takes the third field, and Top, a fourth field, is dropped.
    const LineCase cases[] = {
        {"a path with a space is quoted and comes back whole",
         ListRow{"C:\\web\\a b.html", "a b.html", "Top"},
         "\"C:\\web\\a b.html\",\"a b.html\",Top",
         {"C:\\web\\a b.html", "a b.html", "Top"}},
        {"a title with a comma",
         ListRow{"/p/x.htm", "x.htm", "a,b"},
         "/p/x.htm,x.htm,\"a,b\"",
         {"/p/x.htm", "x.htm", "a,b"}},
        {"a title with double quotes",
         ListRow{"/p/x.htm", "x.htm", "say \"hi\""},
         "/p/x.htm,x.htm,\"say \"\"hi\"\"\"",
         {"/p/x.htm", "x.htm", "say \"hi\""}},
        {"doubled quotes in every field",
         ListRow{"/p/\"a\".htm", "\"a\".htm", "\"\""},
         "\"/p/\"\"a\"\".htm\",\"\"\"a\"\".htm\",\"\"\"\"\"\"",
         {"/p/\"a\".htm", "\"a\".htm", "\"\""}},
        {"a control byte is a blank",
         ListRow{"/p/x.htm", "x.htm", "a\tb"},
         "/p/x.htm,x.htm,\"a\tb\"",
         {"/p/x.htm", "x.htm", "a\tb"}},
        {"an empty title comes back as a space",
         ListRow{"/p/x.htm", "x.htm", ""},
         "/p/x.htm,x.htm,",
         {"/p/x.htm", "x.htm", " "}},
        {"three empty cells", ListRow{"", "", ""}, ",,", {" ", " ", " "}},
        {"Shift-JIS cells byte for byte",
         ListRow{sjisPath, "\x83\x5C.htm", sjisTitle},
         sjisPath + ",\x83\x5C.htm," + sjisTitle,
         {sjisPath, "\x83\x5C.htm", sjisTitle}},
        {"UTF-8 cells byte for byte",
         ListRow{"/ホーム/表.htm", "表.htm", "日本 語"},
         "/ホーム/表.htm,表.htm,\"日本 語\"",
         {"/ホーム/表.htm", "表.htm", "日本 語"}},
        {"an unquoted path with a space splits across the columns",
         std::nullopt,
         "C:\\web\\a b.html,ab.html,Top",
         {"C:\\web\\a", "b.html", "ab.html"}},
        {"a quoted field without its closing quote loses its last byte",
         std::nullopt,
         "\"abc,x,y",
         {"abc,x,", "", ""}},
        {"a doubled quote at the end is no closing quote",
         std::nullopt,
         "\"ab\"\"",
         {"ab", "", ""}},
        {"a quote with one byte after it gives an empty field", std::nullopt, "\"a", {" ", "", ""}},
        {"four fields keep the first three", std::nullopt, "a,b,c,d", {"a", "b", "c"}},
        {"an empty line", std::nullopt, "", {"", "", ""}},
        {"a blank-only line", std::nullopt, " \t \x01", {"", "", ""}},
        {"a comma as the last byte stores one more empty field",
         std::nullopt,
         "a,",
         {"a", " ", ""}},
        {"blanks around fields and commas are skipped",
         std::nullopt,
         "  a  ,  b  ",
         {"a", "b", ""}},
        {"a field after a closing quote starts without a comma",
         std::nullopt,
         "\"a\"b,c",
         {"a", "b", "c"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.cells) {
            EXPECT_EQ(FormatListLine((*c.cells)[0], (*c.cells)[1], (*c.cells)[2]), c.line);
        }
        EXPECT_EQ(parseListFields(c.line), c.parsed);
    }
}

// ParseListLine writes all three cells of the given row, so a line with two fields clears the old
// title. It leaves the row count as it was.
TEST(ListLineTest, ParsingOverwritesTheRowAndNoCount) {
    StringGrid grid;
    grid.setCell(2, 1, "old title");
    ParseListLine(grid, "/p/a.htm,a.htm", 1);
    EXPECT_EQ(grid.cell(0, 1), "/p/a.htm");
    EXPECT_EQ(grid.cell(1, 1), "a.htm");
    EXPECT_EQ(grid.cell(2, 1), "");
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST(ListLineTest, AMegabyteCellComesBackWhole) {
    // The title is 1,048,576 bytes with a quote every 1000 bytes, 1049 quotes in all, and each
    // quote is doubled when the cell is formatted.
    std::string title(1 << 20, 'x');
    for (std::size_t i = 0; i < title.size(); i += 1000) {
        title[i] = '"';
    }
    const std::string line = FormatListLine("/p/a.htm", "a.htm", title);
    EXPECT_EQ(parseListFields(line), (ListRow{"/p/a.htm", "a.htm", title}));
}

// Every byte that ends an unquoted field, at every place in and around the words the field is
// scanned in, between bytes that never end one (ASCII, high bytes, a NUL).
TEST(ListLineTest, AFieldEndsAtItsFirstBlankOrCommaWherever) {
    // These are the 33 ending bytes: the comma and 0x01 to 0x20. NUL is one of the fillers, so it
    // never ends a field.
    std::string ends = ",";
    for (int byte = 0x01; byte <= 0x20; ++byte) {
        ends += static_cast<char>(byte);
    }
    for (const char filler : {'a', '\xE3', '\x81', '\0', '~'}) {
        for (std::size_t at = 0; at < 20; ++at) {
            for (const char end : ends) {
                std::string line = "x" + std::string(at, filler);
                line += end;
                line += "tail";
                // The expected field is the leading x plus the at fillers before the ending byte.
                const std::string field = line.substr(0, at + 1);
                // After a blank the next field starts without a comma.
                EXPECT_EQ(parseListFields(line), (ListRow{field, "tail", ""}))
                    << "filler " << int(static_cast<unsigned char>(filler)) << " at " << at
                    << " end " << int(static_cast<unsigned char>(end));
            }
        }
        // With no ending byte, all 20 bytes form one field.
        const std::string whole = "x" + std::string(19, filler);
        EXPECT_EQ(parseListFields(whole), (ListRow{whole, "", ""})) << int(filler);
    }
}

} // namespace
} // namespace qorvel
