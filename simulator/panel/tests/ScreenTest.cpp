// Screens in the engine window: definescreen, startscreen and endscreen, touch areas with their
// pressed pictures, sounds, area packets and jumps, checked by pixels and packets.
#include "simulator/panel/tests/PanelWindowFixture.h"

namespace kq {
namespace {

using testing::PanelWindowTest;

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

class ScreenTest : public PanelWindowTest {
protected:
    void SetUp() override {
        PanelWindowTest::SetUp();
        testing::writeSolidBmp(card / "scr/main.bmp", 800, 480, 0x0000FF);
        testing::writeSolidBmp(card / "scr/Press.bmp", 800, 480, 0xFF0000);
        testing::writeSolidBmp(card / "scr/two.bmp", 800, 480, 0x00FF00);
        testing::writeFile(card / "scr/click.wav", "RIFF");
        testing::writeFile(card / "scr/menu.txt",
                           "common main_image=main.bmp // the whole panel\r\n"
                           "area id=7; rect=100,100,200,150; press_image=Press.bmp; clip_mode=yes; "
                           "press_sound=click.wav\r\n"
                           "AREA ID=8; RECT=300,100,400,150; PRESS_IMAGE=Press.bmp; "
                           "TRANSPARENT_COLOR=&H0000FF; JUMP_SCREEN=2\r\n"
                           "area id=9; rect=500,100,600,150; press_sound=missing.wav\r\n");
        testing::writeFile(card / "scr/two.txt", "common main_image=two.bmp\r\n");
        run("definescreen 'scr\\menu.txt',5;definescreen 'scr\\two.txt',2;");
    }
    QColor at(int x, int y) const { return window->ScreenDC()->bitmap().pixelColor(x, y); }
};

TEST_F(ScreenTest, AnAreaShowsItsPressedPictureReportsItselfAndPutsThePanelBack) {
    run("startscreen 5;");
    EXPECT_EQ(window->screens->CurrentScreen(), 5);
    EXPECT_EQ(at(5, 5), kBlue);
    EXPECT_EQ(window->screens->PressImageCache().size(), 1u); // two areas, one picture

    touch(150, 120, true);
    EXPECT_EQ(takeSent(), packet("8C05071**"));
    EXPECT_EQ(window->variables["#sys_screen_id"], "5");
    EXPECT_EQ(window->variables["#sys_area_id"], "7");
    EXPECT_EQ(at(100, 100), kRed);
    EXPECT_EQ(at(199, 149), kRed);
    EXPECT_EQ(at(200, 149), kBlue);
    ASSERT_EQ(window->played.size(), 1u);
    EXPECT_NE(window->played[0].find("scr/click.wav"), std::string::npos);
    testing::saveScreen(testing::renderWidget(*window), "panel_engine_screen_pressed");

    touch(150, 120, false);
    EXPECT_EQ(takeSent(), packet("8C05070**"));
    EXPECT_EQ(at(150, 120), kBlue);

    // The bare panel: ordinary touches; a touch on the right edge of an area is outside it.
    touch(200, 120, true);
    touch(200, 120, false);
    EXPECT_EQ(takeSent(), packet("8410C8078") + packet("8400C8078"));
}

TEST_F(ScreenTest, ATransparentPictureLeavesThePanelAndTheReleaseJumps) {
    window->settings.recvmode = 2;
    run("startscreen 5;");
    touch(350, 120, true);
    EXPECT_EQ(at(350, 120), kBlue); // every pixel of the picture is the transparent colour
    EXPECT_EQ(takeSent(), std::string("\x02\x8C\x05\x08\x01\x00\x00\x03", 8));
    touch(350, 120, false);
    EXPECT_EQ(window->screens->CurrentScreen(), 2);
    EXPECT_EQ(at(350, 120), kGreen);
    EXPECT_TRUE(window->screens->PressImageCache().empty());
}

TEST_F(ScreenTest, AMissingSoundIsNamedAndThePressGoesOn) {
    run("startscreen 5;");
    touch(550, 120, true);
    EXPECT_EQ(takeNotice(), "Sound Fail : scr\\missing.wav");
    EXPECT_EQ(takeSent(), packet("8C05091**"));
}

TEST_F(ScreenTest, WithoutAScreenTouchesAreOrdinary) {
    run("startscreen 9;");
    EXPECT_EQ(window->screens->CurrentScreen(), 9);
    touch(150, 120, true);
    EXPECT_EQ(takeSent(), packet("841096078"));
    touch(150, 120, false);
    takeSent();
    run("startscreen 5;endscreen;");
    EXPECT_FALSE(window->screens->ScreenMode());
    EXPECT_TRUE(window->screens->PressImageCache().empty());
    touch(150, 120, true);
    EXPECT_EQ(takeSent().substr(1, 3), "841");

    // A definition that cannot be read removes the screen of that id.
    run("definescreen 'scr\\none.txt',5;startscreen 5;");
    EXPECT_EQ(at(5, 5), kBlue); // drawn by the earlier startscreen; nothing new
    EXPECT_EQ(window->screens->FindScreen(5), nullptr);
}

} // namespace
} // namespace kq
