// The Control Box by QTest: its title, the Binary box, widget ids through the engine, the command
// edit and Send, dot size with Ctrl, and the developer's random colours and Auto stop.
#include "framework/qt/FxQtText.h"
#include "platform/CodePage.h"
#include "simulator/panel/CQlwControlBoxDlg.h"
#include "simulator/panel/tests/PanelWindowFixture.h"
#include "testing/qt/MessageBoxAnswerer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

namespace kq {
namespace {

using testing::PanelWindowTest;

class RecordingMessages : public FxMessageHost {
public:
    void messageBox(const std::string& text) override { shown.push_back(text); }
    void messageBoxUtf8(const std::string& text) override { shown.push_back("utf8:" + text); }
    std::vector<std::string> shown;
};

class ControlBoxTest : public PanelWindowTest {
protected:
    void SetUp() override {
        PanelWindowTest::SetUp();
        box = std::make_unique<CQlwControlBoxDlg>(*window, messages);
    }
    // The window reads the developer switch to its end.
    void TearDown() override {
        box.reset();
        window.reset();
    }
    void click(int id, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(box->Button(id), Qt::LeftButton, modifiers);
    }
    void switchDeveloperOn() {
        card.write("marker", "");
        marker = std::make_unique<DebugMarker>((card / "marker").string());
        window->developer = std::make_unique<CQlwDeveloper>(marker.get());
    }
    RecordingMessages messages;
    std::unique_ptr<DebugMarker> marker;
    std::unique_ptr<CQlwControlBoxDlg> box;
};

TEST_F(ControlBoxTest, TheDialogIsHiddenAndTitledWithTheEngineVersion) {
    ASSERT_NE(window->controlBox, nullptr);
    EXPECT_FALSE(window->controlBox->isVisible());
    EXPECT_EQ(box->windowTitle(), "Control Box 0.0.0.0");
    EXPECT_FALSE(box->randomColorCheck->isChecked());
    EXPECT_FALSE(box->Button(kCbFileRun)->isEnabled());
    testing::saveScreen(*box, "panel_control_box");
}

TEST_F(ControlBoxTest, BinaryIsExplainedAndStaysUnchecked) {
    QTest::mouseClick(box->binaryCheck, Qt::LeftButton, {}, QPoint(5, box->binaryCheck->height() / 2));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              "utf8:현재는 굳이 Binary command를 지원할 필요가 없음. 나중에 혹시 추가할 수도 있음.");
    EXPECT_FALSE(box->binaryCheck->isChecked());
}

// The window's own message boxes show its Korean texts as Korean, whatever the code page: the
// Binary notice and the release tool's question.
TEST_F(ControlBoxTest, KoreanNoticesAndQuestionsReadAsKoreanInEveryCodePage) {
    switchDeveloperOn();
    const std::filesystem::path config = std::filesystem::path(FxDebugMarkerPath()).parent_path();
    const std::filesystem::path root = card / "release";
    std::filesystem::create_directories(root / "Lumiscreen 인스톨 0_0_0_0"); // made before: the tool asks
    std::filesystem::create_directories(config);
    testing::writeFile(config / "panel-developer.ini", "[paths]\nrelease_root=" + root.string() + "\n");
    for (int codePage : {1252, 949}) {
        platform::setAnsiCodePage(codePage);
        testing::MessageBoxAnswerer boxes(QMessageBox::No);
        window->controlBox->binaryCheck->click();
        window->APPublish();
        ASSERT_EQ(boxes.shown.size(), 2u) << codePage;
        EXPECT_EQ(boxes.shown[0],
                  ": 현재는 굳이 Binary command를 지원할 필요가 없음. 나중에 혹시 추가할 수도 있음.");
        EXPECT_EQ(boxes.shown[1], ": 이미 존재합니다. 지우고 다시 만들까요? \r\n\r\n" + root.string() +
                                      "/Lumiscreen 인스톨 0_0_0_0");
    }
    platform::setAnsiCodePage(0);
}

TEST_F(ControlBoxTest, WidgetButtonsMakeWidgetsWithTheNextIdsAndTheEchoShowsTheParse) {
    click(kCbButton);
    click(kCbSlider);
    click(kCbStatic);
    EXPECT_NE(window->FindById(1), nullptr);
    EXPECT_EQ(window->FindById(1)->kind, kWidgetPushButton);
    EXPECT_EQ(window->FindById(2)->kind, kWidgetSlider);
    EXPECT_EQ(window->FindById(3)->kind, kWidgetStatic);
    EXPECT_TRUE(box->commandEdit->text().startsWith("Static 3,620,"));
    EXPECT_TRUE(box->echoEdit->toPlainText().startsWith("Naked[3]/Naked[620]/"));

    // Typed text goes out trimmed, through the parser, fed in pieces.
    box->commandEdit->setText("   box 10,10,100,100;  ");
    click(kCbSend);
    EXPECT_EQ(box->commandEdit->text(), "box 10,10,100,100;");
    EXPECT_EQ(box->echoEdit->toPlainText(), "Naked[10]/Naked[10]/Naked[100]/Naked[100]");
    EXPECT_EQ(window->ScreenDC()->bitmap().pixelColor(100, 50), QColor(0, 0, 0));

    // "Edit" is no command of the panel: the engine names it.
    click(kCbEdit);
    EXPECT_EQ(takeNotice(), "Unknown command :   Edit");
}

TEST_F(ControlBoxTest, TheStatusOverlayNeedsTheSwitchAndItsMarkerAndUkmRemovesTheMarker) {
    const QRect box = window->OverlayRect();
    EXPECT_EQ(box, QRect(QPoint(670, 30), QPoint(795, 90)));
    const auto overlayColour = [&] { return testing::renderWidget(*window).pixelColor(box.left() + 1, 89); };
    const QColor panel = overlayColour();
    // Off by default, and off with only one of the two.
    EXPECT_FALSE(window->OverlayOn());
    EXPECT_EQ(window->Timer(CQlwMWindow::kTimerOverlay), nullptr);
    window->overlayMarkerPath = card / "Storage Card" / "overlay.marker";
    card.write("Storage Card/overlay.marker", "");
    window->ReadOverlaySetting();
    EXPECT_FALSE(window->OverlayOn());
    window->OnTimer(CQlwMWindow::kTimerOverlay);
    EXPECT_EQ(overlayColour(), panel);

    switchDeveloperOn();
    window->ReadOverlaySetting();
    ASSERT_TRUE(window->OverlayOn());
    ASSERT_NE(window->Timer(CQlwMWindow::kTimerOverlay), nullptr);
    EXPECT_TRUE(window->Timer(CQlwMWindow::kTimerOverlay)->isActive());
    EXPECT_EQ(window->Timer(CQlwMWindow::kTimerOverlay)->interval(), 10);
    window->stream.receiveRing.AppendText("clear;");
    window->OnTimer(CQlwMWindow::kTimerOverlay);
    const std::vector<std::string> lines = window->OverlayLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Ver 0.0.0(K)");
    EXPECT_EQ(lines[1].rfind("CM:", 0), 0u);
    EXPECT_EQ(lines[2], "Buffer Untreated : 6");
    EXPECT_EQ(lines[3], "Warning bytes : 524288");
    EXPECT_EQ(lines[4], "Overflow bytes : 1048576");
    const QColor first = overlayColour();
    EXPECT_TRUE(first == FxQColor(CQlwMWindow::kOverlayColors[0]) ||
                first == FxQColor(CQlwMWindow::kOverlayColors[1]));
    testing::saveScreen(testing::renderWidget(*window).copy(box.adjusted(-10, -10, 5, 10)),
                        "panel_engine_overlay");
    // Drawn again, in the other colour, only once 300 ms have passed.
    clock.advance(290);
    window->OnTimer(CQlwMWindow::kTimerOverlay);
    EXPECT_EQ(overlayColour(), first);
    clock.advance(10);
    window->OnTimer(CQlwMWindow::kTimerOverlay);
    EXPECT_NE(overlayColour(), first);

    // ukm takes the marker away; the overlay ends when the setting is read again.
    window->controlBox->Button(kCbUkm)->click();
    EXPECT_FALSE(card.exists("Storage Card/overlay.marker"));
    window->ReadOverlaySetting();
    EXPECT_FALSE(window->OverlayOn());
    EXPECT_FALSE(window->Timer(CQlwMWindow::kTimerOverlay)->isActive());
    EXPECT_EQ(overlayColour(), panel);
}

// Where "Tahoma" is missing its stand-in is wider: a line cut at the box would show another number
// ("Warning bytes : 52428" for 524288), so every line ends inside the box, in the face drawn.
TEST_F(ControlBoxTest, EveryLineOfTheStatusOverlayEndsInsideItsBox) {
    switchDeveloperOn();
    window->overlayMarkerPath = card / "Storage Card" / "overlay.marker";
    card.write("Storage Card/overlay.marker", "");
    window->ReadOverlaySetting();
    window->stream.receiveRing.AppendText(std::string(123456, ' '));
    window->OnTimer(CQlwMWindow::kTimerOverlay);
    const QRect box = window->OverlayRect();
    const int room = box.right() - window->OverlayTextLeft();

    const QFont& font = window->OverlayFont();
    const QFontMetrics metrics(font);
    const std::vector<std::string> lines = window->OverlayLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "Buffer Untreated : 123456");
    for (const std::string& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(line)), room)
            << line << " in " << QFontInfo(font).family().toStdString();
    // Not smaller than it must be: 8 points, or the first size below at which the lines fit.
    ASSERT_LE(font.pixelSize(), 11);
    if (font.pixelSize() < 11) {
        QFont larger = font;
        larger.setPixelSize(font.pixelSize() + 1);
        const QFontMetrics largerMetrics(larger);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return largerMetrics.horizontalAdvance(QString::fromStdString(line)) > room;
        }));
    }

    // By the pixels: every line leaves ink, and none reaches the box's right edge, where a cut glyph
    // would.
    const QImage image = testing::renderWidget(*window);
    const QColor back = image.pixelColor(box.left() + 1, box.bottom() - 1);
    for (int row = 0; row < 5; ++row) {
        int inkRight = -1;
        for (int y = 31 + 11 * row; y < 42 + 11 * row; ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (image.pixelColor(x, y) != back)
                    inkRight = std::max(inkRight, x);
        EXPECT_GE(inkRight, window->OverlayTextLeft()) << lines[row];
        EXPECT_LT(inkRight, box.right() - 1) << lines[row];
    }
    testing::saveScreen(image.copy(box.adjusted(-10, -10, 5, 10)), "panel_engine_overlay_long_lines");
}

