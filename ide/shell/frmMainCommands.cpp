// The main window's commands: the toolbar, the BASIC view's menus and editor events, the goto
// boxes, the device commands and the windows that the menus open.
#include "ide/monitor/DebugTerminal.h"
#include "ide/monitor/LadderMonitorWindows.h"
#include "ide/shell/frmMain.h"

#include "benchaid/BenchAid.h"
#include "framework/qt/FxPrintout.h"
#include "ide/ladder/qt/LadderDialogs.h"
#include "ide/ladder/qt/QtPrintSurface.h"
#include "ide/shell/PortList.h"
#include "ide/shell/ShellOpen.h"
#include "ide/shell/frmAbout.h"
#include "ide/shell/frmOption.h"
#include "ide/shell/frmPortSetup.h"
#include "ide/shell/frmUpgrade.h"
#include "ide/texts/FileQuestions.h"
#include "ide/wizard/frmPlcSetup.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

#include <QComboBox>
#include <QFile>
#include <QPrinter>
#include <QTabBar>

#include <filesystem>

namespace kq::shell {

namespace {

// The on-line BASIC reference; the [Help] section of the settings may name other pages.
constexpr const char* kReferenceEnglish = "https://keldar.example/basic/reference/en/";
constexpr const char* kReferenceKorean = "https://keldar.example/basic/reference/ko/";

} // namespace

void frmMain::txtEditor_ChangeLine() {
    // The report is posted: it may arrive after another view has come to the front.
    if (tabMain->currentIndex() != 0)
        return;
    setStatusPanel(3, "Line : " + std::to_string(editor_->GetCurrentLine() + 1));
}

void frmMain::txtEditor_ChangeText() {
    records_->project.Saved = false;
    records_->project.BasicChanged = true;
    setStatusPanel(4, "Modified");
}

void frmMain::txtEditor_PressRKey() {
    downloadAndRun();
}

void frmMain::cboGoto_Click(GotoKind box) {
    const std::string wanted =
        platform::upperAnsi(platform::fromUtf8(gotoBox(box)->currentText().toStdString()));
    const GotoList& list = records_->compiler.gotos[box];
    for (int i = 0; i < kGotoListSize; ++i)
        if (list[i].name == wanted)
            editor_->GotoLine(list[i].line);
}

void frmMain::tbrMain_ButtonClick(int index) {
    const bool basic =
        QString(tabMain->tabText(tabMain->currentIndex())).trimmed().startsWith(QStringLiteral("BAS"));
    switch (index) {
    case 2:
        commands_->mnuNew_Click();
        break;
    case 3:
        commands_->mnuOpen_Click();
        break;
    case 4:
        commands_->mnuSave_Click();
        break;
    case 6:
        if (basic)
            editor_->PrintText();
        else
            mnuPrintLadder_Click();
        break;
    // Elsewhere than BASIC the clipboard buttons are the board's block commands of its Edit menu.
    case 8:
        if (basic)
            editor_->Cut();
        else
            picBoard->editor().mnuBlockCut_Click();
        break;
    case 9:
        if (basic)
            editor_->Copy();
        else
            picBoard->editor().mnuBlockCopy_Click();
        break;
    case 10:
        if (basic)
            editor_->Paste();
        else
            picBoard->editor().mnuBlockPasteInsert_Click();
        break;
    case 12:
        if (basic)
            editor_->Find();
        else
            mnuSearch_Click();
        break;
    case 14:
        downloadAndRun();
        break;
    case 15:
        onPort(&link::DeviceCommands::mnuReset_Click);
        break;
    case 16:
        mnuMonitor_Click();
        break;
    case 18:
        mnuBasicDebugTerminal_Click();
        break;
    case 20:
        mnuWatchwindow_Click();
        break;
    default:
        break;
    }
}

void frmMain::onPort(void (link::DeviceCommands::*command)()) {
    (records_->devices.*command)();
}

void frmMain::onUtility(void (link::UtilityDownloads::*command)()) {
    (records_->utilities.*command)();
}

void frmMain::mnuDevice_Click(const std::string& model) {
    editor_->SetDevice(model);
}

void frmMain::mnuEditorEnvironment_Click() {
    editor_->Preference();
    editor_->SavePreference();
}

void frmMain::mnuPrinterSetup_Click() {
    printerSetup();
}

bool frmMain::printerSetup() {
    const std::string pdfPath = printoutPath();
    if (!dialogs_->printerSetup(pdfPath))
        return false;
    const QPrinter& printer = dialogs_->printer();
    setupOffered_ = pdfPath;
    setupChosen_ = printer.outputFormat() == QPrinter::PdfFormat
                       ? QFile::encodeName(printer.outputFileName()).toStdString()
                       : pdfPath;
    return true;
}

std::string frmMain::printoutPath() const {
    // Beside the project, or in the home folder for an untitled one; the BASIC text's printout,
    // named after the text's file, stays apart from it.
    return FxPrintoutPath(records_->project.ProjectPath);
}

std::string frmMain::ladderPrintoutFile() const {
    // Another project, or the same one under another name, prints to its own file.
    const std::string named = printoutPath();
    return named == setupOffered_ && !setupChosen_.empty() ? setupChosen_ : named;
}

void frmMain::mnuRef_Click() {
    const bool korean = records_->profile.korean();
    const std::string page = platform::getPrivateProfileString(
        "Help", korean ? "BasicReferenceKorean" : "BasicReferenceEnglish",
        korean ? kReferenceKorean : kReferenceEnglish, 300, records_->settings.file());
    FileManage::ShellOpen(page, 10, {}, {}, "open");
}

void frmMain::mnuLadderSetup_Click() {
    OptionTargets targets;
    targets.redrawBoard = [this] { redrawLadder(); };
    targets.setMonitorInterval = [this](int ms) { setMonitorInterval(ms); };
    targets.applyColorScheme = [this](int color) { applyBoardScheme(color); };
    showSetupDialog(new frmOption(*records_, *dialogs_, std::move(targets), this));
}

void frmMain::mnuPCInterfaceSetup_Click() {
    showSetupDialog(new frmPortSetup(*records_, *dialogs_, availablePortText, this));
}

void frmMain::showSetupDialog(QDialog* form) {
    // The menu returns at once, but the dialog has the keyboard: no key typed while it is up
    // may reach the board or the editor behind it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::WindowModal);
    form->show();
    form->raise();
    form->activateWindow();
}

void frmMain::mnuUpgradeHistory_Click() {
    frmUpgrade form(platform::resourceDir(), bnhIsKorOs() != 0, records_->profile.Title, *dialogs_, this);
    dialogs_->runModal(form);
}

void frmMain::mnuAboutKeldarStudio_Click() {
    frmAbout form(records_->profile.Title, this);
    dialogs_->runModal(form);
}

void frmMain::mnuSetupPLC_Click() {
    if (!wizardHost_)
        wizardHost_ = std::make_unique<PlcSetupHost>(*records_, dialogs_, *editor_);
    frmPlcSetup form(wizardImage_, *wizardHost_, this);
    dialogs_->runModal(form);
}

void frmMain::mnuPrintLadder_Click() {
    IdeRecords& r = *records_;
    // With no printer set up and none the system names, the first printout asks where to print;
    // that dialog asks itself before it replaces a file.
    const bool askedNow = !dialogs_->printerChosen();
    if (askedNow && !printerSetup())
        return;
    QPrinter& printer = dialogs_->printer();
    if (!askedNow && printer.outputFormat() == QPrinter::PdfFormat) {
        // The printer keeps the file of its last job: every printout names its own afresh.
        const std::string file = ladderPrintoutFile();
        std::error_code ec;
        if (std::filesystem::exists(file, ec) &&
            askYesNoCancel(texts::overwriteQuestion(file), r.profile.Title) != link::MsgResult::Yes)
            return;
        printer.setOutputFileName(QFile::decodeName(file.c_str()));
    }
    if (ladder::printLadder({r.grid, r.view, r.aliases, r.ladderProduct, r.project.ProjectPath}, printer,
                            *this))
        return;
    dialogs_->resetPrinter();
    messageBox(r.profile.pick("The printer could not print the ladder. Choose a printer in Print Setup.",
                              "프린터로 레더를 인쇄할 수 없습니다. 프린터 설정에서 프린터를 선택하십시오."),
               r.profile.Title + " Error !", link::MsgIcon::Information, link::MsgButtons::Ok);
}

void frmMain::mnuViewrelayusage_Click() {
    ladder::frmUsage form(records_->usage, records_->aliases, this);
    dialogs_->runModal(form);
}

void frmMain::mnuGotoLine_Click() {
    ladder::frmGoto form(picBoard->editor(), this);
    dialogs_->runModal(form);
}

void frmMain::mnuSearch_Click() {
    ladder::frmSearch form(picBoard->editor(), this);
    dialogs_->runModal(form);
}

void frmMain::mnuMonitor_Click() {
    monitor_->mnuMonitor_Click();
}

void frmMain::mnuWatchwindow_Click() {
    monitor_->mnuWatchwindow_Click();
}

void frmMain::mnuBasicDebugTerminal_Click() {
    debugTerminal_->mnuBasicDebugTerminal_Click();
}

} // namespace kq::shell
