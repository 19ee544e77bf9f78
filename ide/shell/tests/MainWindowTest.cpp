// The main window headless: start-up from a settings file and a project, the three views, the
// editor's events, the BASIC view's commands, the language switch, close and Exit, and the screens.
#include "ScriptedDialogs.h"
#include "ShellFakes.h"
#include "StartedWindow.h"

#include "editor/engine/CEdtEView.h"
#include "ide/ladder/LadderNotation.h"
#include "ide/ladder/qt/LadderToolbar.h"
#include "ide/shell/SrcEditControl.h"
#include "ide/shell/frmMain.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "testing/FullDisk.h"
#include "testing/ScopedCodePage.h"
#include "testing/SystemLanguage.h"
#include "testing/TempDir.h"
#include "testing/qt/ScreenShot.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace kq::shell::test {
namespace {

// The window is built on first use, so a test can arrange the settings home beforehand. It is
// declared last and so destroyed first, while the dialogs it points to and the folders still
// exist.
class MainWindowTest : public ::testing::Test {
protected:
    std::string makeProject(const std::string& name, const std::string& ladderText,
                            const std::string& basic) {
        // Calling this builds the window if there is none yet. Settings written afterwards still
        // count as long as they come before Form_Load.
        return writeProject(window().records(), dir, name, ladderText, basic);
    }
    void setting(const char* section, const char* key, const std::string& value) {
        platform::writePrivateProfileString(section, key, value, "qmstudio.ini");
    }
    // Every helper reaches the window through here, so the scripted dialogs are in place before
    // anything can ask a question.
    frmMain& window() {
        if (!main_) {
            main_ = std::make_unique<frmMain>();
            main_->setDialogs(&dialogs);
            // The file-type link is written into the test's own data folder, without the tools.
            editor().EditEngine().SetLinkToolRunner(nullptr);
        }
        return *main_;
    }
    // The reference cast throws std::bad_cast if the window's editor is of another type, so a
    // wrong editor ends the test at once instead of leading to a null pointer.
    CSrcEditCtrl& editor() { return dynamic_cast<SrcEditControl&>(window().txtEditor()).control(); }
    QWidget& editorView() { return *editor().GetEditorHWnd(); }
    // The editor's text as the engine keeps it: ANSI bytes, lines joined by CR LF.
    std::string editorText() {
        std::string text;
        editor().EditEngine().View().JFSave(text);
        return text;
    }
    // Lines count from 0 here, while the status panel counts from 1.
    std::string editorLine(int line) {
        std::string text;
        editor().EditEngine().View().GetTLText(line, text);
        return text;
    }
    // Typing in the editor; its events arrive as posted notifications.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to the editor's inner widget, and the window's panels and Saved flag change
        // only when the posted notifications have been delivered.
        QTest::keyClick(&editorView(), key, modifiers);
        QApplication::processEvents();
    }
    void type(const QString& text) {
        QTest::keyClicks(&editorView(), text);
        QApplication::processEvents();
    }
    QString panel(int n) { return window().panel(n)->text(); }
    bool visible(const char* item) { return window().menuItem(item)->isVisible(); }

    testing::ScopedXdgHome xdg;
    testing::TempDir dir;
    ScriptedDialogs dialogs;
    ShellDialogs* dialogsPointer = &dialogs;
    std::unique_ptr<frmMain> main_;
};

