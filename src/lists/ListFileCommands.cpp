// The menu "ファイル": "リスト保存" and "リスト読み込み" keep the list in the working list file
// "qorvel.ini" of the application folder. The menu "オリジナルリスト": "リスト保存" and
// "リスト読み込み" save and append favourite lists chosen in the dialogs FV_Save and FV_Open.
#include "app/Unit1.h"

#include "app/SystemText.h"
#include "base/TextLineFile.h"
#include "grid/USGrid.h"
#include "lists/ListFile.h"

namespace qorvel {
namespace {

const std::string workingListName = "qorvel.ini";

} // namespace

void TForm1::N4Click() {
    SaveWorkingList();
}

void TForm1::SaveWorkingList() {
    saveListFile(USGrid->grid(), applicationFile(workingListName));
}

void TForm1::N3Click() {
    const std::string path = applicationFile(workingListName);
    const std::string bytes = readFileBytes(path);
    setStatusPanel(0, systemText("Read File=") + path);
    appendListFileBytes(USGrid->grid(), FileCount, bytes);
    showFileCount();
}

void TForm1::N9Click() {
    const std::string path = services_.chooseFileToSave(this, FV_Save, favouriteSaveName_);
    if (path.empty()) {
        return;
    }
    favouriteSaveName_ = path;
    saveListFile(USGrid->grid(), path);
}

void TForm1::N10Click() {
    const std::vector<std::string> chosen =
        services_.chooseFilesToOpen(this, FV_Open, favouriteOpenName_);
    if (!chosen.empty()) {
        const std::string& path = chosen.front();
        favouriteOpenName_ = path;
        // Set before reading, so that it names the file also after a failed read.
        setStatusPanel(0, systemText("Read File=") + path);
        appendListFileBytes(USGrid->grid(), FileCount, readFileBytes(path));
    }
    showFileCount();
}

} // namespace qorvel
