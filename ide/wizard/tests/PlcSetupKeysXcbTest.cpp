// The setup wizard's keyboard on a real X server with a window manager: its lists drop typed
// characters but let the dialog's keys through, so the keyboard never gets stuck in a list.
#include "controls/pinview/CPinViewCtrl.h"
#include "ide/wizard/frmPlcSetup.h"

#include "RecordingWizardHost.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kq {
namespace {

class PlcSetupKeysOnX : public ::testing::Test {
protected:
    void SetUp() override {
        form.pinView->showMessage = [](const std::string&, const std::string&) {};
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 20000));
    }
    // Keys go to the window as the server delivers them: to whatever has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(form.windowHandle(), key, modifiers);
        QApplication::processEvents();
    }
    bool focusOn(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([&] { return w->hasFocus(); }, 20000);
    }

    WizardImage image;
    RecordingWizardHost host;
    frmPlcSetup form{image, host};
};

TEST_F(PlcSetupKeysOnX, TabAndShiftTabLeaveEachListAndComeBack) {
    for (QComboBox* list : {form.cboDevice, form.cboBaud, form.cboProtocol}) {
        ASSERT_TRUE(focusOn(list)) << list->currentText().toStdString();
        press(Qt::Key_Tab);
        EXPECT_FALSE(list->hasFocus()) << list->currentText().toStdString();
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(list->hasFocus()) << list->currentText().toStdString();
    }
}

TEST_F(PlcSetupKeysOnX, TypedCharactersAndSpaceChangeNothing) {
    ASSERT_TRUE(focusOn(form.cboDevice));
    for (Qt::Key key : {Qt::Key_Q, Qt::Key_9, Qt::Key_Space}) {
        press(key);
        EXPECT_EQ(form.cboDevice->currentIndex(), 0) << key;
        EXPECT_FALSE(form.cboDevice->view()->isVisible()) << key;
    }
    // The arrows still choose.
    press(Qt::Key_Down);
    EXPECT_EQ(form.cboDevice->currentIndex(), 1);
}

TEST_F(PlcSetupKeysOnX, EnterPressesOnlyTheButtonThatHasTheFocus) {
    ASSERT_TRUE(focusOn(form.cboDevice));
    const std::string pins = form.pinView->GetState();
    press(Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.pinView->GetState(), pins);
    EXPECT_TRUE(host.calls.empty());

    ASSERT_TRUE(focusOn(form.cmdInall));
    press(Qt::Key_Return);
    EXPECT_NE(form.pinView->GetState(), pins);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(PlcSetupKeysOnX, EscFromAListClosesTheWizard) {
    ASSERT_TRUE(focusOn(form.cboProtocol));
    press(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(host.madeTexts.empty());
}

} // namespace
} // namespace kq
