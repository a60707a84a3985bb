/*
 * Builds the main window. The constructor creates the three tabs and their widgets first, then the
 * actions, menus, context menu and grid connections. After that it fills the grid headings, widths
 * and extensions, opens the help page, and loads patterns and settings, so each later step finds
 * the components it uses. One method builds each tab, and shared helpers fix the font, splitter
 * behaviour and edge-to-edge layouts. runGuarded wraps handlers: a thrown std::exception becomes a
 * failure box, and the grid's pending view changes are flushed either way.
 */
#include "app/Unit1.h"

#include "app/FailureBox.h"
#include "app/LabeledEdit.h"
#include "app/MenuTags.h"
#include "app/StatusPanel.h"
#include "app/SystemText.h"
#include "base/PathRules.h"
#include "base/TextEncoding.h"
#include "grid/USGrid.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qorvel {
namespace {

// Pixel sizes of the window's design, used for initial sizes and fixed widths.
constexpr int designWidth = 831;
constexpr int designHeight = 369;
constexpr int listBrowserWidth = 560;
constexpr int resizeBrowserWidth = 513;
constexpr int topPanelHeight = 57;
constexpr int statusPanelWidth = 250;
constexpr int statusBarHeight = 19;
constexpr int fileNameColumnWidth = 114;
constexpr int sourceNameEditWidth = 360;
constexpr int heightEditWidth = 100;
constexpr int buttonWidth = 75;

QFont windowFont() {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    // A pixel size, not a point size, keeps text at the design's pixel measurements whatever the
    // screen's DPI.
    font.setPixelSize(12);
    return font;
}

QSplitter* designSplitter(Qt::Orientation orientation, int handleWidth, QWidget* parent) {
    auto* splitter = new QSplitter(orientation, parent);
    splitter->setHandleWidth(handleWidth);
    splitter->setOpaqueResize(true);
    // Non-collapsible children keep each pane from being dragged down to zero width.
    splitter->setChildrenCollapsible(false);
    return splitter;
}

// A tab page's contents, stacked edge to edge.
QVBoxLayout* pageLayout(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QWidget* topPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedHeight(topPanelHeight);
    return panel;
}

} // namespace

TForm1::TForm1(WindowServices& services, std::string applicationFolder, QWidget* parent)
    : QMainWindow(parent), services_(services), applicationFolder_(std::move(applicationFolder)) {
    // Step 1: the window and its components.
    setWindowTitle(QStringLiteral("Qorvel_Maker"));
    setFont(windowFont());
    resize(designWidth, designHeight);
    setAcceptDrops(true);
    OpenDialog = {QString::fromStdString(defaultOpenDialogFilter()), QString(), true};
    FV_Save = {QStringLiteral("QORVELのお気に入り (*.LST)"), QStringLiteral("LST"), false};
    FV_Open = {QStringLiteral("QORVELのお気に入り (*.LST)"), QString(), false};
    SDg = {QStringLiteral("html (*.html)"), QStringLiteral("html"), false};
    F_gazo = {QString(), QStringLiteral("jpg"), false};
    FontDialog1Font = windowFont();
    createTabs();
    createActions();
    createMenus();
    createContextMenu();
    connectGridEvents();
    acceptDropsOnTheList();

    // Step 2: the shared fields start empty.
    ExtensionPatterns.assign(maxExtensionPatterns, ExtensionPattern{});
    // Steps 4 to 8.
    const char* const headings[] = {"フルパス", "ファイル名", "HPタイトル"};
    for (int column = 0; column < 3; ++column) {
        // Headings go through systemText because grid cells hold host code-page bytes.
        USGrid->grid().setCell(column, 0, systemText(headings[column]));
    }
    // A width of 0 hides the full-path column. These widths, together with the 560-pixel browser,
    // match what preset 500 sets.
    USGrid->setColumnWidth(0, 0);
    USGrid->setColumnWidth(2, 200);
    FileCount = 0;
    CurrentExtensions = {".htm", ".html"};
    SizePreset = defaultSizeTag;
    // Step 9: the help page.
    CppWebBrowser1->navigate(fileUrl(Conventions::host(), applicationFile("readme.html")));
    // Steps 10 to 12.
    BuildPatternMenu();
    // Runs after BuildPatternMenu and the menu creation, so the loaded states can be applied to
    // actions that already exist.
    LoadSettings();
    setStatusPanel(0, systemText("Read File="));
    setStatusPanel(1, systemText("File List Num"));
    setStatusPanel(2, systemText("Preview File=ヘルプファイル"));
}

