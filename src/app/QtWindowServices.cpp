/*
 * Carries out the window services with Qt's dialogs, message boxes, desktop services and a
 * WebEngine view. A path crosses as a std::string in the file system's byte encoding: it is
 * decoded with QFile::decodeName on the way in, and encoded with native separators on the way out.
 * A dialog the user cancels yields an empty string, an empty list or nullopt.
 */
#include "app/QtWindowServices.h"

#include "app/FileDialogs.h"
#include "app/SystemText.h"
#include "base/Conventions.h"
#include "browser/BrowserTarget.h"
#include "browser/WebEngineBrowserView.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace qorvel {
namespace {

// Turns the name into the bytes that the file system's local encoding gives it.
std::string pathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Error maps to Qt's Critical icon. The final return covers a value outside the enumerators.
QMessageBox::Icon messageBoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

std::string QtWindowServices::chooseFolder(QWidget* owner, const QString& prompt) {
    FolderDialog dialog(owner, prompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return pathBytes(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

// Single selection narrows the dialog to one existing file; the last name is preselected.
std::vector<std::string> QtWindowServices::chooseFilesToOpen(QWidget* owner,
                                                             const FileDialogSetup& setup,
                                                             const std::string& lastName) {
    OpenFilesDialog dialog(owner);
    if (!setup.multipleSelection) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!setup.filter.isEmpty()) {
        dialog.setNameFilter(setup.filter);
    }
    if (!lastName.empty()) {
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(lastName)));
    }
    std::vector<std::string> files;
    if (dialog.exec() != QDialog::Accepted) {
        return files;
    }
    for (const QString& file : dialog.selectedFiles()) {
        files.push_back(pathBytes(QDir::toNativeSeparators(file)));
    }
    return files;
}

// Qt adds the default suffix to a typed name that lacks one.
std::string QtWindowServices::chooseFileToSave(QWidget* owner, const FileDialogSetup& setup,
                                               const std::string& lastName) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the program's saves replace silently
    dialog.setOption(QFileDialog::HideNameFilterDetails); // a file type reads as its description
    if (!setup.filter.isEmpty()) {
        dialog.setNameFilter(setup.filter);
    }
    dialog.setDefaultSuffix(setup.defaultSuffix);
    if (!lastName.empty()) {
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(lastName)));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return pathBytes(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

// Returns the index of the clicked button in setup.buttons; the first button is the default.
// escapeButton must index that list when it is not empty, because at() throws otherwise. When no
// listed button was clicked, escapeButton is returned.
int QtWindowServices::showMessage(QWidget* owner, const MessageSetup& setup) {
    QMessageBox box(messageBoxIcon(setup.icon), setup.caption, setup.text, QMessageBox::NoButton,
                    owner);
    box.setTextFormat(Qt::PlainText); // a path or title is shown as written, never as markup
    std::vector<QPushButton*> buttons;
    for (const QString& caption : setup.buttons) {
        // Every button gets the same role; the one clicked is found afterwards by comparing
        // pointers.
        buttons.push_back(box.addButton(caption, QMessageBox::ActionRole));
    }
    if (!buttons.empty()) {
        box.setDefaultButton(buttons.front());
        box.setEscapeButton(buttons.at(static_cast<std::size_t>(setup.escapeButton)));
    }
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i]) {
            return static_cast<int>(i);
        }
    }
    return setup.escapeButton;
}

std::optional<QFont> QtWindowServices::chooseFont(QWidget* owner, const QFont& initial) {
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, initial, owner);
    return accepted ? std::optional<QFont>(font) : std::nullopt;
}

// A non-empty local path is opened as a file URL, and an empty one opens nothing. When
// localPathOfTarget finds no local path, the text is converted from system bytes and opened as a
// URL.
void QtWindowServices::openWithShell(const std::string& url) {
    const std::optional<std::string> path = localPathOfTarget(Conventions::host(), url);
    if (path && !path->empty()) {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(*path))));
    } else if (!path) {
        QDesktopServices::openUrl(QUrl(fromSystemBytes(url)));
    }
}

std::unique_ptr<BrowserView> QtWindowServices::createBrowserView(QWidget* parent) {
    return createWebEngineBrowserView(parent);
}

} // namespace qorvel
