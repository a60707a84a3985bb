// The real save dialog as the index-page writers set it up (SDg), answered from a timer.
#include "app/QtWindowServices.h"
#include "support/TemporaryFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qorvel::testing {
namespace {

// Matches the setup the page writers give the save dialog: an html filter, an html default suffix
// and a single selection.
const FileDialogSetup pageDialog{QStringLiteral("html (*.html)"), QStringLiteral("html"), false};

// Runs the answer on the dialog once it is shown; the dialog is accepted afterwards.
std::string chooseWith(const std::string& lastName,
                       const std::function<void(QFileDialog&)>& answer) {
    // chooseFileToSave blocks inside the modal dialog's event loop, so a timer polling every 20 ms
    // is how the test reaches the dialog.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // On the first ticks the dialog may not exist or be visible yet; polling continues until
        // it is.
        if (dialog != nullptr && dialog->isVisible()) {
            // The timer stops before answering so that no later tick acts on the dialog again.
            timer->stop();
            answer(*dialog);
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    timer->start(20);
    QtWindowServices services;
    const std::string chosen = services.chooseFileToSave(nullptr, pageDialog, lastName);
    // The timer is deleted only after chooseFileToSave returns, so its lambda's reference to
    // answer is never used after chooseWith ends.
    delete timer;
    return chosen;
}

TEST(SaveDialogTest, OffersTheLastPathAndReplacesAFileWithoutAsking) {
    TemporaryFolder folder;
    const std::string last = folder.write("list.html", "old");
    QString offered;
    const std::string chosen = chooseWith(last, [&offered](QFileDialog& dialog) {
        offered = dialog.selectedFiles().value(0);
        EXPECT_EQ(dialog.nameFilters(), QStringList{"html (*.html)"});
        // With overwrite confirmation off, choosing an existing file returns at once, with no
        // second box for the timer to answer.
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    });
    EXPECT_EQ(offered.toStdString(), last);
    EXPECT_EQ(chosen, last);
}

TEST(SaveDialogTest, ANameTypedWithoutAnExtensionGetsHtml) {
    TemporaryFolder folder;
    const std::string chosen =
        chooseWith(folder.file("index.html"), [&folder](QFileDialog& dialog) {
            // The name is typed without an extension; the test expects the html default suffix to
            // be appended.
            dialog.selectFile(QString::fromStdString(folder.file("pages")));
        });
    EXPECT_EQ(chosen, folder.file("pages.html"));
}

} // namespace
} // namespace qorvel::testing
