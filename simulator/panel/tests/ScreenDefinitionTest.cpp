// Screen definition files: area lines, common lines, comments and the touch rectangles.
#include "simulator/panel/CQlwScreen.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// The keyword and the keys are matched without regard to case, and the text from // on is dropped,
// so both spellings give the same area. A key that is left out keeps its default: with no
// rectangle of its own for the pressed picture, pressImageRect stays kNoAreaRect and PressedRect()
// falls back to the touch rectangle.
TEST(ScreenDefinitionTest, AnAreaLineInAnyCaseSetsItsKeys) {
    for (const char* line : {"  area id=3; rect=10,10,110,60; press_image=b.bmp; jump_screen=2 // comment",
                             "AREA ID=3; RECT=10,10,110,60; PRESS_IMAGE=b.bmp; JUMP_SCREEN=2"}) {
        CQlwScreenArea area;
        ASSERT_TRUE(area.ParseLine(line)) << line;
        EXPECT_EQ(area.id, 3);
        EXPECT_EQ(area.rect, (CQlwRect{10, 10, 110, 60}));
        EXPECT_EQ(area.pressImage, "b.bmp");
        EXPECT_EQ(area.jumpScreen, 2);
        EXPECT_EQ(area.pressImageRect, kNoAreaRect);
        EXPECT_EQ(area.PressedRect(), area.rect);
    }
    // The keyword has to stand apart from the first key, and a commented-out line is no area at
    // all; ParseLine answers false for both.
    CQlwScreenArea other;
    EXPECT_FALSE(other.ParseLine("areaid=3"));
    EXPECT_FALSE(other.ParseLine("// area id=3"));
}

// Each value has its own strict form. A short rect fills the missing numbers with 0, and blanks
// around names and numbers are ignored. A colour counts only in the &H form: 16711935 is the same
// number as &HFF00FF, yet it leaves -1, which stands for no transparent colour. clip_mode is
// turned on by the word YES, not by 1.
TEST(ScreenDefinitionTest, ValuesInTheirOwnForms) {
    struct Case {
        const char* line;
        CQlwRect rect;
        int transparent;
        bool clip;
    } cases[] = {
        {"area rect=10,20", {10, 20, 0, 0}, -1, false},
        {"area transparent_color=16711935", kNoAreaRect, -1, false},
        {"area transparent_color=&HFF00FF", kNoAreaRect, 0xFF00FF, false},
        {"area clip_mode=YES", kNoAreaRect, -1, true},
        {"area clip_mode=1", kNoAreaRect, -1, false},
        {"area rect = 1, 2, 3, 4 ; main_image=x.bmp; id", {1, 2, 3, 4}, -1, false},
    };
    for (const Case& c : cases) {
        CQlwScreenArea area;
        ASSERT_TRUE(area.ParseLine(c.line));
        EXPECT_EQ(area.rect, c.rect) << c.line;
        EXPECT_EQ(area.transparentColor, c.transparent) << c.line;
        EXPECT_EQ(area.clip, c.clip) << c.line;
        // No case gives id a value, not even the last one with its bare "id", so the default of 1
        // has to show.
        EXPECT_EQ(area.id, 1) << c.line;
    }
}

// The common press_sound replaces own.wav in area 1 and fills the gap in area 2, although its line
// comes after both. Areas are keyed by id, so the second line for id 2 takes the place of the
// first and two areas remain, and a line with neither keyword is skipped.
TEST(ScreenDefinitionTest, CommonItemsOverrideEveryAreaAndNameTheMainPicture) {
    CQlwScreen screen;
    screen.ParseText("common main_image=menu.bmp\r\n"
                     "area id=1; rect=0,0,100,100; press_sound=own.wav\r\n"
                     "\r\n"
                     "anything else\r\n"
                     "area id=2; rect=100,0,200,100\r\n"
                     "area id=2; rect=300,0,400,100\r\n"
                     "Common press_sound=click.wav\r\n");
    EXPECT_EQ(screen.mainImage, "menu.bmp");
    ASSERT_EQ(screen.areas.size(), 2u);
    EXPECT_EQ(screen.areas.at(1).pressSound, "click.wav");
    EXPECT_EQ(screen.areas.at(2).pressSound, "click.wav");
    EXPECT_EQ(screen.areas.at(2).rect, (CQlwRect{300, 0, 400, 100})); // the later line stays
    EXPECT_EQ(screen.common.at("press_sound"), "click.wav");
}

// Files written by a Linux editor end their lines with LF alone: they read as the system's own.
TEST(ScreenDefinitionTest, LinesEndedByLFAloneReadAsLinesEndedByCRLF) {
    const char* lines[] = {"// the menu screen", "common main_image=menu.bmp",
                           "area id=1; rect=0,0,100,100; press_image=a.bmp",
                           "area id=2; rect=100,0,200,100; press_image=b.bmp; press_sound=b.wav"};
    for (const char* end : {"\r\n", "\n"}) {
        // The text is the same in both rounds apart from the line ends. The picture and sound
        // names checked below include values that close their line, where a leftover CR would
        // stick to the name.
        std::string text;
        for (const char* line : lines)
            text += std::string(line) + end;
        CQlwScreen screen;
        screen.ParseText(text);
        SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
        EXPECT_EQ(screen.mainImage, "menu.bmp");
        ASSERT_EQ(screen.areas.size(), 2u);
        EXPECT_EQ(screen.areas.at(1).rect, (CQlwRect{0, 0, 100, 100}));
        EXPECT_EQ(screen.areas.at(1).pressImage, "a.bmp");
        EXPECT_EQ(screen.areas.at(2).rect, (CQlwRect{100, 0, 200, 100}));
        EXPECT_EQ(screen.areas.at(2).pressImage, "b.bmp");
        EXPECT_EQ(screen.areas.at(2).pressSound, "b.wav");
    }
}

// An area covers left <= x < right and top <= y < bottom: 10,20,30,40 holds x from 10 to 29 and y
// from 20 to 39. Area 5 starts at the same corner, but its right and bottom lie before its left
// and top, so it holds no point and cannot hide area 4.
TEST(ScreenDefinitionTest, TheRightAndBottomEdgesAreOutsideTheArea) {
    CQlwScreen screen;
    screen.ParseText("area id=4; rect=10,20,30,40\r\narea id=5; rect=10,20,0,0");
    EXPECT_EQ(screen.FindAreaAt(10, 20)->id, 4);
    EXPECT_EQ(screen.FindAreaAt(29, 39)->id, 4);
    EXPECT_EQ(screen.FindAreaAt(30, 25), nullptr);
    EXPECT_EQ(screen.FindAreaAt(15, 40), nullptr);
    EXPECT_EQ(screen.FindAreaAt(9, 25), nullptr);
}

TEST(ScreenDefinitionTest, TheFileIsReadWithZeroBytesAsBlanks) {
    testing::TempDir dir;
    const char raw[] = "area id=7;\0rect=0,0,5,5\r\n";
    // The explicit length keeps the zero byte inside the text and leaves out only the terminator;
    // a plain conversion would stop at "area id=7;" and lose the rect.
    dir.write("s.txt", std::string(raw, sizeof raw - 1));
    CQlwScreen screen;
    ASSERT_TRUE(screen.ParseDefinition((dir / "s.txt").string()));
    ASSERT_EQ(screen.areas.count(7), 1u);
    EXPECT_EQ(screen.areas.at(7).rect, (CQlwRect{0, 0, 5, 5}));
    EXPECT_FALSE(screen.ParseDefinition((dir / "none.txt").string()));
}

} // namespace
} // namespace kq
