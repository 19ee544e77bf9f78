// The ladder options, port setup, upgrade history and about dialogs.
#include "ScriptedDialogs.h"
#include "ShellFakes.h"

#include "ide/ladder/LadderNotation.h"
#include "ide/shell/frmAbout.h"
#include "ide/shell/frmMain.h"
#include "ide/shell/frmOption.h"
#include "ide/shell/frmPortSetup.h"
#include "ide/shell/frmUpgrade.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "testing/PtyPair.h"
#include "testing/TempDir.h"
#include "testing/qt/ScreenShot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace kq::shell::test {
namespace {

// Drives the shell's dialogs in two ways. The DialogsTest fixture runs a main window on scripted
// dialogs, builds the forms on that window's records, and checks both the records and what
// setupInt reads back from qmstudio.ini, where -99 stands for a key that is not there. The later
// tests open real Qt dialogs, which block their caller. They therefore queue a zero-delay timer
// before the blocking call, and its callback runs inside the dialog's own event loop, notes what
// is shown and closes the dialog.
int setupInt(const char* key) {
    return platform::getPrivateProfileInt("Setup", key, -99, "qmstudio.ini");
}

class DialogsTest : public ::testing::Test {
protected:
    DialogsTest() {
        // Goes before Form_Load, so the window already has the scripted dialogs while it loads.
        main.setDialogs(&dialogs);
        main.Form_Load("none", true);
    }
    // Redraws and the monitor interval are only recorded, but the colour scheme goes to the real
    // main window, so a test can check the palette in its records. The callbacks hold `this`, so a
    // form given these targets must not outlive the fixture.
    OptionTargets targets() {
        OptionTargets t;
        t.redrawBoard = [this] { ++redraws; };
        t.setMonitorInterval = [this](int ms) { interval = ms; };
        t.applyColorScheme = [this](int c) { main.applyBoardScheme(c); };
        return t;
    }

