// The index-page writers of the menu "オリジナルリスト": "htmlに書き出し" (html1Click),
// "htmlに書き出し(Frame)" (htmlFrame1Click) and "htmlに書き出し(その他画像)" (html4Click).
#include "app/Unit1.h"

#include "grid/USGrid.h"
#include "pages/FramePages.h"
#include "pages/ImageGalleryPage.h"
#include "pages/ListPage.h"

namespace qorvel {

void TForm1::html1Click() {
    writeIndexPage([this](const std::string& pagePath) {
        writeListPage(Conventions::host(), USGrid->grid(), pagePath);
    });
}

void TForm1::htmlFrame1Click() {
    writeIndexPage([this](const std::string& pagePath) {
        writeFramePages(Conventions::host(), USGrid->grid(), pagePath);
    });
}

void TForm1::html4Click() {
    writeIndexPage([this](const std::string& pagePath) {
        writeImageGalleryPage(Conventions::host(), USGrid->grid(), pagePath);
    });
}

} // namespace qorvel
