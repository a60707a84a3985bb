/*
 * Builds the main window through FormFixture and checks what the user first sees. This covers the
 * list grid, the status panels, the preview views, the tabs, every menu and its items, the file
 * dialogs' filters and suffixes, the fonts, the plain-text labels and the layout of the resize
 * tab. Menu items are compared field by field through MenuItem, so a failure names both the item
 * and the field that differs.
 */
#include "app/LabeledEdit.h"
#include "app/StatusPanel.h"
#include "grid/USGrid.h"
#include "support/FormFixture.h"
#include "support/ShownText.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

namespace qorvel::testing {
namespace {

using MainWindowTest = FormFixture;

// One menu item as the user sees it: caption, tag, checkable/checked, shortcut, enabled.
struct MenuItem {
    QString caption;
    // The action's data read as an int; an action that carries no data gives 0.
    int tag;
    bool checkable;
    bool checked;
    // The shortcut as QKeySequence::toString writes it, such as "Ctrl+W"; empty when there is
    // none.
    QString shortcut;
    bool enabled;
};

std::vector<MenuItem> itemsOf(const QList<QAction*>& actions) {
    std::vector<MenuItem> items;
    for (const QAction* action : actions) {
        items.push_back({action->text(), action->data().toInt(), action->isCheckable(),
                         action->isChecked(), action->shortcut().toString(), action->isEnabled()});
    }
    return items;
}

void expectItems(const std::vector<MenuItem>& actual, const std::vector<MenuItem>& expected) {
    // The sizes are asserted first, so the loop never indexes past the end of actual. SCOPED_TRACE
    // adds the expected caption to each failure.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].caption.toStdString());
        EXPECT_EQ(actual[i].caption, expected[i].caption);
        EXPECT_EQ(actual[i].tag, expected[i].tag);
        EXPECT_EQ(actual[i].checkable, expected[i].checkable);
        EXPECT_EQ(actual[i].checked, expected[i].checked);
        EXPECT_EQ(actual[i].shortcut, expected[i].shortcut);
        EXPECT_EQ(actual[i].enabled, expected[i].enabled);
    }
}

TEST_F(MainWindowTest, StartsWithTheEmptyListTheHelpPageAndTheStartTexts) {
    EXPECT_EQ(form->windowTitle(), "Qorvel_Maker");
    EXPECT_EQ(form->FileCount, 0);
    EXPECT_EQ(form->CurrentRow, 0);
    EXPECT_EQ(form->CurrentExtensions.first, ".htm");
    EXPECT_EQ(form->CurrentExtensions.second, ".html");
    EXPECT_EQ(form->SizePreset, 500);

    const StringGrid& grid = form->USGrid->grid();
    // The grid holds the header row plus one empty row; cells are read as column first, then row.
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(0, 0), "フルパス");
    EXPECT_EQ(grid.cell(1, 0), "ファイル名");
    EXPECT_EQ(grid.cell(2, 0), "HPタイトル");
    EXPECT_EQ(grid.cell(0, 1), "");
    // Column 0 is zero wide, so the full path is kept in the grid but not shown.
    EXPECT_EQ(form->USGrid->columnWidth(0), 0);
    EXPECT_EQ(form->USGrid->columnWidth(1), 114);
    EXPECT_EQ(form->USGrid->columnWidth(2), 200);

    EXPECT_EQ(form->statusPanelText(0), "Read File=");
    EXPECT_EQ(form->statusPanelText(1), "File List Num");
    EXPECT_EQ(form->statusPanelText(2), "Preview File=ヘルプファイル");

    ASSERT_EQ(services.views.size(), 3u);
    // The first view shows readme.html from the fixture's folder; the other two start with no
    // page.
    EXPECT_EQ(listView().urls, std::vector<std::string>{"file://" + folder.file("readme.html")});
    EXPECT_TRUE(services.views[1]->urls.empty());
    EXPECT_TRUE(services.views[2]->urls.empty());