    // Members are built in this order and destroyed in reverse: the settings home is in place
    // before `main` exists, and `dialogs`, which `main` is given by pointer, outlives it.
    testing::ScopedXdgHome xdg;
    ScriptedDialogs dialogs;
    frmMain main;
    int redraws = 0;
    int interval = -1;
};

TEST_F(DialogsTest, LadderOptionsTakeEffectAndAreStoredAtOnce) {
    IdeRecords& r = main.records();
    frmOption form(r, dialogs, targets());
    EXPECT_EQ(form.SliderSpace->value(), 1); // Csai 400
    EXPECT_TRUE(form.optcolor[1]->isChecked());
    EXPECT_TRUE(form.optColumns[0]->isChecked()); // 8 columns at start-up
    testing::saveScreen(form, QStringLiteral("frmOption"));

    // The slider does not rest on 2: from 1 it goes on to 3, which gives a Csai of 480 where 1
    // stood for 400.
    form.SliderSpace->setValue(2);
    EXPECT_EQ(form.SliderSpace->value(), 3);
    EXPECT_EQ(r.view.Csai, 480);
    EXPECT_EQ(setupInt("Csai"), 480);
    EXPECT_GT(redraws, 0);

    // The settings file keeps the slider position, 0, while the callback gets the interval in
    // milliseconds, 100.
    form.SliderMonSpeed->setValue(0);
    EXPECT_EQ(interval, 100);
    EXPECT_EQ(setupInt("MonSpeed"), 0);

    form.optcolor[0]->click();
    EXPECT_EQ(setupInt("Color"), 0);
    EXPECT_EQ(r.view.palette.BoardColor, (ladder::Rgb{0, 0, 0}));

    // A click toggles the box, so the stored 0 also shows that it was ticked when the form opened.
    form.chkAutoRun->click();
    EXPECT_EQ(setupInt("Autorun"), 0);
    EXPECT_FALSE(r.linkCtx.autoRun);
    form.chkAutoSave->click();
    EXPECT_EQ(setupInt("Autosave"), 0);
}

TEST_F(DialogsTest, EightColumnsAreRefusedWhenAnOddColumnHoldsAContact) {
    IdeRecords& r = main.records();
    // The leading dash takes up the first cell, which moves the contact P0 on to an odd column.
    ladder::parseLadderNotation(r.grid, "- |P0| - (M0)\n[END]");
    frmOption form(r, dialogs, targets());
    form.optColumns[1]->click();
    // ColumnMode runs against the button index: button 1, for 16 columns, gives mode 0.
    EXPECT_EQ(r.view.ColumnMode, 0);
    form.optColumns[0]->click();
    // One box in all: the switch to 16 columns went through silently, and only the way back to 8
    // was refused.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Ladder Config Error !");
    EXPECT_EQ(dialogs.shown[0].text, "Can not change to 8 columns, already use 16 columns.");
    // The refusal also has to put the radio button back, since the click had already moved the
    // mark to 8 columns.
    EXPECT_TRUE(form.optColumns[1]->isChecked());
    EXPECT_EQ(r.view.ColumnMode, 0);
}

TEST_F(DialogsTest, PortListKeepsPortsUpToFifteenAndSelectsTheCurrentOne) {
    IdeRecords& r = main.records();
    // PortNum counts from 0 and the list shows numbers from 1, so 2 selects the entry "3". Port 17
    // is left out, which leaves two entries.
    r.linkState.PortNum = 2;
    frmPortSetup form(r, dialogs, [] { return std::string("1,3,17"); });
    ASSERT_EQ(form.cboComport->count(), 2);
    EXPECT_EQ(form.cboComport->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(form.cboComport->currentText(), QStringLiteral("3"));
    testing::saveScreen(form, QStringLiteral("frmPortSetup"));
    form.Command1->click();
    EXPECT_EQ(setupInt("PortNum"), 2);

    // With no ports the combo box shows "none" and is disabled. Command1 must then leave the
    // stored port alone: the 2 written by the first form is still there afterwards.
    frmPortSetup none(r, dialogs, [] { return std::string(); });
    EXPECT_FALSE(none.cboComport->isEnabled());
    EXPECT_FALSE(none.cmdPortCheck->isEnabled());
    EXPECT_EQ(none.cboComport->currentText(), QStringLiteral("none"));
    none.Command1->click();
    EXPECT_EQ(setupInt("PortNum"), 2);
}

TEST_F(DialogsTest, PortDeviceIsShownBesideItsNumber) {
    testing::PtyPair pty;
    // Written before the form is built, because the form takes its port list on construction. This
    // test uses the real availablePortText, so the entry has to turn up both in the list and as
    // the device path.
    platform::writePrivateProfileString("Ports", "COM2", pty.slavePath(), "qmstudio.ini");
    IdeRecords& r = main.records();
    r.linkState.PortNum = 1;
    frmPortSetup form(r, dialogs, availablePortText);
    EXPECT_EQ(form.cboComport->currentText(), QStringLiteral("2"));
    EXPECT_EQ(form.lblDevice->text().toStdString(), pty.slavePath());
}

TEST_F(DialogsTest, EchoTestWithALoopBackAndWithNothingAttached) {
    testing::PtyPair pty;
    platform::writePrivateProfileString("Ports", "COM1", pty.slavePath(), "qmstudio.ini");
    IdeRecords& r = main.records();
    r.linkState.PortNum = 0;
    r.linkState.firstUse = false;
    r.linkCtx.timings.longWaitMs = 300;
    frmPortSetup form(r, dialogs, [] { return std::string("1"); });

    std::atomic<bool> stop{false};
    // Plays the loop-back plug by sending back whatever the port writes. It needs a thread of its
    // own because the click below runs the whole echo test before it returns. The 50 ms read limit
    // lets the loop look at `stop` even when nothing arrives.
    std::thread loop([&] {
        while (!stop) {
            const std::string bytes = pty.readMaster(4, std::chrono::milliseconds(50));
            if (!bytes.empty())
                pty.writeMaster(bytes);
        }
    });
    // Answers the question that comes first; the second box shown is the result.
    dialogs.answers = {link::MsgResult::Yes};
    form.cmdPortCheck->click();
    // The thread is joined before the first ASSERT, which may return from the test: destroying a
    // std::thread that is still joinable ends the process.
    stop = true;
    loop.join();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "Good");
    EXPECT_EQ(dialogs.shown[1].title, " Keldar Studio ");
    EXPECT_TRUE(r.port.isOpen());

    // A good test leaves the port open, so it is closed here to let the next check start from a
    // closed port. With the echo thread gone nothing answers any more, and the failed check must
    // leave the port closed.
    r.port.close();
    dialogs.shown.clear();
    dialogs.answers = {link::MsgResult::Yes};
    form.cmdPortCheck->click();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    // rfind with position 0 matches only at the start, so text after this prefix does not matter.
    EXPECT_EQ(dialogs.shown[1].text.rfind("RS232C Port Error !!  Check Cable or Power", 0), 0u);
    EXPECT_FALSE(r.port.isOpen());

    dialogs.shown.clear();
    // With No only the question is shown: no test runs and no result follows.
    dialogs.answers = {link::MsgResult::No};
    form.cmdPortCheck->click();
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(DialogsTest, UpgradeHistoryFollowsTheUserLanguageFile) {
    testing::TempDir folder;
    // Only the Korean file exists, yet the user is not Korean. The window must stay empty rather
    // than fall back to the other language, and a missing file raises no box.
    folder.write("upgrade.txt", "only korean\r\n");
    frmUpgrade empty(folder.path(), false, "Keldar Studio ", dialogs);
    EXPECT_TRUE(empty.txtUpgrade->toPlainText().isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());

    folder.write("upgrade_eng.txt", "4.5 Download and Run\r\n4.4 Ladder import\r\n4.3 Watch window\r\n");
    frmUpgrade form(folder.path(), false, "Keldar Studio ", dialogs);
    EXPECT_EQ(form.txtUpgrade->toPlainText(),
              QStringLiteral("4.5 Download and Run\n4.4 Ladder import\n4.3 Watch window\n"));
    EXPECT_TRUE(form.txtUpgrade->textCursor().atEnd());
    testing::saveScreen(form, QStringLiteral("frmUpgrade"));

    // A line longer than the window wraps instead of asking for sideways scrolling.
    QString longLine;
    // Gives 270 characters, ten words of 6 and thirty of 7 with their spaces, far more than fits
    // the 560 pixel window.
    for (int i = 0; i < 40; ++i)
        longLine += QStringLiteral("word%1 ").arg(i);
    folder.write("upgrade_eng.txt", longLine.toStdString() + "\r\n");
    frmUpgrade wide(folder.path(), false, "Keldar Studio ", dialogs);
    wide.show();
    // Lets the shown window be laid out first, since the scroll bar's range depends on the width
    // the text box really has.
    QApplication::processEvents();
    EXPECT_EQ(wide.txtUpgrade->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(wide.txtUpgrade->document()->size().height(), 1.5);
}

TEST_F(DialogsTest, TheProgramFolderHoldsTheHistoryInBothLanguages) {
    frmUpgrade english(platform::resourceDir(), false, "Keldar Studio ", dialogs);
    frmUpgrade korean(platform::resourceDir(), true, "Keldar Studio ", dialogs);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(english.txtUpgrade->toPlainText().startsWith(QStringLiteral("Keldar Studio 4.5")));
    // Hangul comes out right only if the file's bytes are converted from code page 949.
    EXPECT_TRUE(korean.txtUpgrade->toPlainText().contains(QStringLiteral("리눅스")));
    testing::saveScreen(korean, QStringLiteral("frmUpgrade_ko"));
}

TEST_F(DialogsTest, AboutBoxClosesOnAClick) {
    frmAbout about("Keldar Studio ");
    // Shown first, or the check for a hidden window at the end would hold without any click.
    about.show();
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version 4.5"));
    testing::saveScreen(about, QStringLiteral("frmAbout"));
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(about.isVisible());
}

TEST_F(DialogsTest, HelpMenuOpensItsWindowsModally) {
    main.menuItem("mnuAboutKeldarStudio")->trigger();
    main.menuItem("mnuUpgradeHistory")->trigger();
    EXPECT_EQ(dialogs.modals, 2);
}

TEST_F(DialogsTest, FirstLadderPrintoutAsksWherePrintingFailsAloud) {
    testing::TempDir dir;
    const std::string path = writeProject(main.records(), dir, "pump", "|P0| - (M0)\n[END]", "");
    main.Form_Load(path, true);
    // A fresh start: no printer set up and none named by the system.
    dialogs.chosen = false;
    // Stands for a user who cancels the printer setup: no file is written and no error box
    // appears.
    dialogs.acceptPrinter = false;
    main.menuItem("mnuPrintLadder")->trigger();
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    // The file offered is the project path with ".pdf" added, so pump.kql gives pump.kql.pdf.
    EXPECT_EQ(dialogs.fileDialogs.back(), "printer " + (dir / "pump.kql.pdf").string());
    EXPECT_FALSE(dir.exists("pump.kql.pdf"));
    EXPECT_TRUE(dialogs.shown.empty());

    dialogs.acceptPrinter = true;
    main.menuItem("mnuPrintLadder")->trigger();
    EXPECT_EQ(dir.read("pump.kql.pdf").rfind("%PDF", 0), 0u);
    // Set up once, the next printout goes straight to the printer.
    dir.write("pump.kql.pdf", "");
    dialogs.answers = {link::MsgResult::Yes};
    main.menuItem("mnuPrintLadder")->trigger();
    // Still two, one for the cancelled setup and one for the accepted one; this printout asked for
    // no printer.
    EXPECT_EQ(dialogs.fileDialogs.size(), 2u);
    EXPECT_EQ(dir.read("pump.kql.pdf").rfind("%PDF", 0), 0u);
    dialogs.shown.clear();

    // A printer that cannot start the job: the user is told, and the printer is replaced.
    main.records().project.ProjectPath = (dir / "no such folder" / "pump.kql").string();
    main.menuItem("mnuPrintLadder")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // Two spaces, because the program title itself ends in one and " Error !" begins with another.
    EXPECT_EQ(dialogs.shown[0].title, "Keldar Studio  Error !");
    EXPECT_EQ(dialogs.printerResets, 1);
}

TEST(ShellMessageBoxes, AreWideEnoughForTheirTitle) {
    QWidget owner;
    QtShellDialogs dialogs(&owner);
    const QString title = QStringLiteral("Keldar Studio BASIC Compile Error !");
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The width of the title in bold, plus 100 pixels for the rest of the title bar.
    const int room = QFontMetrics(bold).horizontalAdvance(title) + 100;
    for (int kind = 0; kind < 2; ++kind) {
        int width = 0;
        // Queued before the box opens, because the calls below return only once it is closed. The
        // ASSERT inside leaves just this callback, not the test.
        QTimer::singleShot(0, [&width, kind] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            width = box->width();
            if (kind == 0)
                testing::saveScreen(*box, QStringLiteral("ShellMessageBox"));
            box->close();
        });
        // Both kinds of box are measured, the plain message and the question with three answers.
        if (kind == 0)
            dialogs.message("x", title.toStdString(), link::MsgIcon::Information, link::MsgButtons::Ok);
        else
            dialogs.askYesNoCancel("x", title.toStdString());
        EXPECT_GE(width, room) << kind;
    }
}

TEST(ShellPrinter, AFailedJobNeverLeavesThePrinterActive) {
    QWidget owner;
    QtShellDialogs dialogs(&owner);
    dialogs.printer().setOutputFormat(QPrinter::PdfFormat);
    dialogs.printer().setOutputFileName(QStringLiteral("/nonexistent-folder/x.pdf"));
    {
        // The inner block destroys the painter before the printer it was given is reset. Its begin
        // fails because the output folder does not exist.
        QPainter painter;
        EXPECT_FALSE(painter.begin(&dialogs.printer()));
    }
    dialogs.resetPrinter();
    EXPECT_EQ(dialogs.printer().printerState(), QPrinter::Idle);
    // Where the system names no default printer, a reset must leave none chosen. Where it does
    // name one, either answer passes.
    EXPECT_FALSE(dialogs.printerChosen() && QPrinterInfo::defaultPrinterName().isEmpty());
}

TEST(ShellPrinter, PrintDialogOffersThePdfBesideTheProject) {
    testing::TempDir projects;
    QWidget owner;
    QtShellDialogs dialogs(&owner);
    const QString pdf = QString::fromStdString((projects.path() / "pump.kql.pdf").string());
    // printerSetup works in the project's folder while its dialog is open; this is kept to check
    // that the old working folder is back afterwards.
    const QString working = QDir::currentPath();
    QString offeredFolder, offeredFile;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offeredFolder = QDir::currentPath();
        offeredFile = dialogs.printer().outputFileName();
        dialog->reject();
    });
    EXPECT_FALSE(dialogs.printerSetup(pdf.toStdString()));
    EXPECT_EQ(offeredFolder, QString::fromStdString(projects.path().string()));
    // The offered file is checked only when the printer writes PDF, so the test also passes on a
    // machine with a real printer.
    if (dialogs.printer().outputFormat() == QPrinter::PdfFormat) {
        EXPECT_EQ(offeredFile, pdf);
    }
    // The job is named after the project, so ".pdf" is taken off the offered file name again.
    EXPECT_EQ(dialogs.printer().docName(), QStringLiteral("pump.kql"));
    EXPECT_EQ(QDir::currentPath(), working);
    // The printer is kept: the next setup, for another project, offers that project's file.
    testing::TempDir other;
    const QString next = QString::fromStdString((other.path() / "valve.kql.pdf").string());
    QTimer::singleShot(0, [&] {
        offeredFile = dialogs.printer().outputFileName();
        qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
    });
    EXPECT_FALSE(dialogs.printerSetup(next.toStdString()));
    if (dialogs.printer().outputFormat() == QPrinter::PdfFormat) {
        EXPECT_EQ(offeredFile, next);
    }
}

