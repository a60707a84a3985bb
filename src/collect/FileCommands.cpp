// "ファイル選択" and files dropped on the window: every chosen or dropped item is appended.
#include "app/Unit1.h"

#include "base/PathRules.h"
#include "grid/FileList.h"
#include "grid/USGrid.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace qorvel {
namespace {

// The local files of a drop, in the drop's order; other URLs are ignored.
std::vector<std::string> droppedLocalPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    return paths;
}

// A drop only adds names to the list, so it is always a copy, whatever keys the user holds: a
// source told that its files were moved may delete them. A source that offers no copy is refused.
bool takeAsCopy(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction) ||
        droppedLocalPaths(event->mimeData()).empty()) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace

void TForm1::opfileClick() {
    appendPaths(services_.chooseFilesToOpen(this, OpenDialog, std::string()));
}

void TForm1::WMDropFiles(const std::vector<std::string>& paths) {
    appendPaths(paths);
    showFileCount();
}

void TForm1::appendPaths(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        AppendEntry(USGrid->grid(), FileCount, path, fileNameOf(Conventions::host(), path));
    }
}

void TForm1::acceptDropsOnTheList() {
    // The list's cells lie over the window: a drop there is the window's drop.
    USGrid->viewport()->setAcceptDrops(true);
    USGrid->viewport()->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == USGrid->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            // A drag enter event is a drag move event; a drag move is no drag enter.
            acceptDragOfLocalFiles(static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::Drop:
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    acceptDragOfLocalFiles(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    // Each move carries the action the held keys propose; it is answered again.
    acceptDragOfLocalFiles(event);
}

void TForm1::acceptDragOfLocalFiles(QDragMoveEvent* event) {
    takeAsCopy(event);
}

void TForm1::dropEvent(QDropEvent* event) {
    if (!takeAsCopy(event)) {
        return;
    }
    const std::vector<std::string> paths = droppedLocalPaths(event->mimeData());
    runGuarded([this, &paths] { WMDropFiles(paths); });
}

} // namespace qorvel
