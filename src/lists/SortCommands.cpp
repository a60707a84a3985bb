// The list's context commands "ファイル名sort" and "HPタイトルsort", collated for the user's
// locale.
#include "app/Unit1.h"

#include "base/CodePage.h"
#include "grid/USGrid.h"
#include "lists/ListSort.h"

namespace qorvel {

void TForm1::sortlist1Click() {
    Collation collation(CodePage::host(), userCollationLocale());
    sortByFileName(USGrid->grid(), collation);
}

void TForm1::sortlist2Click() {
    Collation collation(CodePage::host(), userCollationLocale());
    sortByTitle(USGrid->grid(), collation);
}

} // namespace qorvel