// Settings that cannot be written: the window says so once, with the file and the reason, and the
// file keeps what it had. The settings lie in a Korean folder and the system words its reason in
// Korean: the box shows both whole, in either language of the interface.
TEST_F(MainWindowTest, SettingsThatCannotBeWrittenAreReportedOnce) {
    // Code page and system language are set for this test's scope and must be in force before the
    // path and the reason are put into words.
    const testing::ScopedCodePage korean(949);
    const testing::ScopedSystemLanguage language("ko");
    testing::FullDisk disk;
    // Stops here on a system without a Korean wording for this error, where the comparison of the
    // reason would mean little.
    ASSERT_TRUE(language.translates(disk.error()));
    const std::string reason = testing::ScopedSystemLanguage::reason(disk.error());
    // Moves the settings onto the small disk. It must come before the first write, so that the
    // file which has to survive is created there.
    setenv("XDG_CONFIG_HOME", (disk.folder() / "설정").c_str(), 1);
    // Gives the file some content while there is still room; the failed writes are later checked
    // against it byte for byte.
    setting("Setup", "MonSpeed", "3");
    const std::string path = platform::profilePath("qmstudio.ini").string();
    const std::string before = testing::readFile(path);
    frmMain& w = window();
    w.Form_Load();
    // The disk is filled only after loading, so that the failures counted below come from the
    // writes that follow.
    disk.fill();
    // This is the first failing write. Exit then fails on its own keys too, yet only one box may
    // appear for the whole series.
    w.records().settings.WriteSetting("Setup", "MonSpeed", "7");
    w.mnuExit_Click(); // the window's place, four keys
    disk.free();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "File Save Error :" + path + "\r\n" + reason);
    EXPECT_EQ(dialogs.shown[0].title, "Keldar Studio  Error !");
    EXPECT_EQ(testing::readFile(path), before);
    // Once a write works again, the next failure is told again.
    ASSERT_TRUE(w.records().settings.WriteSetting("Setup", "MonSpeed", "4"));
    // The successful write above has re-armed the report; the switch to Korean makes the second
    // box show the other wording with the same path and reason.
    w.records().setLanguage(-1);
    disk.fill();
    w.records().settings.WriteSetting("Setup", "MonSpeed", "5");
    disk.free();
    // The first box is still in the list, so the new failure makes it two.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "파일 세이브도중 에러가 발생했습니다. " + path + "\r\n" + reason);
}

