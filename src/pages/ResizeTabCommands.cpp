// The resize tab "画像サイズ変換(Jpeg限定)": the context-menu command "画像変換へ" and the buttons
// "convert" and "save".
#include "app/Unit1.h"

#include "app/LabeledEdit.h"
#include "app/SystemText.h"
#include "base/IntegerConversion.h"
#include "base/PathRules.h"
#include "base/TextLineFile.h"
#include "grid/USGrid.h"
#include "pages/EditBytes.h"
#include "pages/JpegScaling.h"

#include <QLineEdit>

namespace qorvel {

std::string TForm1::scratchPicture() const {
    return applicationFile("tmp.jpg");
}

void TForm1::N12Click() {
    const std::string path = USGrid->grid().cell(0, CurrentRow);
    showBytes(*LabeledEdit1, path);
    CppWebBrowser2->navigate(fileUrl(Conventions::host(), path));
}

void TForm1::Button1Click() {
    // The source is opened and its header read first, so a bad source is reported even when
    // the height text is bad too.
    JpegPicture source(bytesOf(*LabeledEdit1), ExifOrientationItem->isChecked());
    const std::int32_t height = strToInt(toSystemBytes(LabeledEdit2->edit()->text()));
    writeFileBytes(scratchPicture(), source.scaledToHeight(height));
    CppWebBrowser3->navigate(scratchPicture());
}

void TForm1::Button2Click() {
    const std::string target = services_.chooseFileToSave(this, F_gazo, F_gazoFileName);
    if (target.empty()) {
        return;
    }
    F_gazoFileName = target;
    writeFileBytes(target, readFileBytes(scratchPicture()));
}

} // namespace qorvel
