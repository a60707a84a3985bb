/*
 * Tests the commands that add files to the list. Paths answered by the open dialog, queued in
 * services, are appended in the dialog's order, and a dialog given no answer adds nothing. Dragged
 * URLs are dropped onto the grid's cells or onto the window through Qt's enter, move and drop
 * events, sent one after another to the same widget. Each drop must be accepted as a copy whatever
 * keys are held, and a drag that offers no copy is refused.
 */
#include "collect/CollectFixture.h"

#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <filesystem>

namespace qorvel::testing {
namespace {

using FileCommandsTest = CollectFixture;

TEST_F(FileCommandsTest, ChosenFilesAreAppendedInTheDialogsOrder) {
    // A text set beforehand shows that the open command leaves panel 1 as it was.
    form->setStatusPanel(1, "before");
    // Names with a space, a hash and non-ASCII characters, and a .png outside the dialog's filter,
    // are all appended as given.
    services.openAnswers.push_back({"/p/c.png", "/p/a b.htm", "/q/表#1.html"});
    form->opfile->trigger();

    ASSERT_EQ(services.openSetups.size(), 1u);
    EXPECT_EQ(services.openSetups[0].filter, "html (*.html *htm)");
    EXPECT_TRUE(services.openSetups[0].multipleSelection);
    EXPECT_EQ(form->FileCount, 3);
    const StringGrid& grid = form->USGrid->grid();
    // Three entries, then the empty final row.
    EXPECT_EQ(paths(), (std::vector<std::string>{"/p/c.png", "/p/a b.htm", "/q/表#1.html", ""}));
    EXPECT_EQ(grid.cell(1, 1), "c.png");
    EXPECT_EQ(grid.cell(1, 2), "a b.htm");
    EXPECT_EQ(grid.cell(1, 3), "表#1.html");
    EXPECT_EQ(form->statusPanelText(1), "before");
}

TEST_F(FileCommandsTest, ACancelledDialogChangesNothing) {
    // No answer is queued, so the dialog comes back cancelled.
    form->opfileClick();
    EXPECT_EQ(form->FileCount, 0);
    // Two rows remain: the heading and the empty final row.
    EXPECT_EQ(form->USGrid->grid().rowCount(), 2);
}

TEST_F(FileCommandsTest, DroppedFilesAndFoldersAreAppendedAndCounted) {
    appendEntries(1);
    const std::string folderPath = folder.file("dropped");
    std::filesystem::create_directory(folderPath);
    const std::string file = folder.write("x.jpg", "");

    QMimeData data;
    // Four URLs: a local file, a web address, a folder and the same file again. The expected paths
    // show the web address skipped, the folder kept as one entry named after itself and the file
    // appended twice, so the count is 1 + 3 = 4.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file)),
                  QUrl(QStringLiteral("https://example.invalid/page.html")),
                  QUrl::fromLocalFile(QString::fromStdString(folderPath)),
                  QUrl::fromLocalFile(QString::fromStdString(file))});
    // Dropped onto the list: its cells are where the window system delivers the drag.
    QWidget* cells = form->USGrid->viewport();
    // Checked because the window system delivers drags only to a widget that accepts drops, which
    // sending the events directly would not show.
    ASSERT_TRUE(cells->acceptDrops());
    const QPoint where = cellCenter(1, 1);
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &move);
    ASSERT_TRUE(move.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &drop);

    EXPECT_EQ(paths(), (std::vector<std::string>{"/pages/e1.htm", file, folderPath, file, ""}));
    EXPECT_EQ(form->USGrid->grid().cell(1, 3), "dropped");
    EXPECT_EQ(form->FileCount, 4);
    EXPECT_EQ(form->statusPanelText(1), "File List Num=4 files");
}

// Shift asks for a move and Ctrl+Shift for a link, from a shell that offers all three; a source
// told that its files were moved may delete them, so the answer is a copy whatever the keys.
TEST_F(FileCommandsTest, ADropIsACopyWhateverKeysAreHeld) {
    const std::string file = folder.write("x.jpg", "");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const Qt::KeyboardModifiers held[] = {Qt::NoModifier, Qt::ShiftModifier,
                                          Qt::ControlModifier | Qt::ShiftModifier,
                                          Qt::ControlModifier, Qt::AltModifier};
    // Onto the list's cells and onto the window beside them (its status bar).
    QWidget* const targets[] = {form->USGrid->viewport(), form.get()};
    // Each of the ten target and key combinations drops the file once more, so the count rises by
    // one each time.
    int appended = 0;
    for (QWidget* target : targets) {
        for (const Qt::KeyboardModifiers keys : held) {
            SCOPED_TRACE(std::string(target->metaObject()->className()) + " keys " +
                         std::to_string(keys.toInt()));
            // For the window itself the drop point is the centre of its status bar, away from the
            // grid.
            const QPoint where =
                target == form.get() ? form->StatusBar1->geometry().center() : cellCenter(1, 1);
            QDragEnterEvent enter(where, offered, &data, Qt::LeftButton, keys);
            QCoreApplication::sendEvent(target, &enter);
            EXPECT_TRUE(enter.isAccepted());
            EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
            QDragMoveEvent move(where, offered, &data, Qt::LeftButton, keys);
            QCoreApplication::sendEvent(target, &move);
            EXPECT_TRUE(move.isAccepted());
            EXPECT_EQ(move.dropAction(), Qt::CopyAction);
            QDropEvent drop(where, offered, &data, Qt::LeftButton, keys);
            QCoreApplication::sendEvent(target, &drop);
            EXPECT_TRUE(drop.isAccepted());
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
            EXPECT_EQ(form->FileCount, ++appended);
        }
    }
}

TEST_F(FileCommandsTest, ADragThatOffersNoCopyIsRefused) {
    const std::string file = folder.write("x.jpg", "");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    QWidget* cells = form->USGrid->viewport();
    const QPoint where = cellCenter(1, 1);
    // One offer with Move alone and one with Link and Move; neither includes Copy.
    for (const Qt::DropActions offered :
         {Qt::DropActions(Qt::MoveAction), Qt::DropActions(Qt::LinkAction | Qt::MoveAction)}) {
        QDragEnterEvent enter(where, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cells, &enter);
        EXPECT_FALSE(enter.isAccepted());
        QDropEvent drop(where, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cells, &drop);
        EXPECT_FALSE(drop.isAccepted());
    }
    // Neither drag appended anything, even though the drop event was sent after the refused enter.
    EXPECT_EQ(form->FileCount, 0);
}

} // namespace
} // namespace qorvel::testing