TForm1::~TForm1() = default;

void TForm1::createTabs() {
    PageControl1 = new QTabWidget(this);
    TabSheet1 = createListTab();
    TabSheet2 = createResizeTab();
    TabSheet3 = createSourceTab();
    PageControl1->addTab(TabSheet1, QStringLiteral("リスト作成"));
    PageControl1->addTab(TabSheet2, QStringLiteral("画像サイズ変換(Jpeg限定)"));
    PageControl1->addTab(TabSheet3, QStringLiteral("htmlソース"));
    // Tabs are added list, resize, source, so their indices are 0, 1 and 2.
    PageControl1->setCurrentIndex(0);
    setCentralWidget(PageControl1);
}

QWidget* TForm1::createListTab() {
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);

    Splitter2 = designSplitter(Qt::Horizontal, 9, page);
    CppWebBrowser1 = services_.createBrowserView(Splitter2);
    USGrid = new qorvel::USGrid(Splitter2);
    USGrid->setColumnWidth(1, fileNameColumnWidth);
    Splitter2->addWidget(CppWebBrowser1->widget());
    Splitter2->addWidget(USGrid);
    // The grid absorbs window resizing while the browser keeps its width. The initial split is 560
    // and 831 - 560 = 271.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({listBrowserWidth, designWidth - listBrowserWidth});
    // The stretch after the splitter takes what a narrowed splitter leaves ("Preview size").
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(Splitter2, 1);
    row->addStretch(0);
    layout->addLayout(row, 1);

    StatusBar1 = new QStatusBar(page);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(statusBarHeight);
    // The element is taken by reference, so assigning panel fills StatusPanels itself.
    for (StatusPanel*& panel : StatusPanels) {
        panel = new StatusPanel(StatusBar1);
        // Three fixed panels of 250 pixels take 750 pixels of the status bar.
        panel->setFixedWidth(statusPanelWidth);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(panel);
    }
    layout->addWidget(StatusBar1);
    return page;
}

QWidget* TForm1::createResizeTab() {
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);

    QWidget* panel = topPanel(page);
    auto* panelLayout = new QHBoxLayout(panel);
    LabeledEdit1 = new LabeledEdit(QStringLiteral("元ファイル名"), panel);
    LabeledEdit2 = new LabeledEdit(QStringLiteral("画像高さ入力"), panel);
    Button1 = new QPushButton(QStringLiteral("convert"), panel);
    Button2 = new QPushButton(QStringLiteral("save"), panel);
    // One row from the left at the design's widths; the panel's rest stays empty.
    LabeledEdit1->setFixedWidth(sourceNameEditWidth);
    LabeledEdit2->setFixedWidth(heightEditWidth);
    Button1->setFixedWidth(buttonWidth);
    Button2->setFixedWidth(buttonWidth);
    panelLayout->addWidget(LabeledEdit1);
    panelLayout->addWidget(LabeledEdit2);
    // Bottom alignment lines the buttons up with the panel's lower edge instead of its centre.
    panelLayout->addWidget(Button1, 0, Qt::AlignBottom);
    panelLayout->addWidget(Button2, 0, Qt::AlignBottom);
    panelLayout->addStretch(1);
    layout->addWidget(panel);

    Splitter1 = designSplitter(Qt::Horizontal, 6, page);
    CppWebBrowser2 = services_.createBrowserView(Splitter1);
    CppWebBrowser3 = services_.createBrowserView(Splitter1);
    Splitter1->addWidget(CppWebBrowser2->widget());
    Splitter1->addWidget(CppWebBrowser3->widget());
    Splitter1->setStretchFactor(1, 1);
    // The design split is 513 and 831 - 513 = 318.
    Splitter1->setSizes({resizeBrowserWidth, designWidth - resizeBrowserWidth});
    layout->addWidget(Splitter1, 1);
    return page;
}