// Answers the next file dialog: notes the folder it shows, then chooses `choice` or cancels.
void answerFileDialog(QString& shownFolder, const QString& choice) {
    // `choice` is copied because this function returns before the timer fires. `shownFolder` is
    // written through a reference, so the caller's string must live until the dialog has closed.
    QTimer::singleShot(0, [&shownFolder, choice] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownFolder = dialog->directory().absolutePath();
        if (choice.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(choice);
        // QFileDialog makes accept protected while QDialog has it public. The call is virtual, so
        // the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
}

TEST(ShellFileDialogs, FiltersNameTheirPatternsOnce) {
    // The input alternates names and patterns between bars. A name that already holds its pattern
    // is kept as it is; otherwise the pattern is added in brackets, as for "Objects" below.
    EXPECT_EQ(qtFileFilter("KELDAR  Source file(*.kql)|*.kql|All file(*.*)|*.*"),
              QStringLiteral("KELDAR  Source file(*.kql);;All file(*.*)"));
    EXPECT_EQ(qtFileFilter("Objects|*.obj"), QStringLiteral("Objects (*.obj)"));
}

// The names the next file dialog lists in its folder under its current filter, then cancels it.
void listFileDialog(QStringList& listed) {
    QTimer::singleShot(0, [&listed] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QString folder = dialog->directory().absolutePath();
        // The folder is read by a worker thread; the last file written is the sign it is done.
        const auto names = [&] {
            QStringList out;
            const QModelIndex parent = model->index(folder);
            for (int row = 0; row < model->rowCount(parent); ++row)
                out << model->index(row, 0, parent).data().toString();
            return out;
        };
        // Waiting here keeps events running, so the model can fill while the dialog stays open.
        // After 20 seconds the check fails, but the dialog is still rejected below and the test
        // goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return names().contains(QStringLiteral("zz.kql")); }, 20000));
        listed = names();
        // Sorted so that the comparison does not depend on the order of the model's rows.
        listed.sort();
        dialog->reject();
    });
}

TEST(ShellFileDialogs, ExtensionsMatchInAnyCase) {
    testing::TempDir projects;
    // Three spellings of the extension and one file the filter must hide. notes.txt would match
    // "All file", but the first filter is the current one.
    for (const char* name : {"first.KQl", "second.KQL", "zz.kql", "notes.txt"})
        projects.write(name, "X");
    QWidget owner;
    QtShellDialogs dialogs(&owner);
    // "x" does not exist; it only makes the dialogs start in this folder.
    const std::string start = (projects.path() / "x").string();
    QStringList listed;
    listFileDialog(listed);
    dialogs.openFile("KELDAR  Source file(*.kql)|*.kql|All file(*.*)|*.*", start);
    EXPECT_EQ(listed, QStringList({"first.KQl", "second.KQL", "zz.kql"}));
    listFileDialog(listed);
    dialogs.saveFile("KELDAR  Source file(*.kql)|*.kql", start);
    EXPECT_EQ(listed, QStringList({"first.KQl", "second.KQL", "zz.kql"}));
}

TEST(ShellFileDialogs, OpenAtHomeThenWhereTheUserLastChoseAFile) {
    testing::TempDir home;
    testing::TempDir projects;
    const QByteArray savedHome = qgetenv("HOME");
    // QDir::homePath follows HOME, so the expected start folder is an empty one of the test's own.
    qputenv("HOME", QFile::encodeName(QString::fromStdString(home.path().string())));
    // The program works in its build folder; the dialogs must not start there.
    const auto savedCwd = std::filesystem::current_path();
    std::filesystem::current_path(projects.path().parent_path());
    QWidget owner;
    QtShellDialogs dialogs(&owner);
    const QString projectFolder = QString::fromStdString(projects.path().string());

    QString shown;
    // An empty choice cancels, so openFile gives no value and no folder has been chosen yet.
    answerFileDialog(shown, QString());
    EXPECT_FALSE(dialogs.openFile("KELDAR  Source file(*.kql)|*.kql", "").has_value());
    EXPECT_EQ(shown, QDir::homePath());

    // The accepted save is what sets the folder for the dialogs that follow, for opening as well
    // as saving.
    answerFileDialog(shown, projectFolder + QStringLiteral("/pump.kql"));
    const auto saved = dialogs.saveFile("KELDAR  Source file(*.kql)|*.kql", "");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, (projects.path() / "pump.kql").string());

    answerFileDialog(shown, QString());
    dialogs.openFile("KELDAR  Source file(*.kql)|*.kql", "");
    EXPECT_EQ(shown, projectFolder);
    // A bare name (the untitled project's object file) lands in that folder too.
    answerFileDialog(shown, QString());
    dialogs.saveFile("KELDAR  object(*.obj)|*.obj", "Untitled.obj");
    EXPECT_EQ(shown, projectFolder);

    std::filesystem::current_path(savedCwd);
    qputenv("HOME", savedHome);
}

