// The source view tab "htmlソース": the context-menu command "htmlソースへ" and the buttons
// "保存" and "フォント".
#include "app/Unit1.h"

#include "app/LabeledEdit.h"
#include "base/Messages.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"
#include "grid/USGrid.h"
#include "pages/EditBytes.h"

#include <QFontInfo>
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

void TForm1::html5Click() {
    const std::string path = USGrid->grid().cell(0, CurrentRow);
    showBytes(*LabeledEdit3, path);
    LoadedText loaded(readFileBytes(path), CodePage::host());
    const std::u16string shown = loaded.shownText();
    RichEdit1->setPlainText(QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size())));
    RichEdit1Text = std::move(loaded);
}

void TForm1::BitBtn1Click() {
    const std::string path = bytesOf(*LabeledEdit3);
    try {
        writeLines(path, RichEdit1Text.linesToSave(boxText(*RichEdit1), CodePage::host()));
    } catch (const PlatformError& failure) {
        // The box reports a write that fails part-way in its own words; a file that cannot be
        // made keeps the create error.
        if (failure.what() == streamWriteMessage()) {
            throw PlatformError(textBoxWriteMessage());
        }
        throw;
    }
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
