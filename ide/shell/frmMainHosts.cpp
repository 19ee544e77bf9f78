// The main window as the host of the modules: what the compiler, the ladder side, the build road
// and the project commands show and ask.
#include "ide/monitor/DebugTerminal.h"
#include "ide/monitor/LadderMonitorWindows.h"
#include "ide/shell/frmMain.h"

#include "ide/ladder/qt/LadderToolbar.h"
#include "ide/shell/ProjectNames.h"
#include "platform/CodePage.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace kq::shell {

// Message boxes, goto items and the mnemonic view take UTF-8, so a text in the ANSI code page
// passes through here exactly once. A text already in UTF-8 must not, or its Korean letters would
// be converted twice.
std::string frmMain::fromAnsi(const std::string& text) const {
    // Korean texts of the modules are kept in code page 949 whatever the locale's code page.
    return records_->profile.korean() ? platform::toUtf8(949, text) : platform::toUtf8(text);
}

// This overload passes its text on unconverted, so its callers must supply UTF-8; the two below
// convert from the ANSI code page first. The parameter list alone decides which one a call
// reaches.
link::MsgResult frmMain::messageBox(const std::string& text, const std::string& title, link::MsgIcon icon,
                                    link::MsgButtons buttons) {
    return dialogs_->message(text, title, icon, buttons);
}

void frmMain::messageBox(const std::string& text, const std::string& title) {
    dialogs_->message(fromAnsi(text), fromAnsi(title), link::MsgIcon::Information, link::MsgButtons::Ok);
}

// Any icon other than Information is shown as a box without an icon.
void frmMain::messageBox(const std::string& text, const std::string& title, ladder::MessageIcon icon) {
    dialogs_->message(fromAnsi(text), fromAnsi(title),
                      icon == ladder::MessageIcon::Information ? link::MsgIcon::Information
                                                               : link::MsgIcon::None,
                      link::MsgButtons::Ok);
}

link::MsgResult frmMain::askYesNoCancel(const std::string& text, const std::string& title) {
    return dialogs_->askYesNoCancel(text, title);
}

void frmMain::setStatusPanel(int n, const std::string& text) {
    // The check comes before panel(), whose at() throws for an index outside 0 to 5; slot 0 is no
    // panel of the bar.
    if (n < 1 || n > 5)
        return;
    QLabel* label = panel(n);
    label->setText(QString::fromStdString(text));
    // The bar gives each panel its whole text while the window is wide enough; a narrower window
    // shortens the panels rather than laying them over each other, and the tooltip keeps the text.
    label->setToolTip(label->text());
}

void frmMain::progress(int value, int max) {
    // The maximum goes first because a progress bar ignores a value outside its range. It is at
    // least 1, since a range of 0 to 0 would show Qt's endless busy bar: progress(7, 5) shows 5 of
    // 5, and progress(0, 0) shows 0 of 1.
    gagStatus->setMaximum(std::max(1, max));
    gagStatus->setValue(std::clamp(value, 0, std::max(1, max)));
}

void frmMain::stopMonitoring() {
    monitor_->StopMonitoring();
}

// The monitoring windows on the board, the poll timer, the Force I/O popup and the ladder
// toolbar's monitoring set.
void frmMain::buildMonitor() {
    IdeRecords& r = *records_;
    // The board, tab strip, toolbar, timer and Force I/O menu are dereferenced here, so they must
    // have been created before this call. The records are declared before monitor_ in the class
    // and therefore outlive it.
    monitor::MonitorWindowParts parts{r.linkCtx,        r.rs232,        r.grid,      r.view,
                                      r.setup.monSpeed, r.monitorImage, *picBoard,   *tabMain,
                                      *tbrLadder,       *tmrMon,        *mnuForceIO, this};
    monitor::MonitorWindowHooks hooks;
    hooks.setMonitorCaption = [this](const std::string& caption) { setMenuCaption("mnuMonitor", caption); };
    hooks.closeDebugTerminal = [this] { closeDebugTerminal(); };
    hooks.ladderRun = [this] { records_->devices.mnuLadderRun_Click(); };
    hooks.ladderStop = [this] { records_->devices.mnuLadderStop_Click(); };
    // The hook reads dialogs_ when it runs, so dialogs set later through setDialogs() are used as
    // well.
    hooks.runModal = [this](QDialog& dialog) { dialogs_->runModal(dialog); };
    monitor_ = std::make_unique<monitor::LadderMonitorWindows>(std::move(parts), std::move(hooks));
    connect(tmrMon, &QTimer::timeout, this, [this] { tmrMon_Timer(); });
    // The three handlers below keep this bare pointer, so monitor_ must not be replaced while the
    // menu items can still fire. The items must already exist, because menuItem() gives null for
    // an unknown name.
    auto* m = monitor_.get();
    connect(menuItem("mnuForceOn"), &QAction::triggered, this, [m] { m->mnuForceOn_Click(); });
    connect(menuItem("mnuForceOff"), &QAction::triggered, this, [m] { m->mnuForceOff_Click(); });
    connect(menuItem("mnuForcerelease"), &QAction::triggered, this, [m] { m->mnuForcerelease_Click(); });
}