TEST_F(ControlBoxTest, DotSizeIsEightWithCtrlHeld) {
    click(kCbDotSize, Qt::ControlModifier);
    EXPECT_EQ(window->dotSize, 8);
    EXPECT_EQ(box->commandEdit->text(), "DotSize 8;");
}

TEST_F(ControlBoxTest, RandomColoursOnlyWithTheDeveloperSwitch) {
    window->color = 0x123456;
    window->controlBox->randomColorCheck->setChecked(true);
    EXPECT_EQ(window->GetFRColorToDraw(), 0x123456);
    switchDeveloperOn();
    std::set<int> colours;
    for (int i = 0; i < 6; ++i)
        colours.insert(window->GetFRColorToDraw());
    EXPECT_GT(colours.size(), 1u);
    for (int c : colours)
        EXPECT_EQ(c & ~0xFFFFFF, 0);
    window->controlBox->randomColorCheck->setChecked(false);
    EXPECT_EQ(window->GetFRColorToDraw(), 0x123456);
}

TEST_F(ControlBoxTest, ShiftOverAutoStopsTheNextCommand) {
    switchDeveloperOn();
    window->controlBox->show();
    QCheckBox* autoBox = window->controlBox->autoCheck;
    autoBox->setChecked(true);
    QCursor::setPos(autoBox->mapToGlobal(autoBox->rect().center()));
    if (QCursor::pos() != autoBox->mapToGlobal(autoBox->rect().center()))
        GTEST_SKIP() << "the platform does not move the cursor";
    QTest::keyPress(autoBox, Qt::Key_Shift, Qt::ShiftModifier);
    run("box 0,0,20,20;");
    QTest::keyRelease(autoBox, Qt::Key_Shift);
    EXPECT_FALSE(autoBox->isChecked());
    EXPECT_EQ(window->ScreenDC()->bitmap().pixelColor(20, 10), QColor(255, 255, 255));
    run("box 0,0,20,20;");
    EXPECT_EQ(window->ScreenDC()->bitmap().pixelColor(20, 10), QColor(0, 0, 0));
}

} // namespace
} // namespace kq