QWidget* TForm1::createSourceTab() {
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);

    Splitter4 = designSplitter(Qt::Vertical, 5, page);
    QWidget* panel = topPanel(Splitter4);
    auto* panelLayout = new QHBoxLayout(panel);
    LabeledEdit3 = new LabeledEdit(QStringLiteral("ソースファイル名"), panel);
    BitBtn1 = new QPushButton(QStringLiteral("保存"), panel);
    BitBtn2 = new QPushButton(QStringLiteral("フォント"), panel);
    SourceEncodingLabel = new QLabel(panel);
    SourceEncodingBox = new QComboBox(panel);
    SourceEncodingBox->setAccessibleName(QStringLiteral("文字コードを選んで読み直す"));
    SourceEncodingBox->setToolTip(QStringLiteral("文字コードを選んで読み直す"));
    for (const TextEncoding encoding : knownTextEncodings()) {
        const std::string_view label = encodingLabel(encoding);
        // Each item carries the encoding's integer value as its data, so the choice can be read
        // back without parsing the label.
        SourceEncodingBox->addItem(
            QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())),
            static_cast<int>(encoding));
    }
    panelLayout->addWidget(LabeledEdit3, 1);
    panelLayout->addWidget(BitBtn1, 0, Qt::AlignBottom);
    panelLayout->addWidget(BitBtn2, 0, Qt::AlignBottom);
    panelLayout->addWidget(SourceEncodingLabel, 0, Qt::AlignBottom);
    panelLayout->addWidget(SourceEncodingBox, 0, Qt::AlignBottom);

    RichEdit1 = new QPlainTextEdit(Splitter4);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Splitter4->addWidget(panel);
    Splitter4->addWidget(RichEdit1);
    Splitter4->setStretchFactor(1, 1);
    layout->addWidget(Splitter4, 1);
    // Runs after the encoding label and list exist, so an empty loaded text sets the box, label
    // and list together.
    showSourceText(LoadedText());
    return page;
}

void TForm1::FormClose() {
    SaveSettings();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A failed save is shown and the window still closes: a read-only application folder must
    // not make the program impossible to end.
    runGuarded([this] { FormClose(); });
    // The close is accepted even when saving failed.
    event->accept();
}

void TForm1::runGuarded(const std::function<void()>& handler) {
    try {
        handler();
        // Flushing on both paths pushes any grid changes the handler made before it returned or
        // threw. Only std::exception is caught; anything else propagates.
        USGrid->flushViewChanges();
    } catch (const std::exception& failure) {
        USGrid->flushViewChanges();
        showFailureBox(services_, this, failure);
    }
}

void TForm1::setStatusPanel(int panel, const std::string& text) {
    // at() throws std::out_of_range for a panel outside 0 to 2. The bytes are decoded through
    // fromCellBytes.
    StatusPanels.at(static_cast<std::size_t>(panel))->setFullText(fromCellBytes(text));
}

QString TForm1::statusPanelText(int panel) const {
    return StatusPanels.at(static_cast<std::size_t>(panel))->fullText();
}

void TForm1::showFileCount() {
    // For example, a FileCount of 12 shows "File List Num=12 files".
    setStatusPanel(1, systemText("File List Num=" + std::to_string(FileCount) + " files"));
}

std::string TForm1::applicationFile(const std::string& name) const {
    // Joins with the host's path conventions.
    return joinPath(Conventions::host(), applicationFolder_, name);
}

} // namespace qorvel
