/*
 * Builds the failure messages from UTF-8 catalogue text converted to the host code page. Arguments
 * such as paths are spliced in between converted pieces without conversion. displayText adds the
 * closing full stop by looking at the last whole character rather than the last byte.
 */
#include "base/Messages.h"

#include "base/CodePage.h"

#include <array>
#include <cstdio>

namespace qorvel {
namespace {

// The catalogue is written in UTF-8; on a Shift-JIS host it is converted once per message.
std::string hostText(const std::string& utf8) {
    return CodePage::host().fromUtf8(utf8);
}

std::string withArgument(const char* before, const std::string& argument, const char* after) {
    // Only the fixed text is converted; the argument is joined byte for byte.
    return hostText(before) + argument + hostText(after);
}

} // namespace

std::string fileOpenMessage(const std::string& path) {
    return withArgument("ファイル ", path, " は開けません");
}

std::string fileCreateMessage(const std::string& path) {
    return withArgument("ファイル ", path, " を作成できません");
}

std::string streamWriteMessage() {
    return hostText("ストリームへの書き込みエラー");
}

std::string oldContentKeptMessage(const std::string& failure, const std::string& backup) {
    return failure + withArgument(": 元の内容は ", backup, " にあります");
}

std::string textBoxWriteMessage() {
    return hostText("ストリームへの書き込みに失敗しました");
}

std::string notAnIntegerMessage(const std::string& text) {
    return withArgument("'", text, "' は整数ではありません");
}

std::string listIndexMessage(std::int32_t index) {
    return hostText("リストのインデックスが範囲を超えています (" + std::to_string(index) + ")");
}

std::string gridIndexMessage() {
    return hostText("グリッドインデックス が範囲を超えています");
}

std::string jpegErrorMessage(int code) {
    return hostText("JPEG エラー #" + std::to_string(code));
}

std::string listLineBreakMessage(const std::string& path) {
    return withArgument("改行を含む項目はリストに保存できません: ", path, "");
}

std::string unrepresentableCharacterMessage(std::size_t line, char32_t character,
                                            std::string_view encoding) {
    std::u16string text;
    // A character above the BMP becomes a surrogate pair: U+20BB7 less 0x10000 is 0x10BB7, whose
    // top ten bits 0x42 give 0xD842 and whose low ten bits 0x3B7 give 0xDFB7.
    if (character > 0xFFFF) {
        text = {static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10)),
                static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF))};
    } else {
        text = {static_cast<char16_t>(character)};
    }
    std::array<char, 16> codePoint{};
    // "%04X" pads to at least four digits (U+00E9) and allows five or six (U+20BB7); 16 bytes
    // holds any of them.
    std::snprintf(codePoint.data(), codePoint.size(), "U+%04X", static_cast<unsigned>(character));
    // The character goes through fromUtf16 because it arrives as a code point, not as catalogue
    // UTF-8.
    return hostText(std::to_string(line) + " 行目の文字「") + CodePage::host().fromUtf16(text) +
           hostText(std::string("」(") + codePoint.data() + ") は " + std::string(encoding) +
                    " で表せないため、保存できません");
}

std::string displayText(const std::string& message) {
    // An empty message has no last character to inspect, so it is returned as it is.
    if (message.empty()) {
        return message;
    }
    const CodePage& codePage = CodePage::host();
    // The byte read is the lead byte of the last whole character, so a double-byte character is
    // judged by its first byte. The comparison is unsigned: a message ending in "," or "." gets
    // nothing, while one ending in a letter or any non-ASCII character (lead byte 0x80 or more)
    // gets ".".
    const auto lastCharacter = static_cast<unsigned char>(message[codePage.lastCharStart(message)]);
    return lastCharacter > static_cast<unsigned char>('.') ? message + "." : message;
}

} // namespace qorvel