void frmMain::tmrMon_Timer() {
    monitor_->tmrMon_Timer();
}

void frmMain::closeDebugTerminal() {
    debugTerminal_->Unload();
}

void frmMain::showDebugTerminal() {
    debugTerminal_->Show();
}

// Toolbar button 14 and the editor's R key both end here, so a run starts the same way from
// either.
void frmMain::downloadAndRun() {
    records_->downloadAndRun.mnuRun_Click();
}

void frmMain::setRunEnabled(bool on) {
    toolbarButton(14)->setEnabled(on);
    menuItem("mnuRun")->setEnabled(on);
}

void frmMain::mnuSave_Click() {
    commands_->mnuSave_Click();
}

// The dialog takes the filter first and the name second, the reverse of this method. Both are
// strings, so the compiler would not notice a swap.
std::optional<std::string> frmMain::saveObjectDialog(const std::string& fileName, const std::string& filter) {
    return dialogs_->saveFile(filter, fileName);
}

std::optional<std::string> frmMain::openObjectDialog(const std::string& filter) {
    return dialogs_->openFile(filter, {});
}

std::optional<std::string> frmMain::projectDialog(ProjectDialog kind, const std::string& filter) {
    if (kind == ProjectDialog::SaveAs)
        return dialogs_->saveFile(filter, {});
    if (kind == ProjectDialog::Open)
        return dialogs_->openFile(filter, {});
    // The ladder to import mostly lies beside the project it goes into.
    const std::string folder = projectFolder(records_->project.ProjectPath);
    // An untitled project has no folder, so the dialog then starts in the home folder, encoded as
    // file name bytes like the project's own path.
    return dialogs_->openFile(filter,
                              folder.empty() ? QFile::encodeName(QDir::homePath()).toStdString() : folder);
}

void frmMain::focusEditor() {
    editor_->SetTextFocus();
}

void frmMain::refreshEditor() {
    editor_->RefreshScreen();
}

void frmMain::setCaption(const std::string& caption) {
    setWindowTitle(QFile::decodeName(caption.c_str()));
}

void frmMain::resetGotoBoxes() {
    records_->compiler.ShowGotoLists = false;
    // Board and mnemonic text both hidden means that BASIC is in front; only then is the editor
    // moved. isHidden() reports an explicit hide, so the test also works before the window itself
    // is shown.
    if (picBoard->isHidden() && txtTemp->isHidden())
        placeEditor(editorPlace(boardPlace(), false));
    clearGotoBox(GotoKind::Function, "Function");
    clearGotoBox(GotoKind::Sub, "Sub");
    clearGotoBox(GotoKind::Label, "Label");
    showGotoBoxesNow(false);
}

void frmMain::selectBasicTab() {
    // A tab bar signals a change only when the index really changes. With BASIC already in front,
    // the handler is called directly so that the view is still set up again.
    if (tabMain->currentIndex() == 0)
        tabMain_Click();
    else
        tabMain->setCurrentIndex(0);
}

void frmMain::recentFilesChanged() {
    for (int k = 1; k <= 4; ++k) {
        QAction* entry = menuItem("mnuLastOpen" + std::to_string(k));
        QString caption = QFile::decodeName(records_->recent.caption(k).c_str());
        // Qt takes a single & in a menu text as the mark of a shortcut letter, so it is doubled:
        // "R&D" is set as "R&&D" and shows as "R&D".
        entry->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        if (records_->recent.visible(k))
            entry->setVisible(true);
    }
}

void frmMain::clearBoardAndRails() {
    picBoard->paintOnBoard([this](ladder::BoardCanvas& c) { picBoard->drawing().ClearBoardAndRails(c); });
}
void frmMain::clearLadderUndo() {
    records_->undo.clear();
}
// The ladder board keeps no bookmarks.
void frmMain::clearBookmarks() {}

void frmMain::focusBoard() {
    picBoard->setFocus();
}

// --- the compiler's host

void frmMain::gotoLine(int line) {
    editor_->GotoLine(line);
}

void frmMain::setUserWordList(const std::string& word) {
    editor_->SetUserWordList(word);
}

