// The options of "設定" and its submenu "画像ギャラリー", the settings file and the "Window" size
// presets.
#include "app/SettingsFile.h"
#include "app/Unit1.h"

#include "app/MenuTags.h"
#include "grid/USGrid.h"

#include <QAction>
#include <QSplitter>

namespace qorvel {
namespace {

// The splitter handle's width in pixels, which setListBrowserWidth adds into its fit test and its
// sizes.
constexpr int splitterHandle = 9;

} // namespace

// Sets the opposite of the current mark. Clicks reach this method with the mark already restored
// by addOption. For the cell-edit option, the grid's editing follows the new state.
void TForm1::N15Click(QAction* item) {
    const bool turnOn = !item->isChecked();
    item->setChecked(turnOn);
    if (item->data().toInt() == cellEditTag) {
        USGrid->setEditingOptions(turnOn);
    }
}

// The three marks, in the order GalleryOptions takes them.
GalleryOptions TForm1::galleryOptions() const {
    return {ExifOrientationItem->isChecked(), SkipUnreadableItem->isChecked(),
            KeepThumbnailsItem->isChecked()};
}

// The marks as they stand act as the defaults, and applySettingsFile returns them for anything the
// file does not supply.
void TForm1::LoadSettings() {
    const OptionStates design{N15->isChecked(),  html2->isChecked(),          N19->isChecked(),
                              GET1->isChecked(), ConvertTitles1->isChecked(), galleryOptions()};
    const OptionStates loaded = applySettingsFile(applicationFile("qorvel.i2"), design);
    N15->setChecked(loaded.noDeleteConfirm);
    html2->setChecked(loaded.openAfterWrite);
    N19->setChecked(loaded.cellEdit);
    GET1->setChecked(loaded.titleFromSelected);
    ConvertTitles1->setChecked(loaded.convertTitles);
    ExifOrientationItem->setChecked(loaded.gallery.followExifOrientation);
    SkipUnreadableItem->setChecked(loaded.gallery.skipUnreadablePictures);
    KeepThumbnailsItem->setChecked(loaded.gallery.keepCurrentThumbnails);
    // The grid's behaviour follows the check mark as loaded.
    USGrid->setEditingOptions(loaded.cellEdit);
}

// Writes the marks in the same order as LoadSettings reads them back.
void TForm1::SaveSettings() {
    writeSettingsFile(applicationFile("qorvel.i2"),
                      {N15->isChecked(), html2->isChecked(), N19->isChecked(), GET1->isChecked(),
                       ConvertTitles1->isChecked(), galleryOptions()});
}

// "Next size" moves SizePreset one step and applies the result. Any other preset is applied
// without touching SizePreset, so the next "Next size" continues from where the cycle stood.
void TForm1::defaut1Click(QAction* item) {
    const int tag = item->data().toInt();
    if (tag != nextSizeTag) {
        ApplySizePreset(tag);
        return;
    }
    SizePreset = nextSizePreset(SizePreset);
    ApplySizePreset(SizePreset);
}

// sizePresetWidths derives the widths from the tag and the window's frame width. Each width it
// returns is applied, and an absent one is left as it is. A negative view width is raised to 0.
void TForm1::ApplySizePreset(std::int32_t tag) {
    const SizePresetWidths widths = sizePresetWidths(tag, frameGeometry().width());
    if (widths.browserWidth) {
        setListBrowserWidth(std::max(0, *widths.browserWidth));
    }
    if (widths.pathColumnWidth) {
        USGrid->setColumnWidth(0, *widths.pathColumnWidth);
    }
    if (widths.titleColumnWidth) {
        USGrid->setColumnWidth(2, *widths.titleColumnWidth);
    }
}

// Example with a page width of 1000 and a grid minimum of 300: for a width of 600, 600+9+300=909
// fits, and the sizes become 600 and 391; for 800, 1109 does not fit, so the grid is hidden.
void TForm1::setListBrowserWidth(int width) {
    const int pageWidth = TabSheet1->width();
    const bool gridFits = width + splitterHandle + USGrid->minimumSizeHint().width() <= pageWidth;
    if (gridFits) {
        Splitter2->setMaximumWidth(QWIDGETSIZE_MAX);
        USGrid->show();
        Splitter2->setSizes({width, pageWidth - splitterHandle - width});
        return;
    }
    // The view takes the width it is given; the grid, and the handle with it, go out of sight
    // until a preset that leaves room for them.
    USGrid->hide();
    Splitter2->setMaximumWidth(width);
}

} // namespace qorvel
