// The title pass "htmlタイトルGET" of the file list's context menu.
#include "app/Unit1.h"

#include "grid/USGrid.h"
#include "lists/PageTitle.h"

#include <QAction>

namespace qorvel {

void TForm1::htmlGET1Click() {
    // "タイトルGETは選択行以下" starts the pass at the current row; the headings row means row 1.
    int startRow = 1;
    if (GET1->isChecked() && CurrentRow != 0) {
        startRow = CurrentRow;
    }
    // "タイトルの文字コードを変換する" stores titles in the host's code page, decoded as read.
    readTitles(USGrid->grid(), startRow, ConvertTitles1->isChecked());
}

} // namespace qorvel
