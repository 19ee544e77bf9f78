// The setup wizard's form: the first opening, device changes, the review tab, "Replace Basic Code"
// with its questions, the wizard file commands, and the screen files.
#include "controls/pinview/CDlgPinView.h"
#include "controls/pinview/CPinGridCtrl.h"
#include "controls/pinview/CPinViewCtrl.h"
#include "ide/wizard/frmPlcSetup.h"
#include "platform/CodePage.h"
#include "platform/WholeFile.h"
#include "testing/TempDir.h"
#include "testing/qt/ScreenShot.h"

#include "RecordingWizardHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace kq {
namespace {

// Drives the real setup form through its widgets, with a recording host in place of the main
// window, and checks what the widgets show, what the host was asked or handed, and what the
// WizardImage remembers. A test opens a form with open(), queues answers and file names in host
// where a command needs them, clicks, and then reads the records. The image, the queues and the
// records belong to the fixture and outlive each form, so a second open() shows what an earlier
// form stored, and counts run on unless a test clears them.
class PlcSetupFormTest : public ::testing::Test {
protected:
    std::unique_ptr<frmPlcSetup> open() {
        auto form = std::make_unique<frmPlcSetup>(image, host);
        // The pin view's own messages go to a handler that does nothing, so they can neither hold
        // up a test nor appear among the host's calls.
        form->pinView->showMessage = [](const std::string&, const std::string&) {};
        return form;
    }
    // The model belongs to the form, so the reference must not outlive it.
    // DeviceChangeSetsPinsAndLocks also keeps one across device changes, which relies on the model
    // staying the same object.
    static PinGridModel& grid(frmPlcSetup& f) { return f.pinView->Dialog()->Grid()->Model(); }
    static void clickUse(frmPlcSetup& f, int row) {
        CPinGridCtrl* g = f.pinView->Dialog()->Grid();
        // The click goes to the viewport, the child that receives a scroll area's mouse events,
        // and the centre of the cell keeps it clear of the borders.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(row, 0).center());
    }

