// The steps every index-page writer shares: the save dialog SDg and ShowWrittenPage.
#include "app/Unit1.h"

#include "base/PathRules.h"

#include <QAction>

namespace qorvel {

void TForm1::writeIndexPage(const std::function<void(const std::string& pagePath)>& writePages) {
    const std::string pagePath = services_.chooseFileToSave(this, SDg, SDgFileName);
    if (pagePath.empty()) {
        return;
    }
    SDgFileName = pagePath;
    writePages(pagePath);
    ShowWrittenPage(pagePath);
}

void TForm1::ShowWrittenPage(const std::string& pagePath) {
    const std::string url = fileUrl(Conventions::host(), pagePath);
    CppWebBrowser1->navigate(url);
    if (html2->isChecked()) {
        services_.openWithShell(url);
    }
}

} // namespace qorvel
