// The main window: menus, toolbar, tab strip with the BASIC, LADDER and Mnemonic views, status
// bar; the start-up and shutdown; and the host of every module that shows the user something.
#pragma once

#include "ide/compiler/CompilerHost.h"
#include "ide/ladder/LadderHost.h"
#include "ide/ladder/qt/LadderBoard.h"
#include "ide/shell/IdeRecords.h"
#include "ide/shell/MainLayout.h"
#include "ide/shell/PlcSetupHost.h"
#include "ide/shell/ProjectCommands.h"
#include "ide/shell/ShellDialogs.h"
#include "ide/shell/ShellHost.h"
#include "ide/texts/TextSinks.h"
#include "ide/wizard/WizardImage.h"

#include <QMainWindow>

#include <array>
#include <map>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QTabBar;
class QTimer;
class QToolBar;

namespace kq::monitor {
class DebugTerminal;
class LadderMonitorWindows;
} // namespace kq::monitor

namespace kq::shell {

class frmMain : public QMainWindow,
                public ShellHost,
                public CompilerHost,
                public ladder::LadderHost,
                public MenuCaptionSink {
public:
    // A bare settings file name lives in the settings folder. Without an editor given, the
    // SrcEdit control serves.
    explicit frmMain(const std::string& settingsFile = kIdeSettingsFile,
                     std::unique_ptr<SrcEditDispatch> editor = nullptr);
    ~frmMain() override;

    // The start-up (the form's Load): `argument` is the project named on the command line.
    void Form_Load(const std::string& argument = {}, bool hasArgument = false);

    // Tests answer the boxes and dialogs; the window never owns them.
    void setDialogs(ShellDialogs* dialogs) { dialogs_ = dialogs; }
    IdeRecords& records() { return *records_; }
    ProjectCommands& commands() { return *commands_; }

    // Controls, named as the form names them.
    QToolBar* tbrMain = nullptr;
    QFrame* tabFrame = nullptr;
    QTabBar* tabMain = nullptr;
    QComboBox* cboGotoFunction = nullptr;
    QComboBox* cboGotoSub = nullptr;
    QComboBox* cboGotoLabel = nullptr;
    QToolBar* tbrLadder = nullptr;
    ladder::LadderBoard* picBoard = nullptr;
    QPlainTextEdit* txtTemp = nullptr;
    QProgressBar* gagStatus = nullptr;
    QTimer* tmrSetFocusLadder = nullptr;
    QTimer* tmrMon = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuUtility = nullptr;
    QMenu* mnuEditBasic = nullptr;
    QMenu* mnuEditLadder = nullptr;
    QMenu* mnuDevice = nullptr;
    QMenu* mnuRunTop = nullptr;
    QMenu* mnuSetup = nullptr;
    QMenu* mnuHelpTop = nullptr;
    QMenu* mnuForceIO = nullptr;
    SrcEditDispatch& txtEditor() { return *editor_; }
    // Status-bar panel 1..5.
    QLabel* panel(int n) const { return panels_.at(static_cast<std::size_t>(n)); }
    // A menu item or menu by its control name ("mnuRun", "mnuLastOpen3", "mnuFile"), or null.
    QAction* menuItem(const std::string& name) const;
    // The toolbar button of an index of the toolbar (2 New ... 20 Watch window).
    QAction* toolbarButton(int index) const;
    // Menu captions by control name (UTF-8) and their visibility: the captions table applies
    // through them.
    bool setMenuCaption(const std::string& name, const std::string& caption) override;
    bool setMenuVisible(const std::string& name, bool visible) override;

    // The form's handlers.
    void LayoutControls();
    void tabMain_Click();
    void tbrMain_ButtonClick(int index);
    void tmrSetFocusLadder_Timer();
    void txtEditor_ChangeLine();
    void txtEditor_ChangeText();
    void txtEditor_PressRKey();
    void cboGoto_Click(GotoKind box);
    void mnuExit_Click();
    void mnuUseEng_Click();
    void mnuUseKor_Click();
    void mnuRef_Click();
    void mnuLadderSetup_Click();
    void mnuPCInterfaceSetup_Click();
    void mnuUpgradeHistory_Click();
    void mnuAboutKeldarStudio_Click();
    void mnuEditorEnvironment_Click();
    void mnuPrinterSetup_Click();
    void mnuDevice_Click(const std::string& model);
    void mnuPrintLadder_Click();
    void mnuViewrelayusage_Click();
    void mnuGotoLine_Click();
    void mnuSearch_Click();
    void mnuMonitor_Click();
    void mnuWatchwindow_Click();
    void tmrMon_Timer();
    monitor::LadderMonitorWindows& monitorWindows() { return *monitor_; }
    void mnuBasicDebugTerminal_Click();
    void mnuSetupPLC_Click(); // frmPlcSetup comes with the setup wizard

    // The monitor poll timer's interval follows the options dialog.
    void setMonitorInterval(int ms);
    // The board's colours and font after a change of the options.
    void applyBoardScheme(int color);

    // ShellHost and the build road's host.
    link::MsgResult messageBox(const std::string& text, const std::string& title, link::MsgIcon icon,
                               link::MsgButtons buttons) override;
    void setStatusPanel(int panel, const std::string& text) override;
    void progress(int value, int max) override;
    void stopMonitoring() override;
    void closeDebugTerminal() override;
    void downloadAndRun() override;
    void setRunEnabled(bool on) override;
    void mnuSave_Click() override;
    std::optional<std::string> saveObjectDialog(const std::string& fileName,
                                                const std::string& filter) override;
    std::optional<std::string> openObjectDialog(const std::string& filter) override;
    link::MsgResult askYesNoCancel(const std::string& text, const std::string& title) override;
    void focusEditor() override;
    void refreshEditor() override;
    void showDebugTerminal() override;
    SrcEditDispatch& editor() override { return *editor_; }
    std::optional<std::string> projectDialog(ProjectDialog kind, const std::string& filter) override;
    void setCaption(const std::string& caption) override;
    void resetGotoBoxes() override;
    void selectBasicTab() override;
    void recentFilesChanged() override;
    void clearBoardAndRails() override;
    void clearLadderUndo() override;
    void clearBookmarks() override;
    void focusBoard() override;

    // The compiler's host (texts in the ANSI code page).
    void messageBox(const std::string& text, const std::string& title) override;
    void gotoLine(int line) override;
    void setUserWordList(const std::string& word) override;
    std::string preprocess(const std::string& outputPath, const std::string& sysLibPath) override;
    void moveEditor(int left, int top, int width, int height) override;
    void clearGotoBox(GotoKind box, const std::string& caption) override;
    void addGotoBoxItem(GotoKind box, const std::string& spelling) override;
    void showGotoBoxes() override;
    int selectedTab() override;
    int ladderCellUnit() override;
    void boardRect(int& left, int& width, int& height) override;

    // The ladder side's host (texts in the ANSI code page).
    void messageBox(const std::string& text, const std::string& title, ladder::MessageIcon icon) override;
    void selectLadderTab() override;
    void setScrollMax(int row) override;
    void setScrollValue(int topRow) override;
    void redrawLadder() override;
    void printErrorMark(int x, int y) override;
    void drawCursor() override;
    void setMnemonicText(const std::string& ansiText) override;
    void rebuildRamMap() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildViews();
    void connectBoard();
    void buildStatusBar();
    // The width a status-bar panel has while it is empty.
    static int statusPanelWidth(int n);
    void buildMonitor();
    // Setup dialogs that the menu leaves open: they take the keyboard from the main window.
    void showSetupDialog(QDialog* form);
    // The ladder printout's PDF file as named after the project's ladder file, and the file it
    // goes to: that one, unless the user chose another in Print Setup for this very printout.
    std::string printoutPath() const;
    std::string ladderPrintoutFile() const;
    // Print Setup offering the ladder printout's file; true when the user accepted it.
    bool printerSetup();
    QAction* item(QMenu* menu, const char* name, const QString& caption, void (frmMain::*handler)() = nullptr,
                  const QKeySequence& shortcut = {});
    void placeEditor(const TwipRect& rect);
    // The layout for the window's present size, as a resize makes it.
    MainLayout currentLayout() const;
    // Where the board stands in that layout (the board widget itself starts lower, below the ladder
    // toolbar, so its height is no measure for the other views).
    TwipRect boardPlace() const;
    void place(QWidget* w, const TwipRect& rect);
    QComboBox* gotoBox(GotoKind box) const;
    void showGotoBoxesNow(bool show);
    void setLanguage(std::int16_t flag);
    void applyUiCaptions();
    void applyEditorHelpTexts();
    void applyStartupSettings();
    void writeScreen();
    bool Form_QueryUnload();
    void Form_Unload();
    std::string fromAnsi(const std::string& text) const;
    // Device commands and utility downloads on the records' port (the link picks its device).
    void onPort(void (link::DeviceCommands::*command)());
    void onUtility(void (link::UtilityDownloads::*command)());

    std::unique_ptr<SrcEditDispatch> editor_;
    std::unique_ptr<IdeRecords> records_;
    std::unique_ptr<ProjectCommands> commands_;
    // frmDebug and the process's docking flag; destroyed before the records it writes into.
    std::unique_ptr<monitor::DebugTerminal> debugTerminal_;
    // The ladder monitor, forced I/O, data modify and the watch window with their records.
    std::unique_ptr<monitor::LadderMonitorWindows> monitor_;
    QtShellDialogs ownDialogs_{this};
    ShellDialogs* dialogs_ = &ownDialogs_;
    // The PDF file that Print Setup last offered for the ladder printout and the one the user
    // accepted in its place.
    std::string setupOffered_, setupChosen_;
    std::array<QLabel*, 6> panels_{};
    std::map<int, QAction*> toolbar_;
    // The wizard's settings live as long as the window.
    WizardImage wizardImage_;
    std::unique_ptr<PlcSetupHost> wizardHost_;
    bool closingAllowed_ = false;
};

} // namespace kq::shell
