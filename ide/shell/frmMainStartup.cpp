// The main window's start-up, close and Exit, and the language switch.
#include "ide/shell/frmMain.h"

#include "benchaid/BenchAid.h"
#include "framework/qt/CFxTraceWnd.h"
#include "ide/ladder/qt/LadderToolbar.h"
#include "ide/shell/ProjectNames.h"
#include "ide/shell/StartupTables.h"
#include "ide/texts/SupportCode.h"
#include "platform/Folders.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <exception>

namespace kq::shell {

namespace {

// The editor control's help table.
class EditorHelp : public HelpTooltipSink {
public:
    explicit EditorHelp(SrcEditDispatch& editor) : editor_(editor) {}
    bool SetHelpTooltip(const std::string& phrase, const std::string& help) override {
        editor_.SetHelpTooltip(phrase, help);
        return true;
    }

private:
    SrcEditDispatch& editor_;
};

// The support library's drop-down tooltips.
class DropListTooltips : public DrlistTooltipSink {
public:
    bool bnhDrlistSetTooltip(const std::string& key, const std::string& text) override {
        ::bnhDrlistSetTooltip(key.c_str(), text.c_str());
        return true;
    }
};

// From the profile on, a step that fails is skipped and the start-up goes on with the next.
template <typename Step> void guarded(Step step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

void frmMain::Form_Load(const std::string& argument, bool hasArgument) {
    IdeRecords& r = *records_;
    // With the developer switch on, the first trace line of the program and of the libraries that
    // share its framework finds or opens the trace window, and a failure shows its box.
    FxUseTraceWindows();
    menuItem("mnuDeviceQxp43a")->setVisible(false);
    r.view.ColumnMode = 1;
    r.compiler.target.NotYetDownloaded = true;
    // mnuForceIO is never on the menu bar; its forced-I/O table belongs to the monitor.
    clearBookmarks();
    r.view.Spacing = 7;
    r.linkState.firstUse = true;
    r.project.BasicChanged = true;
    // The ladder toolbar's monitoring buttons and its undo ring come with the ladder editor.
    r.compiler.target.Qxp43aExpected = false;

    guarded([&] {
        r.profile = ProductProfile{};
        r.profile.SettingsFile = r.settings.file();
    });
    guarded(
        [&] { editor_->SetIconLink("KQL", "KELDAR FILE", linkedProgramPath(platform::executableDir())); });
    guarded([&] { r.compiler.resetAtIdeStart(); });
    guarded([&] {
        bnhDrlistSetEditboxWidth(kInputLineWidth);
        bnhDrlistSetList(1, 1, kLadderInstructionList);
        bnhDrlistSetList(2, 1, "");
        bnhDrlistSetList(3, 1, kCounterList);
    });
    guarded([&] { resetGotoBoxes(); });
    guarded([&] { editor_->LoadPreference(); });
    guarded([&] {
        for (const char* list : kKeywordLists)
            editor_->SetKeywordList(list);
    });
    r.linkState.debugTerminalHoldsPort = false;
    guarded([&] {
        const ScreenSettings screen = r.settings.readScreen();
        move(screen.left / kTwipsPerPixel, screen.top / kTwipsPerPixel);
        resize(storedFormWidth(screen.width) / kTwipsPerPixel, screen.height / kTwipsPerPixel);
        LayoutControls();
    });
    guarded([&] { applyStartupSettings(); });
    guarded([&] {
        setLanguage(bnhIsKorOs() != 0 ? -1 : 0);
        if (!r.profile.korean()) {
            menuItem("mnuDeviceQxp43a")->setVisible(false);
            menuItem("mnuRef")->setVisible(false);
        }
    });
    guarded([&] {
        applyUiCaptions();
        applyEditorHelpTexts();
    });
    r.linkState.monitoring = false;
    guarded([&] { rebuildRamMap(); });
    guarded([&] {
        ladder::ComputeCellMetrics(r.view, width() * kTwipsPerPixel);
        ladder::placeCursor(r.view, 1, 0);
        r.view.TopRow = 0;
        r.view.EndRow = 1;
    });
    r.options = ladder::kDefaultLadderOptions;
    guarded([&] {
        r.recent.load();
        recentFilesChanged();
    });
    guarded([&] { commands_->openAtStartup(argument, hasArgument); });
    guarded([&] { applyUiCaptions(); });
}

void frmMain::applyStartupSettings() {
    IdeRecords& r = *records_;
    r.setup = r.settings.readSetup();
    r.linkState.PortNum = static_cast<std::int16_t>(r.setup.portNum);
    r.view.Csai = static_cast<std::int16_t>(r.setup.csai);
    r.linkCtx.autoRun = r.setup.autorun;
    setMonitorInterval(r.setup.monSpeed * 100 + 100);
    const FontSettings font = r.settings.readFont();
    QFont board(QString::fromStdString(fromAnsi(font.name)));
    board.setPointSize(font.size > 0 ? font.size : 9);
    board.setBold(font.bold);
    board.setItalic(font.italic);
    picBoard->setFont(board);
    applyBoardScheme(r.setup.color);
}

void frmMain::applyBoardScheme(int color) {
    records_->view.palette = ladder::paletteForScheme(color == 1 ? 1 : 0);
    picBoard->redraw();
}

void frmMain::setMonitorInterval(int ms) {
    tmrMon->setInterval(ms);
}

void frmMain::setLanguage(std::int16_t flag) {
    records_->setLanguage(flag);
}

void frmMain::applyUiCaptions() {
    const ProductProfile& p = records_->profile;
    DropListTooltips dropList;
    SupportCode::SetUiCaptions(CaptionProfile{p.LanguageFlag, p.Title, p.ShortName}, *this, dropList);
    ladder::setLadderToolbarTips(*tbrLadder, p.LanguageFlag == -1);
}

void frmMain::applyEditorHelpTexts() {
    EditorHelp help(*editor_);
    SupportCode::SetEditorHelpTexts(records_->profile.LanguageFlag, help);
}

void frmMain::mnuUseEng_Click() {
    setLanguage(0);
    menuItem("mnuDeviceQxp43a")->setVisible(false);
    applyUiCaptions();
    applyEditorHelpTexts();
    menuItem("mnuUseKor")->setVisible(true);
    menuItem("mnuUseEng")->setVisible(false);
}

void frmMain::mnuUseKor_Click() {
    setLanguage(-1);
    menuItem("mnuDeviceQxp43a")->setVisible(true);
    applyUiCaptions();
    applyEditorHelpTexts();
    menuItem("mnuUseKor")->setVisible(false);
    menuItem("mnuUseEng")->setVisible(true);
}

bool frmMain::Form_QueryUnload() {
    return commands_->QueryUnload();
}

void frmMain::writeScreen() {
    // The same measures the start-up gives back: the frame's position and the client's size.
    records_->settings.writeScreen(x() * kTwipsPerPixel, y() * kTwipsPerPixel, width() * kTwipsPerPixel,
                                   height() * kTwipsPerPixel);
}

void frmMain::Form_Unload() {
    editor_->SavePreference();
    if (!isMaximized())
        writeScreen();
}

void frmMain::mnuExit_Click() {
    editor_->SavePreference();
    writeScreen();
    close();
}

} // namespace kq::shell
