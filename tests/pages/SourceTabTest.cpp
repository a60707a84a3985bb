#include "app/EntryPoint.h"
#include "base/Messages.h"
#include "pages/SideTabFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>

namespace qorvel::testing {
namespace {

class SourceTabTest : public SideTabFixture {
protected:
    void load(const std::string& path) {
        chooseEntry(path);
        form->html5->trigger();
    }
    void save(const QString& name) {
        setText(form->LabeledEdit3, name);
        form->BitBtn1->click();
    }
    QString box() const { return form->RichEdit1->toPlainText(); }
    // The box with one line replaced, as if the user typed it.
    void editLine(int line, const QString& text) {
        QStringList lines = box().split('\n');
        lines[line] = text;
        form->RichEdit1->setPlainText(lines.join('\n'));
    }
    // The user picks an encoding from the list beside "フォント".
    void chooseEncoding(const QString& label) {
        const int index = form->SourceEncodingBox->findText(label);
        ASSERT_GE(index, 0) << label.toStdString();
        form->SourceEncodingBox->setCurrentIndex(index);
        emit form->SourceEncodingBox->activated(index);
    }
    QString encodingShown() const {
        EXPECT_EQ(form->SourceEncodingBox->currentText(), form->SourceEncodingLabel->text());
        return form->SourceEncodingLabel->text();
    }
};

// The code units of a text, two bytes each, in the given byte order.
std::string utf16Bytes(std::u16string_view text, bool littleEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

TEST_F(SourceTabTest, LoadingShowsTheNameAndTheTextWithoutSwitchingTheTab) {
    const std::string page = folder.write("page.html", "<TITLE>表</TITLE>\r\nsecond\rthird\n");
    load(page);
    EXPECT_EQ(text(form->LabeledEdit3).toStdString(), page);
    EXPECT_EQ(box(), "<TITLE>表</TITLE>\nsecond\nthird");
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
}

TEST_F(SourceTabTest, SavingUnderAnEditedNameWritesCrLfLinesAndKeepsTheLoadedFile) {
    const std::string original = "a\nb\rc";
    const std::string page = folder.write("page.html", original);
    load(page);
    form->RichEdit1->setPlainText("a\n新しい行\nc");
    save(QString::fromStdString(folder.file("copy.html")));
    EXPECT_EQ(failureText(), QString());
    EXPECT_EQ(readBytes(folder.file("copy.html")), "a\r\n新しい行\r\nc\r\n");
    EXPECT_EQ(readBytes(page), original);
}

// Each encoding: the text is shown decoded and the label names the encoding; an unedited save
// gives the bytes back; an edited line is written in the file's own encoding; a character the
// encoding cannot hold refuses the save and writes nothing.
TEST_F(SourceTabTest, AFileKeepsItsEncodingThroughASave) {
    struct Case {
        QString label;
        std::string bytes;
        QString shown;
        // The bytes with the third line made "編集した行".
        std::string edited;
        bool holdsEmoji;
    };
    const QString declared = QStringLiteral("<meta charset=\"%1\">\n<title>新着情報</title>\n%2");
    // "上" is 0A 4E in UTF-16LE: a byte 0x0A that is no line break.
    const std::u16string wide = u"<title>新着情報</title>\r\n上下左右\r\n本文です。\r\n";
    const std::u16string wideEdited = u"<title>新着情報</title>\r\n上下左右\r\n編集した行\r\n";
    const QString wideShown = QStringLiteral("<title>新着情報</title>\n上下左右\n本文です。");
    const std::vector<Case> cases = {
        {"Shift_JIS",
         "<meta charset=\"Shift_JIS\">\r\n<title>\x90V\x92\x85\x8f\xee\x95\xf1</title>\r\n\x87@"
         "\x87U\x87\x8a\xfb\xfc\x82\xcc\x96{\x95\xb6\x82\xc5\x82\xb7\x81"
         "B\r\n",
         declared.arg("Shift_JIS", "①Ⅱ㈱髙の本文です。"),
         "<meta charset=\"Shift_JIS\">\r\n<title>\x90V\x92\x85\x8f\xee\x95\xf1</title>\r\n\x95\xd2"
         "\x8fW\x82\xb5\x82\xbd\x8ds\r\n",
         false},
        {"EUC-JP",
         "<meta charset=\"EUC-JP\">\r\n<title>\xbf\xb7\xc3\xe5\xbe\xf0\xca\xf3</title>\r\n\xc6\xfc"
         "\xcb\xdc\xb8\xec\xa4\xce\xcb\xdc\xca\xb8\xa4\xc7\xa4\xb9\xa1\xa3\r\n",
         declared.arg("EUC-JP", "日本語の本文です。"),
         "<meta charset=\"EUC-JP\">\r\n<title>\xbf\xb7\xc3\xe5\xbe\xf0\xca\xf3</title>\r\n\xca\xd4"
         "\xbd\xb8\xa4\xb7\xa4\xbf\xb9\xd4\r\n",
         false},
        {"ISO-2022-JP",
         "<meta charset=\"ISO-2022-JP\">\r\n<title>\x1b$B?7Ce>pJs\x1b(B</title>\r\n\x1b$BF|K\\8l$NK"
         "\\J8$G$9!#\x1b(B\r\n",
         declared.arg("ISO-2022-JP", "日本語の本文です。"),
         "<meta charset=\"ISO-2022-JP\">\r\n<title>\x1b$B?7Ce>pJs\x1b(B</title>\r\n\x1b$BJT=8$7$?"
         "9T\x1b(B\r\n",
         false},
        {"UTF-8", "<meta charset=\"UTF-8\">\r\n<title>新着情報</title>\r\n本文です。😀\r\n",
         declared.arg("UTF-8", "本文です。😀"),
         "<meta charset=\"UTF-8\">\r\n<title>新着情報</title>\r\n編集した行\r\n", true},
        {"UTF-8", "\xef\xbb\xbf<title>新着情報</title>\r\n上下左右\r\n本文です。\r\n", wideShown,
         "\xef\xbb\xbf<title>新着情報</title>\r\n上下左右\r\n編集した行\r\n", true},
        {"UTF-16LE", "\xff\xfe" + utf16Bytes(wide, true), wideShown,
         "\xff\xfe" + utf16Bytes(wideEdited, true), true},
        {"UTF-16BE", "\xfe\xff" + utf16Bytes(wide, false), wideShown,
         "\xfe\xff" + utf16Bytes(wideEdited, false), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString() + " " + c.bytes.substr(0, 3));
        const std::string page = folder.write("page.html", c.bytes);
        load(page);
        EXPECT_EQ(box(), c.shown);
        EXPECT_EQ(encodingShown(), c.label);
        save(QString::fromStdString(page));
        EXPECT_EQ(failureText(), QString());
        EXPECT_EQ(readBytes(page), c.bytes);

        editLine(2, QStringLiteral("編集した行"));
        save(QString::fromStdString(page));
        EXPECT_EQ(failureText(), QString());
        EXPECT_EQ(readBytes(page), c.edited);

        load(page);
        editLine(1, QStringLiteral("絵文字 😀"));
        const std::string copy = folder.file("copy.html");
        save(QString::fromStdString(copy));
        if (c.holdsEmoji) {
            EXPECT_EQ(failureText(), QString());
            EXPECT_TRUE(std::filesystem::exists(copy));
        } else {
            EXPECT_EQ(failureText(),
                      shown(unrepresentableCharacterMessage(2, U'😀', c.label.toStdString())));
            EXPECT_FALSE(std::filesystem::exists(copy));
            save(QString::fromStdString(page));
            EXPECT_EQ(readBytes(page), c.edited);
        }
        std::filesystem::remove(copy);
        services.messages.clear();
    }
}

// The list reads the loaded bytes again in the encoding chosen; lines left alone keep their bytes
// whichever encoding shows them, and a changed line is written in the chosen one.
TEST_F(SourceTabTest, TheFileCanBeReadAgainInAnotherEncoding) {
    // "新着情報" in Shift_JIS, in a file that declares nothing.
    const std::string sjis = "\x90V\x92\x85\x8f\xee\x95\xf1\r\nabc\r\n";
    const std::string page = folder.write("page.txt", sjis);
    load(page);
    EXPECT_EQ(encodingShown(), "Shift_JIS");
    EXPECT_EQ(box(), "新着情報\nabc");

    chooseEncoding("UTF-8");
    EXPECT_EQ(encodingShown(), "UTF-8");
    EXPECT_TRUE(box().startsWith(QChar(QChar::ReplacementCharacter)));
    EXPECT_TRUE(box().endsWith("\nabc"));
    save(QString::fromStdString(page));
    EXPECT_EQ(readBytes(page), sjis);

    editLine(1, QStringLiteral("表"));
    save(QString::fromStdString(page));
    EXPECT_EQ(readBytes(page), "\x90V\x92\x85\x8f\xee\x95\xf1\r\n表\r\n");

    chooseEncoding("Shift_JIS");
    EXPECT_EQ(box(), "新着情報\nabc");
    EXPECT_EQ(failureText(), QString());
}

// A charset the text declares decides only for a page; ASCII text reads the same in every
// encoding, so a plain text file is then the host's code page.
TEST_F(SourceTabTest, ADeclaredCharsetCountsForPagesOnly) {
    const std::vector<std::pair<std::string, QString>> cases = {
        {"page.html", "EUC-JP"},  {"page.HTM", "EUC-JP"}, {"page.shtml", "EUC-JP"},
        {"page.xhtml", "EUC-JP"}, {"page.txt", "UTF-8"},  {"page.html.bak", "UTF-8"},
    };
    for (const auto& [name, label] : cases) {
        load(folder.write(name, "<meta charset=\"euc-jp\">\r\nplain\r\n"));
        EXPECT_EQ(encodingShown(), label) << name;
    }
}

TEST_F(SourceTabTest, AnEmptyNameCannotBeCreated) {
    load(folder.write("page.html", "x"));
    save("");
    EXPECT_EQ(failureText(), shown(fileCreateMessage("")));
}

// Bytes that do not decode in the file's encoding survive in every line the user leaves alone.
TEST_F(SourceTabTest, LinesLeftAloneKeepTheirBytes) {
    const std::string page =
        folder.write("page.html", "<meta charset=utf-8>\nhead \xff\xfe\r\nmiddle\nfoot \x80\r");
    load(page);
    save(QString::fromStdString(page));
    EXPECT_EQ(readBytes(page), "<meta charset=utf-8>\r\nhead \xff\xfe\r\nmiddle\r\nfoot \x80\r\n");

    load(page);
    QStringList lines = box().split('\n');
    lines[2] = QStringLiteral("中央");
    form->RichEdit1->setPlainText(lines.join('\n'));
    save(QString::fromStdString(page));
    EXPECT_EQ(readBytes(page), "<meta charset=utf-8>\r\nhead \xff\xfe\r\n中央\r\nfoot \x80\r\n");
}

// A save without an edit gives the file back with its line breaks made CR LF: empty lines at the
// end, a no-break space and a line separator included.
TEST_F(SourceTabTest, AnUneditedSaveKeepsEveryLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\r\n\r\n", "a\r\n\r\n"},
        {"\r\n", "\r\n"},
        {"\n\n\nx", "\r\n\r\n\r\nx\r\n"},
        {"", ""},
        {"no\xc2\xa0"
         "break\r\n",
         "no\xc2\xa0"
         "break\r\n"},
        {"line\xe2\x80\xa8separator\r\n", "line\xe2\x80\xa8separator\r\n"},
    };
    for (const auto& [content, saved] : cases) {
        const std::string page = folder.write("page.html", content);
        load(page);
        save(QString::fromStdString(page));
        EXPECT_EQ(failureText(), QString());
        EXPECT_EQ(readBytes(page), saved) << content;
    }
}

TEST_F(SourceTabTest, AFileThatCannotBeOpenedLeavesTheBoxAsItWas) {
    load(folder.write("page.html", "kept"));
    const std::string missing = folder.file("missing.html");
    load(missing);
    EXPECT_EQ(failureText(), shown(fileOpenMessage(missing)));
    EXPECT_EQ(text(form->LabeledEdit3).toStdString(), missing);
    EXPECT_EQ(box(), "kept");
}

TEST_F(SourceTabTest, BeforeAnyRowIsChosenTheHeadingIsTakenAsThePath) {
    form->html5->trigger();
    EXPECT_EQ(text(form->LabeledEdit3), "フルパス");
    EXPECT_EQ(failureText(), shown(fileOpenMessage("フルパス")));
}

TEST_F(SourceTabTest, TheChosenFontStaysAcrossLoads) {
    installJapaneseFontSubstitutes();
    EXPECT_EQ(form->FontDialog1Font.family(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(form->FontDialog1Font.pixelSize(), 12);
    QFont chosen(QStringLiteral("IPAGothic"));
    chosen.setPixelSize(20);
    services.fontAnswers.push_back(chosen);
    form->BitBtn2->click();
    services.fontAnswers.push_back(std::nullopt);
    form->BitBtn2->click();
    ASSERT_EQ(services.fontInitials.size(), 2u);
    EXPECT_EQ(services.fontInitials[0].family(), "IPAPGothic");
    EXPECT_EQ(services.fontInitials[0].pixelSize(), 12);
    EXPECT_EQ(services.fontInitials[1].family(), "IPAGothic");
    EXPECT_EQ(form->FontDialog1Font, chosen);
    load(folder.write("page.html", "text"));
    EXPECT_EQ(form->RichEdit1->font(), chosen);
}

} // namespace
} // namespace qorvel::testing
