// The owner-drawn button by pixels and states: check-box mode, the default frame, hover and press
// looks of a flat button with two icons, icon placement, the press offset, the disabled look,
// double clicks, and the derived icon copies.
#include "framework/qt/CFxButton.h"

#include "framework/qt/FxQtText.h"
#include "testing/qt/ScreenShot.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace kq {
namespace {

using kq::testing::countPixels;
using kq::testing::renderWidget;

// Puts a real button in a small window, drives it with simulated mouse events, renders it to an
// image and checks single pixels or counts of a colour. Icons are plain squares of 16 by 16, so a
// count of 256 means a whole icon and 0 means none. Expected colours mostly come from the button
// or the palette, and the alpha byte is masked off before single pixels are compared. Fixture
// supplies the active window and a second widget that can take the focus.
QImage solid(QColor c, int size = 16) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}

// A pixel comes as 0xAARRGGBB; without its top byte it can be compared with colours written with
// or without alpha.
QRgb px(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}
// A colour reference keeps red in its low byte and QRgb keeps blue there, so the value goes
// through QColor before it is compared.
QRgb sys(FxSysColor which) {
    return FxQColor(FxGetSysColor(which)).rgb() & 0xFFFFFF;
}

// A host window with the button and an edit after it in tab order.
struct Fixture {
    Fixture(const QString& caption, unsigned style) {
        button = new CFxButton(caption, style, &host);
        button->setGeometry(10, 10, 80, 40);
        next = new QLineEdit(&host);
        next->setGeometry(10, 60, 80, 20);
        host.resize(120, 100);
        host.show();
        // A widget has the focus only in an active window, and showing and activating finish
        // through queued events, so these are worked off before the test starts.
        QApplication::setActiveWindow(&host);
        QApplication::processEvents();
    }
    QImage shot() { return renderWidget(*button); }
    QWidget host;
    CFxButton* button;
    QLineEdit* next;
};

TEST(FxButton, CheckBoxModeTogglesAndStillNotifiesTheParent) {
    Fixture f("Run", kBsAutoCheckBox);
    EXPECT_TRUE(f.button->IsCheckBoxMode());
    // The spy records from its construction on, so it has to exist before the click.
    QSignalSpy clicks(f.button, &QAbstractButton::clicked);
    QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(f.button->HandleGetCheck(), 1);
    // Checked draws pressed, on the checked background.
    EXPECT_EQ(px(f.shot(), 40, 20), FxQColor(f.button->GetColor(kFxBkChecked)).rgb() & 0xFFFFFF);
    f.button->HandleSetCheck(0);
    EXPECT_EQ(f.button->GetCheckState(), 0);
    // A state of 2 is kept as 1: the button knows checked and unchecked only.
    f.button->HandleSetCheck(2);
    EXPECT_EQ(f.button->GetCheckState(), 1);

    Fixture plain("Plain", kBsPushButton);
    plain.button->SetCheckState(1, true); // only in check-box mode
    EXPECT_EQ(plain.button->GetCheckState(), 0);
}

TEST(FxButton, DefaultButtonAnswersTheDialogCodeAndFramesWhenNotFlat) {
    Fixture f("OK", kBsDefPushButton);
    f.next->setFocus(); // a focused button is framed as well
    QApplication::processEvents();
    EXPECT_EQ(f.button->OnGetDlgCode(), kDlgcDefPushButton);
    f.button->SetFlatStyle(false, true);
    // (0, 0) and (79, 39) are the opposite corners of the 80 by 40 button, so black at both shows
    // that the frame reaches its outermost pixels.
    EXPECT_EQ(px(f.shot(), 0, 0), 0x000000u);
    EXPECT_EQ(px(f.shot(), 79, 39), 0x000000u);
    f.button->HandleSetStyle(kBsPushButton);
    EXPECT_EQ(f.button->OnGetDlgCode(), kDlgcUndefPushButton);
    EXPECT_NE(px(f.shot(), 0, 0), 0x000000u); // the raised edge instead
    EXPECT_EQ(px(f.shot(), 0, 0), sys(kColorBtnHighlight));
    // Going back restores the first answer, so the dialog code follows the style each time it is
    // set.
    f.button->HandleSetStyle(kBsDefPushButton);
    EXPECT_EQ(f.button->OnGetDlgCode(), kDlgcDefPushButton);
}

