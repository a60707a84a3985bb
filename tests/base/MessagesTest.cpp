/*
 * Checks the exact wording of each catalogue message, including how a path, a number or an empty
 * argument is spliced in, and how displayText finishes a message. The period cases depend only on
 * the message's last byte: displayText adds "." when that byte sorts after "." and leaves the text
 * alone otherwise.
 */
#include "base/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qorvel {
namespace {

// The host here writes its text in UTF-8, the code page of these literals.
TEST(MessagesTest, CatalogueTexts) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {fileOpenMessage("C:\\a b\\x.ini"), "ファイル C:\\a b\\x.ini は開けません"},
        {fileOpenMessage(""), "ファイル  は開けません"},
        {fileCreateMessage("/tmp/日本/a.htm"), "ファイル /tmp/日本/a.htm を作成できません"},
        {streamWriteMessage(), "ストリームへの書き込みエラー"},
        {oldContentKeptMessage(streamWriteMessage(), "/p/.~qorvel0a1b2c3d.bak"),
         "ストリームへの書き込みエラー: 元の内容は /p/.~qorvel0a1b2c3d.bak にあります"},
        {textBoxWriteMessage(), "ストリームへの書き込みに失敗しました"},
        {notAnIntegerMessage("1a"), "'1a' は整数ではありません"},
        {notAnIntegerMessage(""), "'' は整数ではありません"},
        {listIndexMessage(5), "リストのインデックスが範囲を超えています (5)"},
        {listIndexMessage(-1), "リストのインデックスが範囲を超えています (-1)"},
        {gridIndexMessage(), "グリッドインデックス が範囲を超えています"},
        {jpegErrorMessage(42), "JPEG エラー #42"},
        {listLineBreakMessage("/p/a\nb.htm"),
         "改行を含む項目はリストに保存できません: /p/a\nb.htm"},
    };
    for (const auto& [message, expected] : cases) {
        EXPECT_EQ(message, expected);
    }
}

TEST(MessagesTest, DisplayTextAddsAPeriodAfterCharactersThatSortAfterIt) {
    // These expectations only hold if the last byte is compared as unsigned. The emoji ends in
    // 0x80, which is above "." (0x2E), so it gets a period. ")" (0x29), "," (0x2C), a space (0x20)
    // and "." itself do not.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"ファイル a は開けません", "ファイル a は開けません."},
        {"ストリームへの書き込みエラー", "ストリームへの書き込みエラー."},
        {"JPEG エラー #3", "JPEG エラー #3."},
        {"abc", "abc."},
        {"Z", "Z."},
        {"a/", "a/."}, // "/" is the first byte after "."
        {"end.", "end."},
        {"(5)", "(5)"},
        {"a-", "a-"}, // "-" is the byte just before "."
        {"a,", "a,"},
        {"a ", "a "},
        {"a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80."},
    };
    for (const auto& [message, expected] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(displayText(message), expected);
    }
    // listIndexMessage ends in ")", so it comes back unchanged.
    EXPECT_EQ(displayText(listIndexMessage(7)), listIndexMessage(7));
    // gridIndexMessage ends in a Japanese character whose last UTF-8 byte sorts after ".", so it
    // gains one.
    EXPECT_EQ(displayText(gridIndexMessage()), gridIndexMessage() + ".");
}

} // namespace
} // namespace qorvel
