#pragma once

#include <QFileDialog>

namespace qorvel {

// "ファイル選択": several existing files may be chosen, and a typed name of a file that does not
// exist is taken as it stands (Qt's own dialog refuses it in this mode).
class OpenFilesDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit OpenFilesDialog(QWidget* owner);

    void accept() override;
};

// "フォルダ選択": folders only, starting in the user's home folder, with the prompt shown above the
// folder tree as well as in the title.
class FolderDialog : public QFileDialog {
    Q_OBJECT

public:
    FolderDialog(QWidget* owner, const QString& prompt);
};

} // namespace qorvel