TEST(FxButton, FlatButtonShowsHoverAndPressLooksWithItsTwoIcons) {
    Fixture f("", kBsPushButton);
    // The active icon comes first and the normal one second: blue shows at rest, red under the
    // pointer.
    f.button->SetIconHandles(solid(Qt::red), solid(Qt::blue));
    QImage normal = f.shot();
    EXPECT_EQ(countPixels(normal, Qt::blue), 256);
    EXPECT_EQ(countPixels(normal, Qt::red), 0);
    EXPECT_EQ(px(normal, 0, 0), sys(kColorBtnFace)); // no edge

    // Qt drops a move to where the pointer already is, as it is when the test runs again.
    QTest::mouseMove(&f.host, QPoint(110, 90));
    QTest::mouseMove(f.button, QPoint(40, 20));
    QApplication::processEvents();
    ASSERT_TRUE(f.button->IsHovering());
    QImage hover = f.shot();
    EXPECT_EQ(countPixels(hover, Qt::red), 256);
    // Light at the top left and shadow at the bottom right make the button look raised; the press
    // below swaps the two.
    EXPECT_EQ(px(hover, 0, 0), sys(kColorBtnHighlight));
    EXPECT_EQ(px(hover, 79, 39), sys(kColorBtnShadow));

    QTest::mousePress(f.button, Qt::LeftButton, {}, QPoint(40, 20));
    QImage pressed = f.shot();
    EXPECT_EQ(px(pressed, 0, 0), sys(kColorBtnShadow));
    EXPECT_EQ(px(pressed, 79, 39), sys(kColorBtnHighlight));
    // The icon moved one pixel right and down: centred at (32, 12), now (33, 13).
    EXPECT_EQ(px(pressed, 33, 13), QColor(Qt::red).rgb() & 0xFFFFFF);
    EXPECT_NE(px(pressed, 32, 12), QColor(Qt::red).rgb() & 0xFFFFFF);
    QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(40, 20));
    kq::testing::saveScreen(f.host, "fx_button_hover");

    // Sent directly, so the end of the hover does not depend on where the pointer really is.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.button, &leave);
    EXPECT_FALSE(f.button->IsHovering());

    Fixture raised("", kBsPushButton);
    raised.button->SetFlatStyle(false, true);
    raised.button->SetIconHandles(solid(Qt::red), solid(Qt::blue));
    // Taken before the pointer arrives. Comparing whole images then shows that a button that is
    // not flat ignores hovering altogether, icon included.
    const QImage before = raised.shot();
    QTest::mouseMove(raised.button, QPoint(40, 20));
    QApplication::processEvents();
    EXPECT_FALSE(raised.button->IsHovering());
    EXPECT_EQ(raised.shot(), before);
}

TEST(FxButton, IconsAreCentredAloneAndStandBesideACaption) {
    Fixture alone("", kBsPushButton);
    alone.button->SetIconHandles(solid(Qt::red), QImage());
    const QImage a = alone.shot();
    // Centred means (80 - 16) / 2 = 32 across and (40 - 16) / 2 = 12 down. The 256 pixels found
    // here and the 256 in the whole image together show that no red lies elsewhere.
    EXPECT_EQ(countPixels(a, Qt::red, QRect(32, 12, 16, 16)), 256);
    // Without a normal icon the active one shows in every state.
    EXPECT_EQ(countPixels(a, Qt::red), 256);

    Fixture beside("Go", kBsPushButton);
    beside.button->SetIconHandles(solid(Qt::red), QImage());
    const QImage b = beside.shot();
    // Beside a caption the icon starts at x 3 and ends before 3 + 16 = 19, which splits the button
    // into 19 columns without caption colour and 61 with it.
    EXPECT_EQ(countPixels(b, Qt::red, QRect(3, 12, 16, 16)), 256);
    // The caption is drawn in the space right of the icon.
    const QColor text = FxQColor(beside.button->GetColor(kFxTextNormal));
    EXPECT_EQ(countPixels(b, text, QRect(0, 0, 19, 40)), 0);
    EXPECT_GT(countPixels(b, text, QRect(19, 0, 61, 40)), 0);
}

TEST(FxButton, DisabledLookAndFocusHandOver) {
    Fixture f("Stop", kBsPushButton);
    f.button->SetIconHandles(solid(Qt::red), QImage());
    f.button->setFocus();
    QApplication::processEvents();
    // Asserted first, since the hand-over below proves nothing if the button never had the focus.
    ASSERT_TRUE(f.button->hasFocus());
    // Qt moves the focus on when the widget holding it is disabled; the edit is next in the tab
    // order.
    f.button->setEnabled(false);
    QApplication::processEvents();
    EXPECT_TRUE(f.next->hasFocus());
    const QImage shot = f.shot();
    // Neither the icon's red nor the normal caption colour may remain; the shadow colour appears
    // in their place.
    EXPECT_EQ(countPixels(shot, Qt::red), 0);
    EXPECT_GT(countPixels(shot, FxQColor(FxGetSysColor(kColorBtnShadow))), 0);
    EXPECT_EQ(countPixels(shot, FxQColor(f.button->GetColor(kFxTextNormal))), 0);
    kq::testing::saveScreen(f.host, "fx_button_disabled");
}

TEST(FxButton, ADoubleClickCountsAsTwoClicks) {
    Fixture f("Twice", kBsPushButton);
    QSignalSpy clicks(f.button, &QAbstractButton::clicked);
    QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(20, 20));
    // Qt delivers the second press of a quick pair as a double-click event. The button has to take
    // it as a press, so that the release completes a second click; otherwise fast clicking would
    // lose every other one.
    QTest::mouseDClick(f.button, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.count(), 2);
}

