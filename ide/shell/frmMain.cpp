// The main window: its controls, the layout that follows its size and the switch between views.
#include "ide/shell/frmMain.h"
#include "ide/monitor/DebugTerminal.h"
#include "ide/monitor/LadderMonitorWindows.h"

#include "framework/FxSaveFailure.h"
#include "ide/compiler/AliasScan.h"
#include "ide/shell/SrcEditControl.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

namespace kq::shell {

namespace {

// The tab captions are the same in both languages.
const char* const kTabCaptions[3] = {"         BASIC        ", "        LADDER        ", "     Mnemonic    "};
// The toolbar and the gap above the tab strip: the views are placed below them.
constexpr int kAboveTabs = 390;

} // namespace

// Builds the main window around a shared set of records and switches it between the BASIC editor,
// the ladder board and the mnemonic listing. The records come first, because the commands, the
// debug terminal and the board are built on them; the editor must exist before the views take its
// widget in. After that a tab change runs tabMain_Click, which shows one view and hides the
// others, and a resize runs LayoutControls, which works out all places anew. Places are reckoned
// in twips and turned into pixels when they are applied.
frmMain::frmMain(const std::string& settingsFile, std::unique_ptr<SrcEditDispatch> editor)
    : editor_(std::move(editor)) {
    setObjectName(QStringLiteral("frmMain"));
    records_ = std::make_unique<IdeRecords>(*this, *this, *this, settingsFile);
    // The profile is read when a save fails, not now, so the box carries the title and language in
    // force at that moment.
    records_->settings.SetFailureReport([this](const std::string& path, const std::string& reason) {
        const ProductProfile& p = records_->profile;
        // The text is code-page text, as the box of the system's own texts takes it.
        messageBox(FxSaveFailureText(path, reason, p.korean()), p.Title + " Error !");
    });
    commands_ = std::make_unique<ProjectCommands>(*records_, *this, *this);
    debugTerminal_ = std::make_unique<monitor::DebugTerminal>(
        monitor::DebugTerminalContext{records_->linkState, records_->port, *this, records_->linkCtx.profile,
                                      this, records_->settings.file()});
    // An editor passed in by the caller is kept; the real control is created only when none was
    // given.
    if (!editor_)
        editor_ = std::make_unique<SrcEditControl>();
    editor_->ChangeLine = [this] { txtEditor_ChangeLine(); };
    editor_->ChangeText = [this] { txtEditor_ChangeText(); };
    editor_->PressRKey = [this] { txtEditor_PressRKey(); };
    setWindowTitle(QString::fromStdString(records_->profile.Title));
    setMinimumSize(kMinFormWidth / kTwipsPerPixel, kMinFormHeight / kTwipsPerPixel);
    buildMenus();
    buildToolbar();
    buildViews();
    buildStatusBar();
    buildMonitor();
}

// The callbacks capture this window. They are emptied before the members are destroyed, so an
// event the editor raises while it is being taken down finds nothing to call instead of reaching a
// half-destroyed window.
frmMain::~frmMain() {
    editor_->ChangeLine = nullptr;
    editor_->ChangeText = nullptr;
    editor_->PressRKey = nullptr;
}

void frmMain::buildViews() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainClient"));
    setCentralWidget(central);

    tabFrame = new QFrame(central);
    tabFrame->setFrameShape(QFrame::StyledPanel);
    tabMain = new QTabBar(central);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    for (const char* caption : kTabCaptions)
        tabMain->addTab(QString::fromLatin1(caption));
    // Connected only after the tabs are in: adding the first tab already emits currentChanged, and
    // tabMain_Click would then use the toolbar, the board and the listing before they are created
    // below.
    connect(tabMain, &QTabBar::currentChanged, this, [this] { tabMain_Click(); });

