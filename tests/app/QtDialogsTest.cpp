#include "app/QtWindowServices.h"
#include "support/TemporaryFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace qorvel::testing {
namespace {

// Runs the inspection on the next modal dialog as soon as it is shown, inside its own loop.
template <typename Dialog> void whenShown(std::function<void(Dialog&)> inspect) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        inspect(*dialog);
    });
    timer->start();
}

class QtDialogsTest : public ::testing::Test {
protected:
    QtWindowServices services;
    TemporaryFolder folder;
};

TEST_F(QtDialogsTest, TheOpenDialogTakesSeveralFilesAndTypedNamesOfMissingOnes) {
    folder.write("a.html", "");
    const QString missing = QString::fromStdString(folder.file("missing.html"));
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.nameFilters(), QStringList{"html (*.html *htm)"});
        EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
        dialog.setDirectory(QString::fromStdString(folder.path()));
        dialog.selectFile(missing);
        static_cast<QDialog&>(dialog).accept(); // as the dialog's own button does
    });
    const std::vector<std::string> files =
        services.chooseFilesToOpen(nullptr, {"html (*.html *htm)", "", true}, "");
    EXPECT_EQ(files, std::vector<std::string>{folder.file("missing.html")});
}

TEST_F(QtDialogsTest, ASingleFileOpenDialogIsSetUpAsAskedOffersTheLastNameAndCancels) {
    const std::string last = folder.write("favourites.LST", "");
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.nameFilters(), QStringList{"QORVELのお気に入り (*.LST)"});
        EXPECT_EQ(dialog.selectedFiles(), QStringList{QString::fromStdString(last)});
        dialog.reject();
    });
    EXPECT_TRUE(services.chooseFilesToOpen(nullptr, {"QORVELのお気に入り (*.LST)", "", false}, last)
                    .empty());
}

TEST_F(QtDialogsTest, TheSaveDialogOffersTheLastNameAndReplacesItWithoutAsking) {
    const std::string last = folder.write("favourites.LST", "old");
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.defaultSuffix(), "LST");
        EXPECT_EQ(dialog.nameFilters(), QStringList{"QORVELのお気に入り (*.LST)"});
        EXPECT_EQ(dialog.selectedFiles(), QStringList{QString::fromStdString(last)});
        static_cast<QDialog&>(dialog).accept(); // no question comes before the answer
    });
    EXPECT_EQ(
        services.chooseFileToSave(nullptr, {"QORVELのお気に入り (*.LST)", "LST", false}, last),
        last);
}

TEST_F(QtDialogsTest, ACancelledSaveDialogAnswersNothing) {
    whenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(services.chooseFileToSave(nullptr, {"html (*.html)", "html", false}, ""), "");
}

TEST_F(QtDialogsTest, TheSaveDialogAppendsItsDefaultSuffix) {
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder.path()));
        dialog.selectFile(QStringLiteral("page"));
        static_cast<QDialog&>(dialog).accept(); // as the dialog's own button does
    });
    EXPECT_EQ(services.chooseFileToSave(nullptr, {"html (*.html)", "html", false}, ""),
              folder.file("page.html"));
}

TEST_F(QtDialogsTest, TheFolderDialogShowsItsPromptAndStartsAtHome) {
    const QString prompt = QStringLiteral("フォルダを選択してください");
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(dialog.windowTitle(), prompt);
        EXPECT_EQ(dialog.directory(), QDir::home());
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("promptLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), prompt);
        EXPECT_TRUE(label->isVisible());
        dialog.setDirectory(QString::fromStdString(folder.path()));
        dialog.selectFile(QString::fromStdString(folder.path()));
        static_cast<QDialog&>(dialog).accept(); // as the dialog's own button does
    });
    EXPECT_EQ(services.chooseFolder(nullptr, prompt), folder.path());
}

TEST_F(QtDialogsTest, TheFontDialogStartsWithTheGivenFont) {
    QFont initial(QStringLiteral("IPAPGothic"));
    initial.setPixelSize(12);
    whenShown<QFontDialog>([&](QFontDialog& dialog) {
        EXPECT_EQ(dialog.currentFont().family(), initial.family());
        dialog.reject();
    });
    EXPECT_FALSE(services.chooseFont(nullptr, initial).has_value());
}

} // namespace
} // namespace qorvel::testing
