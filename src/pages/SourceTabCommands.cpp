// The source view tab "htmlソース": the context-menu command "htmlソースへ", the buttons "保存"
// and "フォント", and the list that reads the file again in another encoding.
#include "app/Unit1.h"

#include "app/LabeledEdit.h"
#include "base/Messages.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"
#include "grid/USGrid.h"
#include "pages/EditBytes.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>

namespace qorvel {
namespace {

// The box's text as it holds it, its lines joined with LF. toPlainText() would also turn a
// no-break space into a space and a line separator into a line break, changing lines the user
// left alone.
std::u16string boxText(const QPlainTextEdit& box) {
    const QString raw = box.document()->toRawText();
    std::u16string text(reinterpret_cast<const char16_t*>(raw.utf16()),
                        static_cast<std::size_t>(raw.size()));
    std::replace(text.begin(), text.end(), static_cast<char16_t>(QChar::ParagraphSeparator), u'\n');
    return text;
}

} // namespace

void TForm1::showSourceText(LoadedText text) {
    const std::u16string shown = text.shownText();
    RichEdit1->setPlainText(QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size())));
    const std::string_view label = encodingLabel(text.encoding());
    SourceEncodingLabel->setText(
        QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
    SourceEncodingBox->setCurrentIndex(
        SourceEncodingBox->findData(static_cast<int>(text.encoding())));
    RichEdit1Text = std::move(text);
}

void TForm1::html5Click() {
    const std::string path = USGrid->grid().cell(0, CurrentRow);
    showBytes(*LabeledEdit3, path);
    showSourceText(LoadedText(readFileBytes(path), textKindOfPath(path), CodePage::host()));
}

void TForm1::BitBtn1Click() {
    const std::string path = bytesOf(*LabeledEdit3);
    // The text is encoded first, so that a character the encoding cannot hold writes nothing.
    const std::string bytes = RichEdit1Text.bytesToSave(boxText(*RichEdit1));
    try {
        writeFileBytes(path, bytes);
    } catch (const PlatformError& failure) {
        // The box reports a write that fails part-way in its own words; a file that cannot be
        // made keeps the create error.
        if (failure.what() == streamWriteMessage()) {
            throw PlatformError(textBoxWriteMessage());
        }
        throw;
    }
}

void TForm1::SourceEncodingBoxChange(int index) {
    const auto encoding = static_cast<TextEncoding>(SourceEncodingBox->itemData(index).toInt());
    showSourceText(RichEdit1Text.readAs(encoding));
}

void TForm1::BitBtn2Click() {
    // The dialog lists real families only, so it is shown the family that the font substitution
    // resolves the font to ("ＭＳ Ｐゴシック" at start).
    QFont shown = FontDialog1Font;
    shown.setFamily(QFontInfo(FontDialog1Font).family());
    const std::optional<QFont> font = services_.chooseFont(this, shown);
    if (!font) {
        return;
    }
    FontDialog1Font = *font;
    RichEdit1->setFont(*font);
}

} // namespace qorvel