    // The forms work on this image and host directly. Each form is local to a test body and is
    // gone before the fixture's members are destroyed.
    WizardImage image;
    RecordingWizardHost host;
    testing::TempDir dir;
};

TEST_F(PlcSetupFormTest, FirstOpeningShowsQm510) {
    auto f = open();
    EXPECT_EQ(f->windowTitle(), "PLC Setup Wizard");
    EXPECT_EQ(f->cboDevice->count(), 10);
    EXPECT_EQ(f->cboDevice->currentText(), "QM510");
    EXPECT_EQ(f->cboBaud->currentText(), "300");
    EXPECT_EQ(f->cboProtocol->currentText(), "None,8,1");
    EXPECT_EQ(grid(*f).GetRowCount(), 22);
    // Rows count from 0. Row 13 is checked as well as 14 and 15, to pin down where the locked rows
    // begin.
    EXPECT_TRUE(grid(*f).GetRowLocked(14));
    EXPECT_TRUE(grid(*f).GetRowLocked(15));
    EXPECT_FALSE(grid(*f).GetRowLocked(13));
    EXPECT_EQ(f->size(), QSize(765, 578));
}

TEST_F(PlcSetupFormTest, DeviceChangeSetsPinsAndLocks) {
    auto f = open();
    // Ticked before the device changes, so that the next check can show the change clearing it.
    f->chkUseall->click();
    f->cboDevice->setCurrentIndex(3); // QM590
    EXPECT_FALSE(f->chkUseall->isChecked());
    PinGridModel& g = grid(*f);
    EXPECT_EQ(g.GetRowCount(), 92);
    const PinList& list = f->pinView->Dialog()->List();
    EXPECT_EQ(g.GetCellText(56, list.Column("io")), "In");
    EXPECT_EQ(g.GetCellText(30, list.Column("io")), "Out");
    // Pin 30 is set in bold and, further down, stays Out when all pins are made inputs. Pin 0
    // follows both commands.
    EXPECT_TRUE(g.GetRecord(30, list.Column("io"))->bold);
    // Pin 88 keeps its look, but the Use commands pass it over.
    EXPECT_FALSE(g.GetRowLocked(88));
    EXPECT_EQ(g.GetCellText(88, list.Column("io")), "Out");
    // The device change left the box clear, so this click ticks it again and applies to the new
    // device's pins.
    f->chkUseall->click();
    EXPECT_FALSE(g.GetRowEnabled(88));
    EXPECT_TRUE(g.GetRowEnabled(87));
    f->cmdInall->click();
    EXPECT_EQ(g.GetCellText(0, list.Column("io")), "In");
    EXPECT_EQ(g.GetCellText(30, list.Column("io")), "Out");
    f->cmdOutall->click();
    EXPECT_EQ(g.GetCellText(0, list.Column("io")), "Out");

    f->cboDevice->setCurrentIndex(9); // QRB8XX
    EXPECT_EQ(g.GetRowCount(), 64);
    EXPECT_EQ(g.GetCellText(31, list.Column("io")), "In");
    EXPECT_TRUE(g.GetRecord(63, list.Column("io"))->bold);
}

// A plain QComboBox jumps to an entry that begins with the typed character, and Q begins device
// names such as QM520. Both indexes staying at 0 shows that the characters never reach that
// search.
TEST_F(PlcSetupFormTest, TypingInTheListsIsDiscarded) {
    auto f = open();
    f->cboDevice->setFocus();
    QTest::keyClicks(f->cboDevice, "Q");
    QTest::keyClicks(f->cboBaud, "9");
    EXPECT_EQ(f->cboDevice->currentIndex(), 0);
    EXPECT_EQ(f->cboBaud->currentIndex(), 0);
}

TEST_F(PlcSetupFormTest, ReviewTabShowsTheProgram) {
    auto f = open();
    f->cboDevice->setCurrentIndex(1);
    // This option brings in the Opencom and Set Modbus lines expected below. The program in the
    // "Replace Basic Code" test, made without it, has neither.
    f->chkModbus1->setChecked(true);
    // Entry 9 is 38400, the second value of the expected Opencom line.
    f->cboBaud->setCurrentIndex(9);
    clickUse(*f, 0);
    clickUse(*f, 5);
    f->pinView->Dialog()->List().CellClicked(0, 2); // P0 to In
    f->tabPLCsetup->setCurrentIndex(1);
    // isHidden() is asked because the form itself is never shown here. isVisible() would be false
    // for each child, whichever tab is chosen.
    EXPECT_FALSE(f->txtReview->isHidden());
    EXPECT_EQ(
        f->txtReview->toPlainText().toStdString(),
        " Const Device = QM520\n Ramclear\n Set Debug Off\n Opencom 1,38400,3,80,30\n Set Modbus 0,1,100\n"
        " Usepin 0,In\n Usepin 5,Out\n Set Ladder On\n Do\n Loop\n");
    EXPECT_TRUE(host.calls.empty());
    testing::saveScreen(*f, "frmPlcSetup_review");
    f->tabPLCsetup->setCurrentIndex(0);
    EXPECT_TRUE(f->txtReview->isHidden());
}

// Cancel at the first question only skips the copy of the project. The Yes that follows lets the
// form make the program, store its settings and close as accepted.
TEST_F(PlcSetupFormTest, ReplaceBasicCodeAfterCancelGoesToTheSecondQuestion) {
    auto f = open();
    f->cboDevice->setCurrentIndex(4); // QM620
    f->chkHcount1->setChecked(true);
    f->txtAlias->setPlainText("M0 = SubRelay");
    // Answers are taken from the front, one for each question, so their order here is the order in
    // which the form asks.
    host.answers = {WizardHost::Answer::Cancel, WizardHost::Answer::Yes};
    f->cmdSave->click();
    const auto asks = host.of("ask");
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0].text, "Do you want save Previous source file?");
    EXPECT_EQ(asks[0].title, "Keldar Studio  ");
    EXPECT_EQ(asks[1].text, "Previous source of BASIC section will be delete, Do you want to continue?");
    ASSERT_EQ(host.madeTexts.size(), 1u);
    // The text handed over has CR LF line ends, unlike the review's plain LF. The alias text is
    // set between Aliason and Aliasoff, and the counter option adds the Countreset, Input and
    // COUNT lines.
    EXPECT_EQ(host.madeTexts[0], " Const Device = QM620\r\n Ramclear\r\n Set Debug Off\r\n\r\n Aliason\r\n"
                                 "M0 = SubRelay\r\n Aliasoff\r\n Set Ladder On\r\n Countreset 1\r\n Do\r\n"
                                 "  Input 0\r\n  _D(39) = COUNT(1)\r\n Loop\r\n");
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // The settings are remembered for the next opening.
    EXPECT_EQ(image.deviceIndex, 4);
    EXPECT_EQ(image.highCount1, 1);
    EXPECT_EQ(image.aliasText, "M0 = SubRelay");
    // A new form on the same image: what it shows can only come from the values stored by the
    // first one.
    auto again = open();
    EXPECT_EQ(again->cboDevice->currentText(), "QM620");
    EXPECT_TRUE(again->chkHcount1->isChecked());
    EXPECT_EQ(again->txtAlias->toPlainText(), "M0 = SubRelay");
    EXPECT_EQ(grid(*again).GetRowCount(), 24);
}