    ASSERT_EQ(form->PageControl1->count(), 3);
    EXPECT_EQ(form->PageControl1->tabText(0), "リスト作成");
    EXPECT_EQ(form->PageControl1->tabText(1), "画像サイズ変換(Jpeg限定)");
    EXPECT_EQ(form->PageControl1->tabText(2), "htmlソース");
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
}

TEST_F(MainWindowTest, MenuTreeHoldsEveryCommand) {
    std::vector<QString> bar;
    for (const QAction* action : form->menuBar()->actions()) {
        bar.push_back(action->text());
    }
    EXPECT_EQ(bar, (std::vector<QString>{"ファイル", "オリジナルリスト", "設定", "拡張子パターン",
                                         "Window", "ヘルプ"}));
    // N5 stands in the menu bar as an enabled command with no submenu.
    EXPECT_TRUE(form->N5->isEnabled());
    EXPECT_EQ(form->N5->menu(), nullptr);

    expectItems(itemsOf(form->N1->actions()), {{"フォルダ選択", 0, false, false, "", true},
                                               {"ファイル選択", 0, false, false, "", true},
                                               {"リスト読み込み", 0, false, false, "", true},
                                               {"リスト保存", 0, false, false, "", true}});
    expectItems(itemsOf(form->N8->actions()),
                {{"リスト保存", 0, false, false, "", true},
                 {"リスト読み込み", 0, false, false, "", true},
                 {"htmlに書き出し", 0, false, false, "", true},
                 {"htmlに書き出し(Frame)", 0, false, false, "", true},
                 {"htmlに書き出し(画像Jpeg)", 0, false, false, "", true},
                 {"htmlに書き出し(その他画像)", 0, false, false, "", true}});
    // Only the cell-edit item carries a tag and a shortcut: tag 1001 and F2.
    expectItems(itemsOf(form->N14->actions()),
                {{"行削除時に確認を求めない", 0, true, true, "", true},
                 {"html書込み後ブラウザ起動", 0, true, true, "", true},
                 {"セル編集を可能にする", 1001, true, true, "F2", true},
                 {"タイトルGETは選択行以下", 0, true, true, "", true},
                 {"タイトルの文字コードを変換する", 0, true, false, "", true},
                 {"画像ギャラリー", 0, false, false, "", true}});
    expectItems(itemsOf(form->GalleryOptionsMenu->actions()),
                {{"EXIFの向きに合わせる", 0, true, false, "", true},
                 {"読めない画像を飛ばす", 0, true, false, "", true},
                 {"サムネイルを作り直さない", 0, true, false, "", true}});
    // The two extension patterns carry tags 100 and 101 and are checkable, with neither checked at
    // the start.
    expectItems(itemsOf(form->kaa->actions()),
                {{"html", 100, true, false, "", true}, {"jpeg", 101, true, false, "", true}});
    // Tags 500 to 503 pick the window sizes, and SizePreset starts at 500, the first of them.
    expectItems(itemsOf(form->Window1->actions()),
                {{"defaut size", 500, false, false, "", true},
                 {"LIST size", 501, false, false, "", true},
                 {"Preview size", 502, false, false, "", true},
                 {"Next size", 503, false, false, "Ctrl+W", true}});
    expectItems(itemsOf(form->PopupMenu1->actions()),
                {{"選択行の削除", 0, false, false, "", true},
                 {"ファイル名sort", 0, false, false, "", true},
                 {"HPタイトルsort", 0, false, false, "", true},
                 {"htmlタイトルGET", 0, false, false, "", true},
                 {"関連付けで開く", 0, false, false, "", true},
                 {"リストクリア", 0, false, false, "", true},
                 {"画像変換へ", 0, false, false, "", true},
                 {"htmlソースへ", 0, false, false, "", true}});
    for (QAction* pattern : form->kaa->actions()) {
        EXPECT_EQ(pattern->actionGroup(), form->patternGroup);
    }
    // Because the group is exclusive, checking one pattern unchecks the other.
    EXPECT_TRUE(form->patternGroup->isExclusive());
}

