#include "app/EntryPoint.h"
#include "pages/SideTabFixture.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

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
};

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

TEST_F(SourceTabTest, AnEmptyNameCannotBeCreated) {
    load(folder.write("page.html", "x"));
    save("");
    EXPECT_EQ(failureText(), shown(fileCreateMessage("")));
}

// Bytes the code page cannot decode survive in every line the user leaves alone.
TEST_F(SourceTabTest, LinesLeftAloneKeepTheirBytes) {
    const std::string page = folder.write("page.html", "\xff\xfe head\r\nmiddle\nfoot \x80\r");
    load(page);
    save(QString::fromStdString(page));
    EXPECT_EQ(readBytes(page), "\xff\xfe head\r\nmiddle\r\nfoot \x80\r\n");

    load(page);
    QStringList lines = box().split('\n');
    lines[1] = QStringLiteral("中央");
    form->RichEdit1->setPlainText(lines.join('\n'));
    save(QString::fromStdString(page));
    EXPECT_EQ(readBytes(page), "\xff\xfe head\r\n中央\r\nfoot \x80\r\n");
}

// A save without an edit gives the file back with its line breaks made CR LF: empty lines at the
// end, a no-break space and a line separator included.
TEST_F(SourceTabTest, AnUneditedSaveKeepsEveryLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\r\n\r\n", "a\r\n\r\n"},
        {"\r\n", "\r\n"},
        {"\n\n\nx", "\r\n\r\n\r\nx\r\n"},
        {"", ""},
        {"no\xc2\xa0" "break\r\n", "no\xc2\xa0" "break\r\n"},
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