// The first No merely skips the copy. The second ends the command: no program is made, the dialog
// is not accepted and the image still equals a fresh one.
TEST_F(PlcSetupFormTest, SecondQuestionAnsweredNoKeepsTheForm) {
    auto f = open();
    host.answers = {WizardHost::Answer::No, WizardHost::Answer::No};
    f->cmdSave->click();
    EXPECT_TRUE(host.madeTexts.empty());
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_EQ(image, WizardImage{});
}

TEST_F(PlcSetupFormTest, AnInvalidCombinationIsRefusedBeforeAnythingIsAsked) {
    struct Case {
        int device;
        // A function rather than a widget, because each case opens its own form and the button
        // does not exist when the table is built. The lambdas name their return type since check
        // boxes and radio buttons must both come back as the common base.
        QAbstractButton* (*option)(frmPlcSetup&);
        const char* message;
        // The next device index, on which the same option is accepted. PWM3 is refused at index 1,
        // for example, and passes at index 2.
        int deviceThatCan;
    };
    const Case cases[] = {
        {0, [](frmPlcSetup& f) -> QAbstractButton* { return f.chkHcount1; },
         "Can't use High counter at QM510 ", 1},
        {0, [](frmPlcSetup& f) -> QAbstractButton* { return f.optHcount0; },
         "Can't use High counter at QM510 ", 1},
        {0, [](frmPlcSetup& f) -> QAbstractButton* { return f.optPWM0; }, "Can't use PWM1,2,3 at QM510 ", 1},
        {1, [](frmPlcSetup& f) -> QAbstractButton* { return f.chkPWM3; }, "Can't use PWM3,4,5 at QM520 ", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto f = open();
        f->cboDevice->setCurrentIndex(c.device);
        c.option(*f)->setChecked(true);
        // What earlier cases recorded must go, since the checks below count from zero.
        host.calls.clear();
        // Answers that would save a copy of the project and replace the source, were they asked.
        host.answers = {WizardHost::Answer::Yes, WizardHost::Answer::Yes, WizardHost::Answer::Yes};
        host.chosen = {(dir.path() / "copy.kql").string()};
        f->cmdSave->click();
        // Questions, file dialogs, messages and path changes all land in calls, so a single entry
        // of kind "message" rules out the others. Saves and program texts are recorded elsewhere
        // and are checked separately.
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].kind, "message");
        EXPECT_EQ(host.calls[0].text, c.message);
        EXPECT_EQ(host.calls[0].title, "SETUP wizard Error !");
        EXPECT_TRUE(host.madeTexts.empty());
        EXPECT_TRUE(host.savedAt.empty());
        EXPECT_EQ(host.path, "/home/user/motor.kql");
        EXPECT_EQ(image, WizardImage{});
        EXPECT_NE(f->result(), QDialog::Accepted);

        // The wizard stays open for the choice to be changed, and then replaces the source.
        f->cboDevice->setCurrentIndex(c.deviceThatCan);
        host.calls.clear();
        // The refused attempt used none of its three answers, so the queue is replaced, not added
        // to. With No first, no file dialog opens and the name still queued in chosen is not used.
        host.answers = {WizardHost::Answer::No, WizardHost::Answer::Yes};
        f->cmdSave->click();
        EXPECT_EQ(host.of("ask").size(), 2u);
        EXPECT_TRUE(host.of("message").empty());
        ASSERT_EQ(host.madeTexts.size(), 1u);
        EXPECT_NE(host.madeTexts[0].find(" Loop\r\n"), std::string::npos);
        EXPECT_EQ(f->result(), QDialog::Accepted);
        // The host and image are shared by all cases. Left as they are, the next case would find a
        // program already made and an image that is no longer fresh.
        host.madeTexts.clear();
        image = WizardImage{};
    }
}