TEST(FxButton, SettersAndDerivedIcons) {
    CFxButton b;
    EXPECT_EQ(b.SetPressOffsetStyle(2, false), 6u);
    EXPECT_EQ(b.SetPressOffsetStyle(1, false), 0u);
    // Each channel loses a quarter: 0x80 becomes 0x60, 0x40 becomes 0x30 and 0x20 becomes 0x18.
    // The factor 1.5 in the next check leaves the colour as it was.
    EXPECT_EQ(CFxButton::ScaleColorDown(0x00804020, 0.25), 0x00603018u);
    EXPECT_EQ(CFxButton::ScaleColorDown(0x00804020, 1.5), 0x00804020u);
    QImage icon(2, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgb(0, 0, 0));
    icon.setPixel(1, 0, qRgb(200, 100, 50));
    const QImage gray = CFxButton::MakeGrayIcon(icon);
    EXPECT_EQ(gray.pixel(0, 0) & 0xFFFFFF, 0u);
    // 59.8 + 58.7 + 5.7 = 124.2, cut to 124, so the expected gray is 124 in all three channels.
    const int level = static_cast<int>(0.299 * 200 + 0.587 * 100 + 0.114 * 50);
    EXPECT_EQ(gray.pixel(1, 0) & 0xFFFFFF, static_cast<QRgb>(qRgb(level, level, level) & 0xFFFFFF));
    // The dark copy takes a quarter off each channel and drops the fraction: 200 gives 150, 100
    // gives 75, and 50 gives 37.5, kept as 37.
    EXPECT_EQ(CFxButton::MakeDarkIcon(icon).pixel(1, 0) & 0xFFFFFF, qRgb(150, 75, 37) & 0xFFFFFFu);
    // The return value is 0 here, where icons are set, and also for the unknown id below, so
    // HasIcons is what tells the two apart.
    EXPECT_EQ(b.SetIconHandles(solid(Qt::red), kFxDarkIconId), 0u);
    EXPECT_TRUE(b.HasIcons());
    EXPECT_EQ(b.SetIconsById(9999, 0), 0u); // no such icon: no icons
    EXPECT_FALSE(b.HasIcons());
    // A long text is cut, not refused: 300 characters leave 259.
    b.SetClickUrl(std::string(300, 'a').c_str());
    EXPECT_EQ(b.GetClickUrl().size(), 259u);
    b.SetTooltipText("Start monitoring", false);
    EXPECT_FALSE(b.IsToolTipActive());
    b.SetTooltipText("Start monitoring", true);
    EXPECT_EQ(b.toolTip(), "Start monitoring");
}

TEST(FxButton, TransparentButtonsShowTheParentAsItWasWhenFirstDrawn) {
    QWidget host;
    // The host must paint its own palette colour, or there would be nothing definite behind the
    // button to compare with.
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(10, 120, 200));
    host.setPalette(pal);
    auto* button = new CFxButton("", kBsPushButton, &host);
    button->setGeometry(10, 10, 60, 30);
    host.resize(100, 60);
    button->UseTransparentBackground(true);
    EXPECT_EQ(px(renderWidget(*button), 30, 15), qRgb(10, 120, 200) & 0xFFFFFFu);
    // The first rendering took the snapshot, so after the host turns red and the button is
    // updated, it still shows (10, 120, 200).
    pal.setColor(QPalette::Window, QColor(200, 0, 0));
    host.setPalette(pal);
    button->update();
    EXPECT_EQ(px(renderWidget(*button), 30, 15), qRgb(10, 120, 200) & 0xFFFFFFu);
    button->UseTransparentBackground(true); // takes a new snapshot
    EXPECT_EQ(px(renderWidget(*button), 30, 15), qRgb(200, 0, 0) & 0xFFFFFFu);
}

TEST(FxButton, Screens) {
    // Each list needs four captions, as the buttons below take them by index 0 to 3.
    for (const auto& [name, captions] :
         {std::pair<QString, QStringList>{"fx_button", {"Start", "Stop", "Options", "Lane 1"}},
          std::pair<QString, QStringList>{"fx_button_ko", {"시작", "정지", "설정", "채널 1"}}}) {
        QWidget host;
        auto* row = new QHBoxLayout(&host);
        auto* flat = new CFxButton(captions[0], kBsPushButton, &host);
        // The gray copy, made from the green icon, is the one shown at rest.
        flat->SetIconHandles(solid(QColor(0, 128, 0)), kFxGrayIconId);
        auto* raised = new CFxButton(captions[1], kBsDefPushButton, &host);
        raised->SetFlatStyle(false, false);
        auto* disabled = new CFxButton(captions[2], kBsPushButton, &host);
        disabled->SetFlatStyle(false, false);
        disabled->setEnabled(false);
        auto* check = new CFxButton(captions[3], kBsAutoCheckBox, &host);
        check->SetCheckState(1, false);
        for (auto* b : {flat, raised, disabled, check}) {
            b->setMinimumSize(90, 36);
            row->addWidget(b);
        }
        // The picture is not compared with another; the test only asks that the file was written.
        EXPECT_TRUE(std::filesystem::exists(kq::testing::saveScreen(host, name)));
    }
}

} // namespace
} // namespace kq