TEST_F(MainWindowTest, StartupReadsTheSettingsAndOpensTheRecentProject) {
    const std::string path = makeProject("Motor", "|P0| - (M0)\n[END]", "DIM A AS BYTE\r\nA = 1\r\n");
    // Out-of-range values on purpose: the assertions below show what the window makes of each one.
    setting("Screen", "Width", "5000");
    setting("Screen", "Top", "-200");
    setting("Setup", "Csai", "100");
    setting("Setup", "MonSpeed", "0");
    setting("LastOpen", "File1", path);
    setting("LastOpen", "File2", "/nowhere/old.kql");
    frmMain& w = window();
    // Called without arguments, Form_Load opens the project stored as File1 of LastOpen.
    w.Form_Load();
    w.show();

    EXPECT_EQ(w.windowTitle().toStdString(), "Keldar Studio  [ " + path + " ]");
    EXPECT_EQ(editorText(), "DIM A AS BYTE\r\nA = 1\r\n");
    EXPECT_EQ(w.records().grid.at(0, 0).Text, "P0");
    EXPECT_TRUE(w.records().project.Saved);
    // At 15 twips to the pixel, 9000 twips make a window 600 pixels wide.
    EXPECT_TRUE(panel(4).isEmpty());
    // Width 5000 reads as 8000; the layout widens it to 9000 twips.
    EXPECT_EQ(w.width(), 9000 / kTwipsPerPixel);
    // The stored 100 lies below the least value accepted and is raised to 150.
    EXPECT_EQ(w.records().view.Csai, 150);
    // The slowest-looking setting, 0, is the fast end: it gives a timer interval of 100 ms.
    EXPECT_EQ(w.tmrMon->interval(), 100);
    EXPECT_EQ(w.menuItem("mnuLastOpen1")->text().toStdString(), path);
    // The second recent entry is shown although its file does not exist; the third has no setting
    // and stays hidden.
    EXPECT_TRUE(visible("mnuLastOpen2"));
    EXPECT_FALSE(visible("mnuLastOpen3"));
    // An English user: no firmware-variant entry and no BASIC reference; Use English shown.
    EXPECT_FALSE(visible("mnuDeviceQxp43a"));
    EXPECT_FALSE(visible("mnuRef"));
    EXPECT_TRUE(visible("mnuUseEng"));
    EXPECT_FALSE(visible("mnuUseKor"));
    EXPECT_FALSE(visible("mnuEditLadder"));
    EXPECT_TRUE(w.records().compiler.target.NotYetDownloaded);
    EXPECT_EQ(w.records().compiler.target.ModelName, "QM520");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowTest, EveryCommandOfTheMenusIsThereWithItsShortcut) {
    frmMain& w = window();
    // With "none" the window starts on an untitled project and leaves the recent list alone.
    w.Form_Load("none", true);
    EXPECT_EQ(w.menuItem("mnuRun")->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_EQ(w.menuItem("mnuOpen")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(w.menuItem("mnuSave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(w.menuItem("mnuFrmdownRun")->shortcut(), QKeySequence(QStringLiteral("Ctrl+F1")));
    EXPECT_EQ(w.menuItem("mnuMonitor")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(w.mnuUtility->title(), QStringLiteral("Utility for MIRELKA"));
    EXPECT_EQ(w.mnuUtility->actions().size(), 6); // five entries and the separator
    // Each name is looked up and tested for null before its state is read, so a missing entry
    // fails with its name instead of crashing the run.
    for (const char* name : {"mnuNew",
                             "mnuImport",
                             "mnuSaveAs",
                             "mnuSaveObject",
                             "mnuPrint",
                             "mnuPrinterSetup",
                             "mnuDownloadfromobjectfile",
                             "mnuBmpDown",
                             "mnuTouchCal",
                             "mnuBmpDown2820",
                             "mnuTouchCal2820",
                             "mnuRTCset28",
                             "mnuExit",
                             "mnuFind",
                             "mnuReplace",
                             "mnuGotoLineBasic",
                             "mnuUndo",
                             "mnuRedo",
                             "mnuCopy",
                             "mnuCut",
                             "mnuPaste",
                             "mnuSelectAll",
                             "mnuLadderRun",
                             "mnuLadderStop",
                             "mnuReset",
                             "mnuClearAllMemory",
                             "mnuMakeROM",
                             "mnuCheckSyntax",
                             "mnuPCInterfaceSetup",
                             "mnuEditorEnvironment",
                             "mnuLadderSetup",
                             "mnuFirmwareDownload",
                             "mnuUpgradeHistory",
                             "mnuAboutKeldarStudio",
                             "mnuDeviceQV2720",
                             "mnuBasicDebugTerminal",
                             "mnuViewrelayusage",
                             "mnuPrintLadder",
                             "mnuBlockCopy",
                             "mnuGotoLine",
                             "mnuSearch",
                             "mnuMonitor",
                             "mnuWatchwindow"})
        EXPECT_TRUE(w.menuItem(name) && w.menuItem(name)->isEnabled()) << name;
    for (int button : {16, 18, 20})
        EXPECT_TRUE(w.toolbarButton(button)->isEnabled()) << button;
    // Restore rung has no command: it stays disabled rather than pretend.
    EXPECT_FALSE(w.menuItem("mnuRestoreDeletedLine")->isEnabled());
    EXPECT_EQ(w.toolbarButton(14)->text(), QStringLiteral("Download and Run"));
    // The item's name and its caption differ; code looks it up by name, the user sees QV2721C.
    EXPECT_EQ(w.menuItem("mnuDeviceQV2720")->text(), QStringLiteral("QV2721C"));
}

TEST_F(MainWindowTest, ViewsSwitchTheirControlsAndMenus) {
    const std::string path = makeProject("v", "|P0| - (M0)\n[END]", "A = 1\r\n");
    frmMain& w = window();
    w.Form_Load(path, true);
    w.show();
    // Loading marks the BASIC text as changed, which makes the first switch to the LADDER view
    // scan it; the flag must be down after that switch.
    EXPECT_TRUE(w.records().project.BasicChanged);

    w.tabMain->setCurrentIndex(1);
    EXPECT_TRUE(w.picBoard->isVisible());
    EXPECT_TRUE(w.tbrLadder->isVisible());
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(visible("mnuEditLadder"));
    EXPECT_FALSE(visible("mnuEditBasic"));
    // The board gets the keyboard through this timer after the switch, not within the switch
    // itself.
    EXPECT_TRUE(w.tmrSetFocusLadder->isActive());
    EXPECT_FALSE(w.records().project.BasicChanged); // rescanned once

    // Coming from LADDER matters here: the Mnemonic view leaves the Edit menu as it finds it, so
    // the ladder menu is the one expected.
    w.tabMain->setCurrentIndex(2);
    EXPECT_TRUE(w.txtTemp->isVisible());
    EXPECT_FALSE(w.picBoard->isVisible());
    EXPECT_TRUE(w.txtTemp->toPlainText().contains(QStringLiteral("P0")))
        << w.txtTemp->toPlainText().toStdString();
    EXPECT_TRUE(visible("mnuEditLadder")); // the Mnemonic view keeps the previous view's menu

    w.tabMain->setCurrentIndex(0);
    EXPECT_TRUE(editor().isVisible());
    EXPECT_FALSE(w.txtTemp->isVisible());
    EXPECT_TRUE(visible("mnuEditBasic"));
    EXPECT_EQ(panel(3), QStringLiteral("Line : 1"));
}

TEST_F(MainWindowTest, EditorEventsShowTheLineAndTheChangeAndCtrlRRuns) {
    frmMain& w = window();
    w.Form_Load("none", true);
    w.show();
    editor().SetTextFocus();
    for (int line = 1; line <= 9; ++line) {
        if (line > 1)
            type(Qt::Key_Return);
        type(QString::number(line));
    }
    EXPECT_EQ(panel(4), QStringLiteral("Modified"));
    EXPECT_FALSE(w.records().project.Saved);
    EXPECT_EQ(panel(3), QStringLiteral("Line : 9"));
    type(Qt::Key_Return);
    EXPECT_EQ(panel(3), QStringLiteral("Line : 10"));

    // Ctrl+R in the editor is Download and Run: with Auto Save on, the untitled project asks for
    // a name first, and cancelling it ends the road.
    type(Qt::Key_R, Qt::ControlModifier);
    // No file name was queued in the dialogs, so the save dialog counts as cancelled and the run
    // stops before any build.
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs[0].rfind("save KELDAR  Source file", 0), 0u);
    EXPECT_TRUE(w.records().project.SaveCancelled);
}

TEST_F(MainWindowTest, DeviceEntriesAndGotoBoxesDriveTheEditor) {
    frmMain& w = window();
    w.Form_Load("none", true);
    editor().MakeText("' motor\r\nCONST DEVICE = QM520\r\nFUNCTION Foo()\r\nEND FUNCTION\r\n");
    // The device line is the second one, index 1. Choosing a device replaces the model in it and
    // the line comes back in the editor's own keyword spelling.
    w.menuItem("mnuDeviceQV2720")->trigger();
    EXPECT_EQ(editorLine(1), "Const Device = QV2720");

    w.records().compiler.gotos[GotoKind::Function].append("FOO", 3);
    w.addGotoBoxItem(GotoKind::Function, "Foo");
    w.cboGotoFunction->setEditText(QStringLiteral("foo"));
    w.cboGoto_Click(GotoKind::Function);
    EXPECT_EQ(editor().GetCurrentLine(), 2);
}

TEST_F(MainWindowTest, TheWizardsProgramReplacesTheEditorText) {
    frmMain& w = window();
    w.Form_Load("none", true);
    editor().MakeText("old");
    // Set by hand so that the false expected below can come only from the text which the host puts
    // in.
    w.records().project.Saved = true;
    PlcSetupHost host(w.records(), dialogsPointer, w.txtEditor());
    host.makeText("CONST DEVICE = QM520\r\nDIM A AS BYTE\r\n");
    // The change report is posted, so the panel and the Saved flag are right only after the events
    // have run.
    QApplication::processEvents();
    // The editor spells the known keywords its own way.
    EXPECT_EQ(editorText(), "Const Device = QM520\r\nDim A As Byte\r\n");
    EXPECT_EQ(panel(4), QStringLiteral("Modified"));
    EXPECT_FALSE(w.records().project.Saved);
    EXPECT_EQ(host.product().title, "Keldar Studio ");
    w.menuItem("mnuSetupPLC")->trigger();
    // Exactly one modal window also shows that filling in the text above opened none.
    EXPECT_EQ(dialogs.modals, 1);
}

TEST_F(MainWindowTest, LanguageSwitchShowsTheOtherEntry) {
    frmMain& w = window();
    w.Form_Load("none", true);
    // A fresh window offers Use English even though it already speaks English; choosing it stores
    // flag 0 and brings up the Korean entry instead.
    w.menuItem("mnuUseEng")->trigger();
    EXPECT_FALSE(visible("mnuUseEng"));
    EXPECT_TRUE(visible("mnuUseKor"));
    EXPECT_EQ(w.records().profile.LanguageFlag, 0);
    w.menuItem("mnuUseKor")->trigger();
    EXPECT_EQ(w.records().profile.LanguageFlag, -1);
    // The compiler and the link each keep a language flag of their own, and the switch has to
    // reach both.
    EXPECT_TRUE(w.records().compiler.korean);
    EXPECT_TRUE(w.records().linkCtx.profile.korean);
    EXPECT_TRUE(visible("mnuDeviceQxp43a"));
    EXPECT_TRUE(visible("mnuUseEng"));
    EXPECT_FALSE(visible("mnuUseKor"));
    // The captions table rewrites the menus; the tabs, the language entries and the reference stay.
    EXPECT_EQ(w.mnuFile->title(), QStringLiteral("파일(&F)"));
    EXPECT_EQ(w.menuItem("mnuRun")->text(), QStringLiteral("다운로드 후 실행(&R)"));
    EXPECT_EQ(w.menuItem("mnuAboutKeldarStudio")->text(), QStringLiteral("Keldar Studio  정보(&A)..."));
    EXPECT_EQ(w.menuItem("mnuUseEng")->text(), QStringLiteral("Use English menu"));
    EXPECT_EQ(w.tabMain->tabText(1), QStringLiteral("        LADDER        "));
    EXPECT_GT(editor().EditEngine().View().m_helpTable.size(), 0u);
    // Going back must restore the English captions, which shows that the table is applied in both
    // directions.
    w.menuItem("mnuUseEng")->trigger();
    EXPECT_EQ(w.mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(w.menuItem("mnuRun")->text(), QStringLiteral("Download && &Run"));
    w.menuItem("mnuUseKor")->trigger();
    // Messages shown from now on are Korean.
    w.records().linkState.monitoring = true;
    // The monitor flag was set by hand, without a module, because New refuses to work during
    // monitoring and so gives a message whose language can be read.
    w.commands().mnuNew_Click();
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, "모니터링 상태에서는 사용할 수 없습니다.");
}

TEST_F(MainWindowTest, CloseAsksOnlyAfterAChangeAndExitKeepsTheGeometry) {
    frmMain& w = window();
    w.Form_Load("none", true);
    w.show();
    w.move(40, 60);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(dialogs.shown.empty());
    // The position is stored in twips: 40 pixels times 15 is 600.
    EXPECT_EQ(platform::getPrivateProfileInt("Screen", "Left", 0, "qmstudio.ini"), 40 * kTwipsPerPixel);

    // Closing hid the window but the object lives on, so the same window can be shown again for
    // the second half.
    w.show();
    editor().SetTextFocus();
    type(QStringLiteral("x"));
    // Cancel must leave the window open. The answer is queued before Exit because the question is
    // asked inside that call.
    dialogs.answers = {link::MsgResult::Cancel};
    w.menuItem("mnuExit")->trigger();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "The source has changed.\r\nDo you want to save the change ?");
    EXPECT_EQ(dialogs.shown[0].title, "Keldar Studio  ");
}

TEST_F(MainWindowTest, AMaximisedWindowKeepsTheStoredGeometryButExitWritesIt) {
    frmMain& w = window();
    w.Form_Load("none", true);
    w.showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(w.isMaximized());
    EXPECT_TRUE(w.close());
    // The default of -1 comes back only when the key is absent, so closing while maximised wrote
    // no width at all.
    EXPECT_EQ(platform::getPrivateProfileInt("Screen", "Width", -1, "qmstudio.ini"), -1);
    // The close above hid the window, so it is maximised again before Exit, which does store the
    // width it has on screen.
    w.showMaximized();
    w.menuItem("mnuExit")->trigger();
    EXPECT_EQ(platform::getPrivateProfileInt("Screen", "Width", -1, "qmstudio.ini"),
              w.width() * kTwipsPerPixel);
}

TEST_F(MainWindowTest, StatusPanelsShowTheirWholeTextAtTheStartSize) {
    frmMain& w = window();
    w.Form_Load("none", true);
    w.show();
    // The editor's own line report arrives first; the texts below are the last word.
    QApplication::processEvents();
    const std::pair<int, std::string> texts[] = {
        {5, "Program :  42 /  81920 Bytes,  Data :  118 /  2048 Bytes"},
        {2, "Now Downloading..."},
        {3, "Line : 12345"},
        {4, "Modified"},
    };
    // All texts are set before any is measured, because the panels share the width of one status
    // bar and a long one could squeeze its neighbours.
    for (const auto& [n, text] : texts)
        w.setStatusPanel(n, text);
    QApplication::processEvents();
    for (const auto& [n, text] : texts) {
        QLabel* label = w.panel(n);
        EXPECT_EQ(label->text().toStdString(), text);
        // The text fits if the label's inner width is at least the width the font needs; anything
        // less would cut it off.
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
            << "panel " << n;
    }
    testing::saveScreen(w, QStringLiteral("frmMain_status_usage_en"));
}

TEST_F(MainWindowTest, MnemonicListingHeaderReadsInTheChosenLanguage) {
    const std::string path = makeProject("Listing", "|P0| - (M0)\n[END]", "DIM A AS BYTE\r\n");
    frmMain& w = window();
    w.Form_Load(path, true);
    w.show();
    for (int language : {0, -1}) {
        w.menuItem(language ? "mnuUseKor" : "mnuUseEng")->trigger();
        w.tabMain->setCurrentIndex(2);
        QApplication::processEvents();
        const QString header = w.txtTemp->toPlainText().section(QLatin1Char('\n'), 0, 0);
        ASSERT_FALSE(header.isEmpty());
        // Hangul shows that the header is Korean. Characters from 0x80 to 0xFF would mean code
        // page bytes taken for Latin-1: 가 is B0 A1 in code page 949 and would read as °¡.
        bool hangul = false, latin1 = false;
        for (QChar c : header) {
            hangul = hangul || c.script() == QChar::Script_Hangul;
            latin1 = latin1 || (c.unicode() >= 0x80 && c.unicode() <= 0xFF);
        }
        EXPECT_EQ(hangul, language != 0) << header.toStdString();
        EXPECT_FALSE(latin1) << header.toStdString();
        // QTabBar reports a change only when the index really changes, so the view is left here to
        // have the listing built anew in the next language.
        w.tabMain->setCurrentIndex(0);
    }
}

// Where a view ends, in the client area's coordinates.
int rightEdge(const QWidget& view, const QWidget& client) {
    // The point lies one past the last pixel, so a view that fills the client area gives exactly
    // the client's width.
    return view.mapTo(&client, QPoint(view.width(), 0)).x();
}

TEST_F(MainWindowTest, AWideWindowKeepsItsSizeAndLaysItsViewsOutInIt) {
    frmMain& w = window();
    w.Form_Load("none", true);
    w.show();
    // Wider than the stored-size bound of 21000 twips (1400 pixels), as a maximised window is.
    for (const QSize size : {QSize(1600, 1000), QSize(2400, 1300), QSize(700, 500)}) {
        w.resize(size);
        QApplication::processEvents();
        EXPECT_EQ(w.size(), size);
        const QWidget& client = *w.centralWidget();
        // Each round ends on BASIC, so going to LADDER first makes both steps real view changes at
        // the new size.
        for (int tab : {1, 0}) {
            w.tabMain->setCurrentIndex(tab);
            QApplication::processEvents();
            QWidget& view = tab ? static_cast<QWidget&>(*w.picBoard) : editorView();
            EXPECT_LE(rightEdge(view, client), client.width()) << size.width();
            // The view must also use the width: in a client area of 1600 pixels its edge has to
            // lie from 1561 to 1600.
            EXPECT_GT(rightEdge(view, client), client.width() - 40) << size.width();
            EXPECT_LE(view.mapTo(&client, QPoint(0, view.height())).y(), client.height()) << size.width();
            if (tab == 1 && size.width() == 1600)
                testing::saveScreen(testing::renderWidget(w), QStringLiteral("frmMain_LADDER_wide"));
        }
    }
    // Narrower than the least width the window snaps to 9000 twips.
    w.resize(300, 300);
    QApplication::processEvents();
    // 9000 twips at 15 to the pixel are 600 pixels, although 300 were asked for.
    EXPECT_EQ(w.width(), 9000 / kTwipsPerPixel);
}

// However the BASIC view comes back or a project opens, the editor stands where a resize puts it:
// the ladder toolbar, which pushes the board down, leaves no grey band below the editor.
TEST_F(MainWindowTest, TheEditorStandsWhereAResizePutsIt) {
    // The program declares a function so that the syntax check at the end has something to put
    // into the goto lists.
    const std::string path = makeProject("band", "|P0| - (M0)\n[END]", "FUNCTION Foo()\r\nEND FUNCTION\r\n");
    frmMain& w = window();
    w.Form_Load("none", true);
    w.resize(900, 600);
    w.show();
    const QWidget& view = *w.txtEditor().widget();
    const auto expectResizePlace = [&](const std::string& after) {
        // Has to be a copy: geometry() returns a reference to the live rectangle, which the layout
        // call on the next line may change. That call also leaves the editor in its proper place
        // for the next step.
        const QRect placed = view.geometry();
        w.LayoutControls();
        EXPECT_EQ(placed, view.geometry()) << after << ": bottom " << placed.bottom()
                                           << ", a resize puts it at " << view.geometry().bottom();
    };
    dialogs.files = {path};
    w.menuItem("mnuOpen")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(w.records().project.ProjectPath, path);
    expectResizePlace("open");
    // BASIC is reached once from LADDER and once from Mnemonic, since each leaves the controls in
    // a different state.
    for (int tab : {1, 0, 2, 0}) {
        w.tabMain->setCurrentIndex(tab);
        QApplication::processEvents();
        if (tab == 0)
            expectResizePlace("back to BASIC");
    }
    // A build that fills the goto lists moves the editor below their boxes.
    w.menuItem("mnuCheckSyntax")->trigger();
    QApplication::processEvents();
    // Without this the last check would pass with the lists hidden; on failure the first box shown
    // tells why the build stopped.
    ASSERT_TRUE(w.records().compiler.ShowGotoLists) << (dialogs.shown.empty() ? "" : dialogs.shown[0].text);
    expectResizePlace("check syntax");
}

TEST_F(MainWindowTest, SetupDialogsTakeTheKeyboardFromTheBoard) {
    frmMain& w = window();
    w.Form_Load("none", true);
    w.show();
    // Keyboard focus belongs to the active window, so the window is activated before the dialogs
    // are tried.
    w.activateWindow();
    expectSetupDialogsKeepTheKeys(w);
}

TEST_F(MainWindowTest, AnUntitledProjectBuildsInThePerUserFolder) {
    // Strays that an older build left in the working folder would hide what this run writes.
    const char* const strays[] = {".$$$", "Untitled.$$$", "Untitled.obj"};
    // Removing a file that is not there is no error, so a clean working folder passes through
    // unchanged.
    for (const char* stray : strays)
        std::filesystem::remove(stray);
    const std::string path = makeProject("first", "[END]", "PRINT 1\r\n");
    frmMain& w = window();
    w.Form_Load(path, true);
    // A marker in place of the first project's build file: if New kept the old project's path, the
    // scan or the syntax check would overwrite it.
    dir.write("first.$$$", "first's own build");
    // New, some text, then the LADDER view (which scans the aliases) and Check Syntax.
    w.menuItem("mnuNew")->trigger();
    type(QStringLiteral("DIM NEWONE AS BYTE"));
    type(Qt::Key_Return);
    // The switch to LADDER scans the typed text and thereby writes the build file looked for
    // below, before any explicit build.
    w.tabMain->setCurrentIndex(1);
    w.tabMain->setCurrentIndex(0);
    const std::filesystem::path build = platform::buildDir() / "Untitled.$$$";
    ASSERT_TRUE(std::filesystem::exists(build));
    // The typed name proves that the file comes from this run and not from an earlier untitled
    // build.
    EXPECT_NE(testing::readFile(build).find("NEWONE"), std::string::npos);
    w.menuItem("mnuCheckSyntax")->trigger();
    EXPECT_EQ(dir.read("first.$$$"), "first's own build");
    for (const char* stray : strays)
        EXPECT_FALSE(std::filesystem::exists(stray)) << stray;
}

TEST_F(MainWindowTest, ThePositionPanelFollowsTheViewInFront) {
    frmMain& w = window();
    w.Form_Load(makeProject("pos", "|P0| - (M0)\n[END]", "A = 1\r\n"), true);
    w.show();
    // Indexed by tab: 0 is BASIC and 1 is LADDER. Mnemonic, tab 2, has no entry and shows no
    // position, so the loop deals with it before using the index.
    const char* const starts[2] = {"Line : ", "X:"};
    // The order enters Mnemonic from both other views and leaves it to both, so a position left
    // over from either one would be noticed.
    for (int tab : {1, 2, 0, 2, 1}) {
        w.tabMain->setCurrentIndex(tab);
        QApplication::processEvents();
        if (tab == 2) {
            EXPECT_TRUE(panel(3).isEmpty()) << panel(3).toStdString();
        } else {
            EXPECT_TRUE(panel(3).startsWith(QString::fromLatin1(starts[tab])))
                << tab << panel(3).toStdString();
        }
        // The board's redraws during a build never write into another view's panel.
        w.drawCursor();
        if (tab != 1) {
            EXPECT_FALSE(panel(3).startsWith(QStringLiteral("X:"))) << tab;
        }
    }
}

TEST_F(MainWindowTest, ScreensOfTheThreeViewsInEnglishAndKorean) {
    const std::string path = makeProject("Screens", "|P0| - (M0)\n|P1| - (M1)\n[END]",
                                         "' the pump\r\nDIM A AS INTEGER\r\nDO\r\n  A = A + 1\r\n  PRINT "
                                         "\"A = \", A\r\nLOOP\r\n");
    frmMain& w = window();
    w.Form_Load(path, true);
    w.resize(900, 600);
    w.show();
    const char* views[3] = {"BASIC", "LADDER", "Mnemonic"};
    for (int language : {0, -1}) {
        w.menuItem(language ? "mnuUseKor" : "mnuUseEng")->trigger();
        for (int tab = 0; tab < 3; ++tab) {
            w.tabMain->setCurrentIndex(tab);
            QApplication::processEvents();
            const QImage image = testing::renderWidget(w);
            // The pictures are saved for viewing and not compared; the assertion only makes sure
            // that something was rendered.
            EXPECT_GT(image.width(), 0);
            testing::saveScreen(image, QStringLiteral("frmMain_%1_%2")
                                           .arg(QString::fromLatin1(views[tab]),
                                                language ? QStringLiteral("ko") : QStringLiteral("en")));
        }
    }
    // The LADDER view shows the board in its white scheme.
    w.tabMain->setCurrentIndex(1);
    const QImage ladder = testing::renderWidget(w);
    // The picture covers the whole window, so the board's corner is mapped into window coordinates
    // before its pixels are counted.
    const QRect board(w.picBoard->mapTo(&w, QPoint(0, 0)), w.picBoard->size());
    // More than half of the board has to be pure white, which leaves room for the grid, the
    // symbols and the cursor.
    EXPECT_GT(testing::countPixels(ladder, QColor(255, 255, 255), board), board.width() * board.height() / 2);

    // The ladder toolbar's pictures keep their size above the board, each button named in the
    // interface language.
    const QToolBar& bar = *w.tbrLadder;
    const QWidget* contact = bar.widgetForAction(ladder::ladderToolbarButton(bar, 3));
    ASSERT_NE(contact, nullptr);
    EXPECT_GE(contact->height(), ladder::kLadderToolbarIconSize);
    EXPECT_GT(w.picBoard->y(), bar.geometry().bottom());
    // The loop ended in Korean, so the Korean tip comes first; switching back must change the tip
    // on the existing button.
    EXPECT_EQ(ladder::ladderToolbarButton(bar, 15)->toolTip(), QString::fromUtf8("Rung 삽입"));
    w.menuItem("mnuUseEng")->trigger();
    EXPECT_EQ(ladder::ladderToolbarButton(bar, 15)->toolTip(), QStringLiteral("Insert rung"));
}

} // namespace
} // namespace kq::shell::test