TEST_F(PlcSetupFormTest, ProjectCopyTakesTheExtensionAndRestoresThePath) {
    auto f = open();
    // No extension is given, so the form has to add one. The file does not exist yet, so no
    // overwrite question uses up an answer.
    const std::string copy = (dir.path() / "backup").string();
    host.answers = {WizardHost::Answer::Yes, WizardHost::Answer::Yes};
    host.chosen = {copy};
    f->cmdSave->click();
    const auto saves = host.of("save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].text, "KELDAR  Source file(*.kql)|*.kql|All file(*.*)|*.*");
    // The host notes the path in force at the moment of saving. This shows that the path was
    // switched to the copy first, and the next check that it was put back afterwards.
    EXPECT_EQ(host.savedAt, std::vector<std::string>{copy + ".KQl"});
    EXPECT_EQ(host.path, "/home/user/motor.kql");
    EXPECT_EQ(host.madeTexts.size(), 1u);

    // An existing file asks first; No stops the whole command.
    auto g = open();
    const std::string existing = (dir.path() / "old.kql").string();
    // The overwrite question depends on the file being there, so it is created before the command
    // runs.
    platform::writeFileAtomic(existing, "x");
    host.calls.clear();
    host.answers = {WizardHost::Answer::Yes, WizardHost::Answer::No};
    host.chosen = {existing};
    g->cmdSave->click();
    const auto asks = host.of("ask");
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[1].text, "Overwrite ? [" + existing + "] ");
    EXPECT_EQ(asks[1].title, "Keldar Studio ");
    // Only calls was cleared, so the one program and the one save are still those of the first
    // form, and this command added none.
    EXPECT_EQ(host.madeTexts.size(), 1u);
    EXPECT_EQ(host.savedAt.size(), 1u);

    // No name chosen: nothing more happens.
    host.calls.clear();
    // The last queued name has been used, so the host's dialog returns an empty one, as when the
    // user cancels it.
    host.answers = {WizardHost::Answer::Yes};
    g->cmdSave->click();
    EXPECT_EQ(host.of("ask").size(), 1u);

    // A copy that was not written (declined or failed) keeps the source: nothing is replaced.
    host.calls.clear();
    host.saveSucceeds = false;
    host.answers = {WizardHost::Answer::Yes, WizardHost::Answer::Yes};
    host.chosen = {(dir.path() / "unsaved").string()};
    g->cmdSave->click();
    // The host records the attempt before it reports failure, so the count goes from 1 to 2. The
    // second Yes stays unused because the question about replacing the source is never reached.
    EXPECT_EQ(host.savedAt.size(), 2u);
    EXPECT_EQ(host.of("ask").size(), 1u);
    EXPECT_EQ(host.madeTexts.size(), 1u);
    EXPECT_EQ(host.path, "/home/user/motor.kql");
    EXPECT_NE(g->result(), QDialog::Accepted);
}

TEST_F(PlcSetupFormTest, WizardFileSavedAndLoadedThroughTheForm) {
    const std::string file = (dir.path() / "setup.wiz").string();
    {
        auto f = open();
        f->cboDevice->setCurrentIndex(5); // QM680
        f->optPWM0->setChecked(true);
        // One channel away from the start of the row, so a shifted reading of the eight values
        // would show after loading.
        f->chAD[3]->setChecked(true);
        f->cboProtocol->setCurrentIndex(7);
        clickUse(*f, 9);
        f->txtAlias->setPlainText("M0 = A\nM1 = B");
        host.chosen = {file};
        f->cmdSaveAs->click();
        EXPECT_TRUE(host.of("message").empty());
    }
    std::string bytes;
    ASSERT_TRUE(platform::readFile(file, bytes));
    EXPECT_EQ(bytes.substr(0, 4), "WIZ1");
    // Saving to a file also updates the image, where the editor's LF line ends have become CR LF.
    // After loading, the editor shows LF again.
    EXPECT_EQ(image.aliasText, "M0 = A\r\nM1 = B");

    // A fresh image makes sure that what the second form shows comes from the file and not from
    // remembered settings.
    image = WizardImage{};
    auto g = open();
    host.chosen = {file};
    g->cmdLoad->click();
    EXPECT_EQ(g->cboDevice->currentText(), "QM680");
    EXPECT_TRUE(g->optPWM0->isChecked());
    EXPECT_FALSE(g->optHcount0->isChecked());
    EXPECT_TRUE(g->chAD[3]->isChecked());
    EXPECT_EQ(g->cboProtocol->currentText(), "Even,7,2");
    EXPECT_EQ(g->txtAlias->toPlainText(), "M0 = A\nM1 = B");
    EXPECT_EQ(g->pinView->Output(), " Usepin 9,Out");
    EXPECT_EQ(grid(*g).GetRowCount(), 49);

    // Saving it again gives the same bytes.
    const std::string second = (dir.path() / "again.wiz").string();
    host.chosen = {second};
    g->cmdSaveAs->click();
    std::string bytes2;
    ASSERT_TRUE(platform::readFile(second, bytes2));
    // Equal bytes mean that loading lost nothing the file holds, including the pin state and the
    // line ends of the alias text.
    EXPECT_EQ(bytes2, bytes);

    // Overwriting asks; No writes nothing.
    host.answers = {WizardHost::Answer::No};
    host.chosen = {second};
    // The form must now differ from the file. Without this change, a file wrongly written again
    // would have the same bytes and the check would prove nothing.
    g->chAD[0]->setChecked(true);
    g->cmdSaveAs->click();
    ASSERT_TRUE(platform::readFile(second, bytes2));
    EXPECT_EQ(bytes2, bytes);
}