    const auto gotoCombo = [this, central](const char* name, GotoKind kind) {
        auto* box = new QComboBox(central);
        box->setObjectName(QString::fromLatin1(name));
        // A pick list: the text shows the box's caption, typing changes nothing.
        box->setEditable(true);
        box->lineEdit()->setReadOnly(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->hide();
        // activated comes only from a choice by the user, so filling or resetting the list in code
        // does not make the editor jump.
        connect(box, &QComboBox::activated, this, [this, kind] { cboGoto_Click(kind); });
        return box;
    };
    cboGotoFunction = gotoCombo("cboGotoFunction", GotoKind::Function);
    cboGotoSub = gotoCombo("cboGotoSub", GotoKind::Sub);
    cboGotoLabel = gotoCombo("cboGotoLabel", GotoKind::Label);

    tbrLadder = new QToolBar(central);
    tbrLadder->setObjectName(QStringLiteral("tbrLadder"));
    tbrLadder->hide();

    IdeRecords& r = *records_;
    picBoard = new ladder::LadderBoard({r.grid, r.view, r.undo, r.aliases, r.usage, r.ladderProduct},
                                       r.monitorImage, central);
    picBoard->hide();
    connectBoard();

    editor_->widget()->setParent(central);

    txtTemp = new QPlainTextEdit(central);
    txtTemp->setObjectName(QStringLiteral("txtTemp"));
    txtTemp->setReadOnly(true); // every typed character is discarded
    txtTemp->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtTemp->hide();

    tmrSetFocusLadder = new QTimer(this);
    tmrSetFocusLadder->setObjectName(QStringLiteral("tmrSetFocusLadder"));
    tmrSetFocusLadder->setInterval(500);
    tmrSetFocusLadder->setSingleShot(true);
    connect(tmrSetFocusLadder, &QTimer::timeout, this, [this] { tmrSetFocusLadder_Timer(); });
    tmrMon = new QTimer(this);
    tmrMon->setObjectName(QStringLiteral("tmrMon"));
}

// Turns a rectangle in twips into pixels of the client area, whose top edge stands for kAboveTabs.
// A top of 840 therefore lies 840 - 390 = 450 twips down. A negative width or height, as a very
// small window may yield, becomes 0.
void frmMain::place(QWidget* w, const TwipRect& rect) {
    w->setGeometry(rect.left / kTwipsPerPixel, (rect.top - kAboveTabs) / kTwipsPerPixel,
                   std::max(0, rect.width) / kTwipsPerPixel, std::max(0, rect.height) / kTwipsPerPixel);
}

void frmMain::placeEditor(const TwipRect& rect) {
    place(editor_->widget(), rect);
}

QComboBox* frmMain::gotoBox(GotoKind box) const {
    switch (box) {
    case GotoKind::Function:
        return cboGotoFunction;
    case GotoKind::Sub:
        return cboGotoSub;
    case GotoKind::Label:
        return cboGotoLabel;
    }
    // Reached only by a value outside the enumeration; the caller still gets a real box.
    return cboGotoFunction;
}

// The left edges follow the order of the boxes in the loop. Each box is 3495 wide and the next
// starts 3600 further on, which leaves a gap of 105: 240 + 3495 = 3735, then 3840. The boxes are
// placed even when they are being hidden.
void frmMain::showGotoBoxesNow(bool show) {
    const int lefts[3] = {240, 3840, 7440};
    int i = 0;
    for (QComboBox* box : {cboGotoFunction, cboGotoSub, cboGotoLabel}) {
        place(box, {lefts[i++], 840, 3495, 315});
        box->setVisible(show);
    }
}

MainLayout frmMain::currentLayout() const {
    const QWidget* client = centralWidget();
    // The window's own height in the layout's terms: the views end where the client area ends.
    const FormSize form{width() * kTwipsPerPixel, client->height() * kTwipsPerPixel + 1600,
                        client->width() * kTwipsPerPixel, height() * kTwipsPerPixel, isMinimized()};
    // The qualifier is needed: inside the class the bare name finds the member LayoutControls,
    // which itself calls currentLayout.
    return shell::LayoutControls(form, records_->compiler.ShowGotoLists);
}

TwipRect frmMain::boardPlace() const {
    const MainLayout layout = currentLayout();
    if (layout.placed)
        return layout.board;
    // Minimised, the controls stay where they are.
    return {picBoard->x() * kTwipsPerPixel, 0, picBoard->width() * kTwipsPerPixel,
            picBoard->height() * kTwipsPerPixel};
}

void frmMain::LayoutControls() {
    if (!picBoard)
        return; // not built yet
    const MainLayout layout = currentLayout();
    // Done before the test for a placed layout, so the cell metrics are refreshed even when no
    // control is moved.
    ladder::ComputeCellMetrics(records_->view, layout.metricsWidth);
    if (!layout.placed)
        return;
    place(tabFrame, layout.tab);
    tabMain->setGeometry(0, 0, layout.tab.width / kTwipsPerPixel, tabMain->sizeHint().height());
    // The ladder toolbar is as high as its pictures need; the board starts below it.
    const QRect bar(layout.board.left / kTwipsPerPixel, (780 - kAboveTabs) / kTwipsPerPixel,
                    layout.ladderToolbarWidth / kTwipsPerPixel,
                    std::max((1020 - 780) / kTwipsPerPixel, tbrLadder->sizeHint().height()));
    tbrLadder->setGeometry(bar);
    place(picBoard, layout.board);
    // bottom() is the last row the toolbar covers, so the board may start one below it. What the
    // top loses comes off the height and the lower edge stays put: with the bar ending at row 55,
    // a board at y 42 and 400 high moves to y 56 and becomes 386 high, still ending at 442.
    if (picBoard->y() <= bar.bottom())
        picBoard->setGeometry(picBoard->x(), bar.bottom() + 1, picBoard->width(),
                              std::max(0, picBoard->height() - (bar.bottom() + 1 - picBoard->y())));
    // isHidden tells whether the board itself was hidden. isVisible would also be false for a
    // board that is merely waiting for its window to be shown.
    if (picBoard->isHidden()) {
        const bool boxes = records_->compiler.ShowGotoLists;
        if (boxes)
            showGotoBoxesNow(true);
        placeEditor(layout.editor);
    }
    // Placed even while hidden, because the Mnemonic tab shows the listing without laying out the
    // window again.
    place(txtTemp, layout.mnemonic);
    redrawLadder();
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayoutControls();
}

// Brings up the view of the selected tab, counted from 1: BASIC, LADDER, Mnemonic. With no tab
// selected the index is -1, which gives 0 and changes nothing.
void frmMain::tabMain_Click() {
    IdeRecords& r = *records_;
    const int selected = tabMain->currentIndex() + 1;
    if (selected == 1) {
        if (tmrMon->isActive())
            stopMonitoring();
        tbrLadder->hide();
        mnuEditBasic->menuAction()->setVisible(true);
        mnuEditLadder->menuAction()->setVisible(false);
        picBoard->hide();
        txtTemp->hide();
        showGotoBoxesNow(r.compiler.ShowGotoLists);
        // LayoutControls leaves the editor alone while the board is up, so the window may have
        // changed size since the editor was last placed. It gets its place here, before it is
        // shown.
        placeEditor(editorPlace(boardPlace(), r.compiler.ShowGotoLists));
        editor_->widget()->show();
        editor_->SetTextFocus();
        setStatusPanel(3, "Line : " + std::to_string(editor_->GetCurrentLine() + 1));
    } else if (selected == 2) {
        // The scan runs only if the text has changed since the last one; going back and forth
        // between the tabs without typing skips it.
        if (r.project.BasicChanged) {
            r.project.BasicChanged = false;
            // The scan preprocesses the text into the project in front of the user's build file.
            r.compiler.projectPath = r.project.buildPath();
            Compile::RefreshAliases(r.compiler);
            redrawLadder();
        }
        showGotoBoxesNow(false);
        mnuEditBasic->menuAction()->setVisible(false);
        mnuEditLadder->menuAction()->setVisible(true);
        editor_->widget()->hide();
        txtTemp->hide();
        picBoard->show();
        tbrLadder->show();
        if (r.linkState.monitoring)
            stopMonitoring();
        // Has to come after the board is shown: with the board still hidden, LayoutControls would
        // place the editor and bring back the goto boxes that were just hidden.
        LayoutControls();
        redrawLadder();
        drawCursor(); // the position panel shows the board's cursor
        // The board gets the focus half a second later, from the timer. Selecting the tab again
        // within that time starts the wait anew.
        tmrSetFocusLadder->start();
    } else if (selected == 3) {
        tbrLadder->hide();
        picBoard->hide();
        editor_->widget()->hide();
        showGotoBoxesNow(false);
        setStatusPanel(3, ""); // the listing has no position of its own
        txtTemp->show();
        txtTemp->clear();
        QFont courier(QStringLiteral("Courier New"), 10);
        // If Courier New is not installed, the hint makes Qt choose another fixed-pitch font, so
        // the columns of the listing still line up.
        courier.setStyleHint(QFont::Monospace);
        txtTemp->setFont(courier);
        const std::filesystem::path folder = r.ladderCompile.programFolder();
        // The three build files are blanked before the compile, so that a compile that stops early
        // cannot leave the output of an earlier run to be taken for its own.
        for (const char* name : {ladder::kKlout1, ladder::kKlout2, ladder::kKlout3})
            ladder::LadderCompile::BlankBuildFile(folder / name);
        r.ladderCompile.CompileLadder();
        // The listing file is read only when the compile reported no failure; the view was already
        // cleared above, so the previous listing does not linger.
        if (r.ladderCompile.LadderCompileFailed == 0)
            r.ladderCompile.ShowListingText(folder / ladder::kKlout3);
    }
}

void frmMain::tmrSetFocusLadder_Timer() {
    tmrSetFocusLadder->stop();
    picBoard->setFocus();
}

// Form_QueryUnload may refuse, and then the event is ignored and the window stays open with
// nothing torn down. Form_Unload must run only after it has agreed.
void frmMain::closeEvent(QCloseEvent* event) {
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

} // namespace kq::shell
