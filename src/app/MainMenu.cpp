// The main menu and the file list's context menu: every command's caption, tag, check mark and
// shortcut, and the handler it runs; the side tabs' buttons and their handlers.
#include "app/Unit1.h"

#include "app/MenuTags.h"
#include "grid/USGrid.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>

namespace qorvel {

// Adds the caption to the menu and returns the new action. Each trigger calls the member handler
// on this form, wrapped in runGuarded.
QAction* TForm1::addCommand(QMenu* menu, const QString& caption, void (TForm1::*handler)()) {
    QAction* action = menu->addAction(caption);
    connect(action, &QAction::triggered, this,
            [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
    return action;
}

// Wires a button's click to a member handler through runGuarded, in the same way addCommand wires
// a menu command.
void TForm1::connectButton(QPushButton* button, void (TForm1::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
}

// Makes a checkable command that carries the tag in its data and starts checked or unchecked as
// the design sets. N15Click reads the tag to decide whether the grid's editing follows the mark.
QAction* TForm1::addOption(QMenu* menu, const QString& caption, int tag, bool designState) {
    QAction* action = menu->addAction(caption);
    action->setData(tag);
    action->setCheckable(true);
    action->setChecked(designState);
    // N15Click toggles the mark itself, so the action must not toggle it first.
    connect(action, &QAction::triggered, this, [this, action] {
        // Qt has already flipped the mark when triggered fires, so this flips it back. Example:
        // the mark is on and the user clicks; Qt turns it off, this line turns it on again, and
        // N15Click then sees it on and turns it off.
        action->setChecked(!action->isChecked());
        runGuarded([this, action] { N15Click(action); });
    });
    return action;
}

// Adds a size preset to the Window menu, so Window1 must already exist. The tag is kept in the
// action's data, and defaut1Click reads it back.
QAction* TForm1::addSizePreset(const QString& caption, int tag) {
    QAction* action = Window1->addAction(caption);
    action->setData(tag);
    connect(action, &QAction::triggered, this,
            [this, action] { runGuarded([this, action] { defaut1Click(action); }); });
    return action;
}

// The menus are made first, because every add helper below appends to one of them.
void TForm1::createActions() {
    N1 = new QMenu(QStringLiteral("ファイル"), this);
    N8 = new QMenu(QStringLiteral("オリジナルリスト"), this);
    N14 = new QMenu(QStringLiteral("設定"), this);
    kaa = new QMenu(QStringLiteral("拡張子パターン"), this);
    Window1 = new QMenu(QStringLiteral("Window"), this);
    PopupMenu1 = new QMenu(this);

    N2 = addCommand(N1, QStringLiteral("フォルダ選択"), &TForm1::N2Click);
    opfile = addCommand(N1, QStringLiteral("ファイル選択"), &TForm1::opfileClick);
    N3 = addCommand(N1, QStringLiteral("リスト読み込み"), &TForm1::N3Click);
    N4 = addCommand(N1, QStringLiteral("リスト保存"), &TForm1::N4Click);

    N9 = addCommand(N8, QStringLiteral("リスト保存"), &TForm1::N9Click);
    N10 = addCommand(N8, QStringLiteral("リスト読み込み"), &TForm1::N10Click);
    html1 = addCommand(N8, QStringLiteral("htmlに書き出し"), &TForm1::html1Click);
    htmlFrame1 = addCommand(N8, QStringLiteral("htmlに書き出し(Frame)"), &TForm1::htmlFrame1Click);
    html3 = addCommand(N8, QStringLiteral("htmlに書き出し(画像Jpeg)"), &TForm1::html3Click);
    html4 = addCommand(N8, QStringLiteral("htmlに書き出し(その他画像)"), &TForm1::html4Click);

    // Tag 0 marks an option that changes nothing in the grid; only cellEditTag makes N15Click
    // change the grid's editing.
    N15 = addOption(N14, QStringLiteral("行削除時に確認を求めない"), 0, true);
    html2 = addOption(N14, QStringLiteral("html書込み後ブラウザ起動"), 0, true);
    N19 = addOption(N14, QStringLiteral("セル編集を可能にする"), cellEditTag, true);
    N19->setShortcut(QKeySequence(Qt::Key_F2));
    GET1 = addOption(N14, QStringLiteral("タイトルGETは選択行以下"), 0, true);
    ConvertTitles1 = addOption(N14, QStringLiteral("タイトルの文字コードを変換する"), 0, false);

    GalleryOptionsMenu = N14->addMenu(QStringLiteral("画像ギャラリー"));
    ExifOrientationItem =
        addOption(GalleryOptionsMenu, QStringLiteral("EXIFの向きに合わせる"), 0, false);
    SkipUnreadableItem =
        addOption(GalleryOptionsMenu, QStringLiteral("読めない画像を飛ばす"), 0, false);
    KeepThumbnailsItem =
        addOption(GalleryOptionsMenu, QStringLiteral("サムネイルを作り直さない"), 0, false);

    // Exclusive, so at most one action in the group is checked at a time. Nothing is added to it
    // here.
    patternGroup = new QActionGroup(this);
    patternGroup->setExclusive(true);

    defaut1 = addSizePreset(QStringLiteral("defaut size"), defaultSizeTag);
    // These two tags are passed straight to ApplySizePreset; only defaultSizeTag and nextSizeTag
    // are named.
    LIST1 = addSizePreset(QStringLiteral("LIST size"), 501);
    Preview1 = addSizePreset(QStringLiteral("Preview size"), 502);
    Nextsize1 = addSizePreset(QStringLiteral("Next size"), nextSizeTag);
    Nextsize1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));

    // Help is a bare action, placed directly on the menu bar by createMenus.
    N5 = new QAction(QStringLiteral("ヘルプ"), this);
    connect(N5, &QAction::triggered, this, [this] { runGuarded([this] { N5Click(); }); });
}

// Needs createActions to have run first, since it only places the menus and actions that already
// exist.
void TForm1::createMenus() {
    QMenuBar* bar = menuBar();
    bar->addMenu(N1);
    bar->addMenu(N8);
    bar->addMenu(N14);
    bar->addMenu(kaa);
    bar->addMenu(Window1);
    bar->addAction(N5);
    // The shortcuts work while the menus are closed.
    addActions({N19, Nextsize1});
}

// The grid, the buttons and SourceEncodingBox must already exist. The "htmlタイトルGET" item runs
// htmlGET1Click.
void TForm1::createContextMenu() {
    N6 = addCommand(PopupMenu1, QStringLiteral("選択行の削除"), &TForm1::N6Click);
    sortlist1 = addCommand(PopupMenu1, QStringLiteral("ファイル名sort"), &TForm1::sortlist1Click);
    sortlist2 = addCommand(PopupMenu1, QStringLiteral("HPタイトルsort"), &TForm1::sortlist2Click);
    htmlGET2 = addCommand(PopupMenu1, QStringLiteral("htmlタイトルGET"), &TForm1::htmlGET1Click);
    N7 = addCommand(PopupMenu1, QStringLiteral("関連付けで開く"), &TForm1::N7Click);
    N11 = addCommand(PopupMenu1, QStringLiteral("リストクリア"), &TForm1::N11Click);
    N12 = addCommand(PopupMenu1, QStringLiteral("画像変換へ"), &TForm1::N12Click);
    html5 = addCommand(PopupMenu1, QStringLiteral("htmlソースへ"), &TForm1::html5Click);
    USGrid->setContextMenu(PopupMenu1);
    // The buttons of the resize tab and the source tab.
    connectButton(Button1, &TForm1::Button1Click);
    connectButton(Button2, &TForm1::Button2Click);
    connectButton(BitBtn1, &TForm1::BitBtn1Click);
    connectButton(BitBtn2, &TForm1::BitBtn2Click);
    // Only a choice of the user's re-reads the text; loading a file sets the box quietly.
    connect(SourceEncodingBox, &QComboBox::activated, this,
            [this](int index) { runGuarded([this, index] { SourceEncodingBoxChange(index); }); });
}

} // namespace qorvel