TEST_F(PlcSetupFormTest, WizardFileErrorsNameTheProject) {
    auto f = open();
    const std::string bad = (dir.path() / "bad.wiz").string();
    // With 44 bytes this is longer than the smallest wizard file of 42, so it is the tag that gets
    // it refused, not its length.
    platform::writeFileAtomic(bad, "WIZ2" + std::string(40, '\0'));
    host.chosen = {bad, (dir.path() / "missing.wiz").string()};
    f->cmdLoad->click();
    f->cmdLoad->click();
    auto messages = host.of("message");
    ASSERT_EQ(messages.size(), 2u);
    // The path in the message is the project's, not that of the wizard file that failed.
    EXPECT_EQ(messages[0].text, "File Format Error :/home/user/motor.kql");
    EXPECT_EQ(messages[0].title, "Keldar Studio  Error !");
    EXPECT_EQ(messages[1].text, "File Open Error :/home/user/motor.kql");
    EXPECT_EQ(image, WizardImage{});

    // The form is already open. Since product() returns a copy, the form has to ask the host again
    // when it builds a message for this to take effect.
    host.productTexts.korean = true;
    host.calls.clear();
    // The second name lies in folders that do not exist, so the save fails and must report it with
    // a message of its own.
    host.chosen = {bad, (dir.path() / "no" / "such" / "folder.wiz").string()};
    f->cmdLoad->click();
    f->cmdSaveAs->click();
    messages = host.of("message");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "읽어들일 수 없는 형식의 파일입니다./home/user/motor.kql");
}

TEST_F(PlcSetupFormTest, ScreensInEnglishAndKorean) {
    {
        auto f = open();
        f->cboDevice->setCurrentIndex(2);
        f->chkModbus1->setChecked(true);
        f->txtAlias->setPlainText("M0 = SubRelay\nM1 = Pump");
        clickUse(*f, 0);
        clickUse(*f, 3);
        testing::saveScreen(*f, "frmPlcSetup");
    }
    // The code page is set for the whole process, so it must be in force before the Korean texts
    // are converted and be put back at the end.
    platform::setAnsiCodePage(949);
    host.productTexts.korean = true;
    auto f = open();
    f->cboDevice->setCurrentIndex(1);
    f->txtAlias->setPlainText(QString::fromUtf8("M0 = 보조릴레이\nM1 = 펌프"));
    clickUse(*f, 2);
    // The grid holds its text in the ANSI code page, unlike the alias editor, which takes a
    // QString. The review below has to show both correctly.
    grid(*f).SetCellText(2, 3, platform::fromUtf8("모터"));
    f->chAD[0]->setChecked(true);
    testing::saveScreen(*f, "frmPlcSetup_ko");
    f->tabPLCsetup->setCurrentIndex(1);
    EXPECT_NE(f->txtReview->toPlainText().indexOf(QString::fromUtf8("M0 = 보조릴레이")), -1);
    EXPECT_NE(f->txtReview->toPlainText().indexOf(QString::fromUtf8(" Usepin 2,Out,모터")), -1);
    testing::saveScreen(*f, "frmPlcSetup_review_ko");
    // Zero drops the choice, and the code page follows the environment again for the tests that
    // come after.
    platform::setAnsiCodePage(0);
}

} // namespace
} // namespace kq
