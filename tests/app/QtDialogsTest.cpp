/*
 * Makes each real QtWindowServices dialog call and inspects the modal Qt dialog it opens while
 * that dialog's own loop runs. whenShown arms a polling timer before the call. Its callback checks
 * the dialog's setup and then accepts or rejects it, and the test compares the call's result once
 * the dialog has closed. The request given to the file dialogs holds a name filter, a default
 * suffix and whether several files may be chosen, as the modes checked here show.
 */
#include "app/QtWindowServices.h"
#include "support/ShownText.h"
#include "support/TemporaryFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace qorvel::testing {
namespace {

// Runs the inspection on the next modal dialog as soon as it is shown, inside its own loop.
template <typename Dialog> void whenShown(std::function<void(Dialog&)> inspect) {
    // The timer has no parent and deletes itself once it has found the dialog.
    auto* timer = new QTimer;
    timer->setInterval(5);
    // Polls instead of acting once, because the service call blocks in the dialog's loop and the
    // dialog may not be shown yet on the first tick.
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // Ticks are skipped until a visible modal widget of the wanted type exists.
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        // Stopping before inspect means the inspection runs only once, even when it closes the
        // dialog within this tick.
        timer->stop();
        timer->deleteLater();
        inspect(*dialog);
    });
    timer->start();
}

// The file types the dialog offers, as its drop-down shows them.
QStringList shownFileTypes(const QFileDialog& dialog) {
    // With the details hidden, the drop-down lists only each filter's name, e.g. "JPEG" for "JPEG
    // (*.jpg *.jpeg)".
    EXPECT_TRUE(dialog.testOption(QFileDialog::HideNameFilterDetails));
    QStringList types;
    // If no box of that name is found, the returned list is empty.
    if (const auto* box = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < box->count(); ++i) {
            types.push_back(box->itemText(i));
        }
    }
    return types;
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
        // true in the request asks for ExistingFiles mode, and the filter reaches the dialog
        // unchanged.
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.nameFilters(), QStringList{"html (*.html *htm)"});
        EXPECT_EQ(shownFileTypes(dialog), QStringList{"html"});
        EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
        dialog.setDirectory(QString::fromStdString(folder.path()));
        // A missing file typed by name still comes back as the only result.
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
        // false in the request asks for ExistingFile, and the last name given is preselected in
        // full.
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.nameFilters(), QStringList{"QORVELのお気に入り (*.LST)"});
        EXPECT_EQ(shownFileTypes(dialog), QStringList{"QORVELのお気に入り"});
        EXPECT_EQ(dialog.selectedFiles(), QStringList{QString::fromStdString(last)});
        dialog.reject();
    });
    // Rejecting the dialog gives an empty list.
    EXPECT_TRUE(services.chooseFilesToOpen(nullptr, {"QORVELのお気に入り (*.LST)", "", false}, last)
                    .empty());
}

TEST_F(QtDialogsTest, TheSaveDialogOffersTheLastNameAndReplacesItWithoutAsking) {
    const std::string last = folder.write("favourites.LST", "old");
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        // The request's "LST" becomes the dialog's default suffix.
        EXPECT_EQ(dialog.defaultSuffix(), "LST");
        EXPECT_EQ(dialog.nameFilters(), QStringList{"QORVELのお気に入り (*.LST)"});
        EXPECT_EQ(shownFileTypes(dialog), QStringList{"QORVELのお気に入り"});
        EXPECT_EQ(dialog.selectedFiles(), QStringList{QString::fromStdString(last)});
        static_cast<QDialog&>(dialog).accept(); // no question comes before the answer
    });
    // The preselected path is returned unchanged, and no overwrite question stops the accept.
    EXPECT_EQ(
        services.chooseFileToSave(nullptr, {"QORVELのお気に入り (*.LST)", "LST", false}, last),
        last);
}

// A pattern named "JPEG" as the open dialog's filter.
TEST_F(QtDialogsTest, APatternsFilterReadsAsItsName) {
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(shownFileTypes(dialog), QStringList{"JPEG"});
        dialog.reject();
    });
    services.chooseFilesToOpen(nullptr, {"JPEG (*.jpg *.jpeg)", "", true}, "");
}

TEST_F(QtDialogsTest, TheMessageBoxShowsItsTextAsWritten) {
    // The markup and the entity must show literally, not as rich text.
    const QString text = QStringLiteral("ファイル /p/<b>新着</b>&lt;.htm は開けません.");
    whenShown<QMessageBox>([&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Qorvel");
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(shownText(*label), text);
        // Clicking the first and only button makes showMessage return its index, 0.
        box.buttons().constFirst()->click();
    });
    EXPECT_EQ(services.showMessage(nullptr,
                                   {QStringLiteral("Qorvel"), text, MessageIcon::Error, {"OK"}, 0}),
              0);
}

TEST_F(QtDialogsTest, ACancelledSaveDialogAnswersNothing) {
    whenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    // A rejected save dialog returns an empty string.
    EXPECT_EQ(services.chooseFileToSave(nullptr, {"html (*.html)", "html", false}, ""), "");
}

TEST_F(QtDialogsTest, TheSaveDialogAppendsItsDefaultSuffix) {
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder.path()));
        // A bare name without an extension gets the default suffix html appended.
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
        // The folder dialog lists directories only and starts in the user's home folder.
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(dialog.windowTitle(), prompt);
        EXPECT_EQ(dialog.directory(), QDir::home());
        // promptLabel carries the prompt inside the dialog as well as in its title.
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("promptLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), prompt);
        EXPECT_TRUE(label->isVisible());
        dialog.setDirectory(QString::fromStdString(folder.path()));
        dialog.selectFile(QString::fromStdString(folder.path()));
        static_cast<QDialog&>(dialog).accept(); // as the dialog's own button does
    });
    // The chosen folder comes back as its plain path.
    EXPECT_EQ(services.chooseFolder(nullptr, prompt), folder.path());
}

TEST_F(QtDialogsTest, TheFontDialogStartsWithTheGivenFont) {
    QFont initial(QStringLiteral("IPAPGothic"));
    initial.setPixelSize(12);
    whenShown<QFontDialog>([&](QFontDialog& dialog) {
        // Only the family is compared, and rejecting the dialog gives no font.
        EXPECT_EQ(dialog.currentFont().family(), initial.family());
        dialog.reject();
    });
    EXPECT_FALSE(services.chooseFont(nullptr, initial).has_value());
}

} // namespace
} // namespace qorvel::testing
