/*
 * Converts between bytes in the host code page and QString, always passing through UTF-16. Cell
 * bytes go through decodeForDisplay, and systemText turns the program's own UTF-8 literals into
 * host bytes.
 */
#include "app/SystemText.h"

#include "base/CodePage.h"
#include "base/TextEncoding.h"

namespace qorvel {

QString fromSystemBytes(const std::string& bytes) {
    const std::u16string text = CodePage::host().toUtf16(bytes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString fromCellBytes(const std::string& bytes) {
    return QString::fromStdU16String(decodeForDisplay(bytes, CodePage::host()));
}

std::string toSystemBytes(const QString& text) {
    // The QString's UTF-16 code units are viewed in place as char16_t. The length is counted in
    // code units, not characters.
    return CodePage::host().fromUtf16(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

} // namespace qorvel

namespace qorvel {

std::string systemText(const std::string& utf8) {
    return CodePage::host().fromUtf8(utf8);
}

} // namespace qorvel
