#include "app/FileDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <tuple>
#include <vector>

namespace qorvel {
namespace {

// Puts the widget in a row of its own above everything the dialog's grid layout holds.
void addRowOnTop(QFileDialog& dialog, QWidget* widget) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr) {
        return;
    }
    std::vector<std::tuple<QLayoutItem*, int, int, int, int>> items;
    for (int i = grid->count() - 1; i >= 0; --i) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        items.emplace_back(grid->takeAt(i), row, column, rowSpan, columnSpan);
    }
    for (const auto& [item, row, column, rowSpan, columnSpan] : items) {
        grid->addItem(item, row + 1, column, rowSpan, columnSpan);
    }
    grid->addWidget(widget, 0, 0, 1, grid->columnCount());
}

} // namespace

OpenFilesDialog::OpenFilesDialog(QWidget* owner) : QFileDialog(owner) {
    // Qt's own dialog, so that accept() below is the one that runs.
    setOption(QFileDialog::DontUseNativeDialog);
    // A file type reads as its description ("html"), without its patterns.
    setOption(QFileDialog::HideNameFilterDetails);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFiles);
}

void OpenFilesDialog::accept() {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) {
        return;
    }
    for (const QString& file : files) {
        if (QFileInfo(file).isDir()) {
            QFileDialog::accept(); // a typed folder is opened in the dialog
            return;
        }
    }
    QDialog::accept();
}

FolderDialog::FolderDialog(QWidget* owner, const QString& prompt) : QFileDialog(owner) {
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ShowDirsOnly);
    setFileMode(QFileDialog::Directory);
    setWindowTitle(prompt);
    setDirectory(QDir::home());
    auto* label = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("promptLabel"));
    addRowOnTop(*this, label);
}

} // namespace qorvel