std::string frmMain::preprocess(const std::string& outputPath, const std::string& sysLibPath) {
    return editor_->Preprocess(outputPath, sysLibPath);
}

void frmMain::moveEditor(int left, int top, int width, int height) {
    placeEditor({left, top, width, height});
}

void frmMain::clearGotoBox(GotoKind box, const std::string& caption) {
    QComboBox* combo = gotoBox(box);
    // Clearing an editable box also empties its text field, so the caption has to be written
    // afterwards.
    combo->clear();
    combo->setEditText(QString::fromStdString(caption));
}

void frmMain::addGotoBoxItem(GotoKind box, const std::string& spelling) {
    QComboBox* combo = gotoBox(box);
    // The first item added to an empty box becomes the current one and overwrites the text field.
    // Saving and restoring the text keeps the caption, so a box reading "Sub" still does after its
    // first item arrives.
    const QString text = combo->currentText();
    combo->addItem(QString::fromStdString(fromAnsi(spelling)));
    combo->setEditText(text);
}

void frmMain::showGotoBoxes() {
    // The boxes belong to the BASIC view; on another tab the call does nothing.
    if (tabMain->currentIndex() == 0)
        showGotoBoxesNow(true);
}

int frmMain::selectedTab() {
    // Callers count tabs from 1: BASIC is 1 and LADDER is 2, while no selected tab (-1) gives 0.
    return tabMain->currentIndex() + 1;
}

int frmMain::ladderCellUnit() {
    return records_->view.Unit;
}

void frmMain::boardRect(int& left, int& width, int& height) {
    const TwipRect board = boardPlace();
    left = board.left;
    width = board.width;
    height = board.height;
}

// --- the ladder side's host

void frmMain::selectLadderTab() {
    // With LADDER already in front this changes nothing and, unlike selectBasicTab(), does not run
    // the tab handler again.
    tabMain->setCurrentIndex(1);
}

void frmMain::setScrollMax(int row) {
    picBoard->editor().setScrollMax(row);
}

void frmMain::setScrollValue(int topRow) {
    picBoard->editor().setScrollValue(topRow);
}

void frmMain::redrawLadder() {
    picBoard->redraw();
}

void frmMain::printErrorMark(int x, int y) {
    picBoard->addErrorMark(x, y);
}

void frmMain::drawCursor() {
    picBoard->drawCursor();
}

// The board's requests of the main window, and the ladder toolbar.
void frmMain::connectBoard() {
    // This must stay a reference: the hooks are set in the board itself, and a copy would leave it
    // without them. Those that use monitor_ look it up when called, so none of them may fire
    // before buildMonitor() has run.
    ladder::BoardShellHooks& h = picBoard->hooks;
    h.messageBox = [this](const std::string& text, const std::string& title) {
        messageBox(text, title, ladder::MessageIcon::Information);
    };
    h.setStatusPanel = [this](int panel, const std::string& text) {
        // The position panel belongs to the view in front: the board's cursor only on LADDER.
        if (panel != 3 || !picBoard->isHidden())
            setStatusPanel(panel, text);
    };
    // Unlike txtEditor_ChangeText(), this leaves BasicChanged alone: a ladder edit makes the
    // project unsaved without marking the BASIC text as changed.
    h.projectModified = [this] {
        records_->project.Saved = false;
        setStatusPanel(4, "Modified");
    };
    h.monitoring = [this] { return records_->linkState.monitoring; };
    h.stopMonitoring = [this] { stopMonitoring(); };
    h.startMonitoring = [this] { monitor_->StartMonitoring(); };
    h.setRedrawPending = [this] { records_->linkState.RedrawPending = 1; };
    h.forcePopupPending = [this] { return monitor_->forcePopupPending(); };
    h.monitorCellClick = [this] { monitor_->MonitorCellClick(); };
    h.monitorToolbarButton = [this](int button) { monitor_->tbrLadderMonitorButton(button); };
    h.elementCounts = [this] { return monitor_->elementCounts(); };
    // popup() returns at once, so the board's mouse handling is not held up while the menu is
    // open.
    h.popupEditMenu = [this] { mnuEditLadder->popup(QCursor::pos()); };
    h.showSearch = [this] { mnuSearch_Click(); };
    ladder::buildLadderToolbar(*tbrLadder,
                               [this](int index) { picBoard->editor().tbrLadder_ButtonClick(index); });
}

void frmMain::setMnemonicText(const std::string& ansiText) {
    // The whole text is replaced, so nothing of an earlier listing remains.
    txtTemp->setPlainText(QString::fromStdString(fromAnsi(ansiText)));
}

void frmMain::rebuildRamMap() {
    monitor_->SetRamMap();
}

} // namespace kq::shell