TEST_F(MainWindowTest, DialogsCarryTheirFiltersAndDefaultExtensions) {
    // The filter strings are compared exactly as written.
    EXPECT_EQ(form->OpenDialog.filter, "html (*.html *htm)");
    EXPECT_TRUE(form->OpenDialog.multipleSelection);
    EXPECT_EQ(form->FV_Save.defaultSuffix, "LST");
    EXPECT_EQ(form->FV_Save.filter, "QORVELのお気に入り (*.LST)");
    EXPECT_EQ(form->FV_Open.filter, "QORVELのお気に入り (*.LST)");
    EXPECT_EQ(form->SDg.defaultSuffix, "html");
    EXPECT_EQ(form->SDg.filter, "html (*.html)");
    EXPECT_EQ(form->F_gazo.defaultSuffix, "jpg");
    // F_gazo has a default suffix but no filter.
    EXPECT_TRUE(form->F_gazo.filter.isEmpty());
    EXPECT_EQ(form->FontDialog1Font.family(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(form->FontDialog1Font.pixelSize(), 12);
}

TEST_F(MainWindowTest, StatusPanelsAreTheListTabsOwn) {
    // Each status panel is 250 pixels wide and lies inside the list tab, together with the grid.
    for (const QLabel* panel : form->StatusPanels) {
        EXPECT_EQ(panel->width(), 250);
        EXPECT_TRUE(form->TabSheet1->isAncestorOf(panel));
    }
    EXPECT_TRUE(form->TabSheet1->isAncestorOf(form->USGrid));
    // The form and the grid use different font families and pixel sizes.
    EXPECT_EQ(form->font().family(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(form->font().pixelSize(), 12);
    EXPECT_EQ(form->USGrid->font().family(), "ＭＳ ゴシック");
    EXPECT_EQ(form->USGrid->font().pixelSize(), 15);
}

TEST_F(MainWindowTest, TheSideTabsLabelsShowTheirTextAsWritten) {
    for (LabeledEdit* edit : {form->LabeledEdit1, form->LabeledEdit2, form->LabeledEdit3}) {
        QLabel& label = *edit->label();
        SCOPED_TRACE(label.text().toStdString());
        // With Qt::PlainText, markup and entities in a caption are shown as typed rather than
        // rendered.
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        const QString caption = label.text();
        label.setText(QStringLiteral("<b>新着</b> &lt;"));
        EXPECT_EQ(shownText(label), QStringLiteral("<b>新着</b> &lt;"));
        // The caption is put back before the next edit is checked.
        label.setText(caption);
    }
}

TEST_F(MainWindowTest, TheResizeTabsEditsAndButtonsStandInOneRowFromTheLeft) {
    form->resize(1400, 600);
    form->show();
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    // processEvents lets the shown window lay out its widgets before their geometry is read.
    QApplication::processEvents();
    const std::vector<QWidget*> row = {form->LabeledEdit1, form->LabeledEdit2, form->Button1,
                                       form->Button2};
    EXPECT_LT(form->LabeledEdit1->x(), 20);
    EXPECT_LT(form->LabeledEdit1->width(), 400);
    EXPECT_LT(form->LabeledEdit2->width(), 150);
    // Each widget starts to the right of the one before and less than 20 pixels after it. None
    // reaches lower than one pixel below the first edit's bottom, so the four stand in one row.
    for (std::size_t i = 1; i < row.size(); ++i) {
        const QRect before = row[i - 1]->geometry();
        const QRect here = row[i]->geometry();
        EXPECT_GT(here.left(), before.right()) << i;
        EXPECT_LT(here.left() - before.right(), 20) << i;
        EXPECT_LE(here.bottom(), form->LabeledEdit1->geometry().bottom() + 1) << i;
    }
    // In a window 1400 pixels wide the row still ends before 800, so the widgets do not stretch
    // across it.
    EXPECT_LT(form->Button2->geometry().right(), 800);
}

} // namespace
} // namespace qorvel::testing