// Ladder Import looks beside the open project, also one opened from the command line, before any
// file was chosen in a dialog; an untitled project has no folder and looks at home.
TEST(ShellFileDialogs, LadderImportOpensInTheProjectFolder) {
    testing::ScopedXdgHome xdg;
    testing::TempDir home;
    testing::TempDir projects;
    testing::TempDir elsewhere;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(QString::fromStdString(home.path().string())));
    const auto savedCwd = std::filesystem::current_path();
    // A third folder, so that a dialog starting in the working folder matches neither the project
    // nor home.
    std::filesystem::current_path(elsewhere.path());
    frmMain main; // with its own dialogs
    const std::string project = writeProject(main.records(), projects, "pump", "[END]", "A = 1\r\n");
    main.Form_Load(project, true);
    const QString projectFolder = QString::fromStdString(projects.path().string());

    QString shown;
    // Cancelled, so no file has been chosen yet when the untitled project is tried below.
    answerFileDialog(shown, QString());
    main.menuItem("mnuImport")->trigger();
    EXPECT_EQ(shown, projectFolder);

    main.menuItem("mnuNew")->trigger();
    answerFileDialog(shown, QString());
    main.menuItem("mnuImport")->trigger();
    EXPECT_EQ(shown, QDir::homePath());

    // The process leaves `elsewhere` before that folder's object is destroyed, and later tests get
    // their working folder and HOME back.
    std::filesystem::current_path(savedCwd);
    qputenv("HOME", savedHome);
}

} // namespace
} // namespace kq::shell::test
