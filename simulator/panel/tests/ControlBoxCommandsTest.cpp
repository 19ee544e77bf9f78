// The Control Box's sample commands: their forms, the random parts in order, and the widget ids.
#include "simulator/panel/CQlwControlBoxCommands.h"

#include "simulator/panel/CQlwCommandTable.h"

#include <gtest/gtest.h>

#include <deque>

namespace kq {
namespace {

// Feeds the sample commands a scripted list of random values and compares the exact text each
// button would send. A test queues the values and asks for a button's commands; the generator
// takes from the front of the queue as the command is built, so the order of the numbers in a test
// is the order in which the parts are drawn. The command object lives for a whole test, so its
// font counter and widget ids carry over from one line to the next.
class ControlBoxCommandsTest : public ::testing::Test {
protected:
    ControlBoxCommandsTest() {
        table.BuildCommandMaps();
        // Coordinates are reduced to this screen size, which is why values such as 801 and 481
        // turn into 1 in the tests.
        press.width = 800;
        press.height = 480;
    }
    // Sends of the button, drawing the given rand() values in turn (then zeros).
    std::vector<std::string> sends(int id, std::deque<int> values) {
        // Replaces what the previous call left unused, so surplus values never reach the next
        // command.
        draws = std::move(values);
        return commands.CommandsFor(id, press);
    }
    std::string send(int id, std::deque<int> values) {
        const auto all = sends(id, std::move(values));
        // For buttons expected to give one send. Any other number comes back as text such as "(3
        // sends)", so the comparison fails with a readable message instead of indexing an empty
        // list.
        return all.size() == 1 ? all[0] : "(" + std::to_string(all.size()) + " sends)";
    }
    // Declared before the commands object, whose constructor takes it; members are built in the
    // order of their declaration.
    CQlwCommandTable table;
    std::deque<int> draws;
    // The generator reads the fixture's queue through this, so each new list is seen without
    // building the commands again. An empty queue gives 0, which lets a test leave out trailing
    // values that should be zero.
    CQlwControlBoxCommands commands{table, [this] {
                                        if (draws.empty())
                                            return 0;
                                        const int v = draws.front();
                                        draws.pop_front();
                                        return v;
                                    }};
    CQlwControlBoxCommands::Press press;
};

TEST_F(ControlBoxCommandsTest, ShapesTakeTheirValuesInOrder) {
    EXPECT_EQ(send(kCbLine, {801, 481, 10, 20}), "Line 1,1,10,20;");
    EXPECT_EQ(send(kCbPrintChr, {}), "printchr 39;");
    // After 85 is reduced to 5, the next value decides about the last part: 1 lets the 7 in, 2
    // leaves it out.
    EXPECT_EQ(send(kCbRoundBox, {1, 2, 3, 4, 85, 1, 7}), "RoundBox 1,2,3,4,5,7;");
    EXPECT_EQ(send(kCbRoundBox, {1, 2, 3, 4, 85, 2}), "RoundBox 1,2,3,4,5;");
    EXPECT_EQ(send(kCbCircle, {1, 2, 1601, 961}), "Circle 1,2,1,1;");
    // 361 becomes 1, as angles wrap at 360.
    EXPECT_EQ(send(kCbArc, {1, 2, 201, 121, 361, 5}), "Arc 1,2,1,1,1,5;");
    EXPECT_EQ(sends(kCbPset, {1, 2, 3, 4, 5, 6}),
              (std::vector<std::string>{"PSet 1,2;", "PSet 3,4;", "PSet 5,6;"}));
    // Colours are three random bytes, the first one highest.
    EXPECT_EQ(send(kCbColor, {0x12, 0x34, 0x156}), "Color &H123456;");
    // The fourth value, 1, adds the transparent word after the three colour bytes.
    EXPECT_EQ(send(kCbTextColor, {1, 2, 3, 1}), "textcolor &H010203,$transparent;");
    EXPECT_EQ(send(kCbCtrlColor, {1, 2, 3, 4, 5, 6}), "ctrlcolor &H010203,&H040506;");
}

TEST_F(ControlBoxCommandsTest, FilledShapesAddTheirOptionalPartsByChance) {
    // 3 in 4 gives the style ($push), 3 in 4 the width, odd adds the percent.
    EXPECT_EQ(send(kCbBoxFill, {1, 2, 3, 4, 1, 1, 1, 42, 1, 77}), "BoxFill 1,2,3,4,$push,42,77;");
    // The fifth value is a multiple of 4, so there is no style; the zeros that follow leave out
    // the width and the percent as well.
    EXPECT_EQ(send(kCbBoxFill, {1, 2, 3, 4, 4}), "BoxFill 1,2,3,4;");
    // A colour style never takes a percent.
    EXPECT_EQ(send(kCbBoxFill, {1, 2, 3, 4, 1, 2, 9, 9, 9, 1, 42, 1, 77}), "BoxFill 1,2,3,4,&H090909,42;");
    // Here the style word comes last, after the 6, whereas BoxFill puts it before the 42.
    EXPECT_EQ(send(kCbRoundBoxFill, {1, 2, 3, 4, 5, 0, 1, 6, 1}), "RoundBoxFill 1,2,3,4,5,6,$pop;");
    EXPECT_EQ(send(kCbRoundBoxFill, {1, 2, 3, 4, 5, 0, 5}), "RoundBoxFill 1,2,3,4,5;");
    EXPECT_EQ(send(kCbCircleFill, {1, 2, 3, 4, 2}), "CircleFill 1,2,3,4;");
    EXPECT_EQ(send(kCbCircleFill, {1, 2, 3, 4, 1, 1, 1, 1, 1, 29}), "CircleFill 1,2,3,4,&H010101,29;");
}

TEST_F(ControlBoxCommandsTest, TheFontButtonsShareOneCounter) {
    EXPECT_EQ(send(kCbTextFont, {100, 1, 2}), "TextFont 'Arial',10,1;");
    // The face changes with each press of either button: Arial, Tahoma, then Arial again. With a
    // counter of its own this button would start at Arial. The size starts at 10, so a draw of 5
    // gives 15.
    EXPECT_EQ(send(kCbCtrlFont, {5, 0, 1, 1, 0, 1}), "CtrlFont 'Tahoma',15,0,1,0,1;");
    EXPECT_EQ(send(kCbTextFont, {0, 0, 0}), "TextFont 'Arial',10,0;");
}

TEST_F(ControlBoxCommandsTest, DotSizeIsEightWhileCtrlIsHeld) {
    EXPECT_EQ(send(kCbDotSize, {41}), "DotSize 2;");
    press.ctrlHeld = true;
    // The same draw as before, 41, no longer matters once the key is held.
    EXPECT_EQ(send(kCbDotSize, {41}), "DotSize 8;");
}

// The order of these lines matters: each new widget takes the next number, and the later lines
// refer to the ids given out earlier.
TEST_F(ControlBoxCommandsTest, WidgetsTakeTheNextIdWhateverTheirKind) {
    EXPECT_EQ(send(kCbButtonQuery, {}), "GetCtrl 0,$caption;"); // before any button
    EXPECT_EQ(send(kCbButton, {100, 1}), "Button 1,5,100,75,130,'Press';");
    EXPECT_EQ(send(kCbSlider, {10, 0, 0}), "XSlider 2,460,10,610,35,1000;");
    // The second value turns the bar upright: 25 wide and 100 high, from 290,10 to 315,110.
    EXPECT_EQ(send(kCbProgress, {10, 1}), "YProgress 3,290,10,315,110,1000;");
    EXPECT_EQ(send(kCbStatic, {10, 1, 0, 0, 255}), "Static 4,620,10,740,30,'static ctrl',&H0000FF;");
    EXPECT_EQ(send(kCbCheckBox, {10, 0}), "Checkbox 5,100,10,170,30,'Check';");
    EXPECT_EQ(send(kCbButton, {7, 4}), "Button 6,5,7,75,37;");
    // A query names the newest button, 6, not the first one.
    EXPECT_EQ(send(kCbButtonQuery, {}), "GetCtrl 6,$caption;");
    // Each kind keeps its own last id: the slider is still 2 although four widgets were made after
    // it.
    EXPECT_EQ(send(kCbSliderModify, {0, 321}), "SetCtrl 2,$position,321;");
    EXPECT_EQ(send(kCbSliderMove, {10, 20, 1}), "MoveCtrl 2,10,20,130,140;");
    EXPECT_EQ(send(kCbStaticModify, {2, 2}), "SetCtrl 4,$align,$right;");
    // The position is reduced to below 1000, matching the range of 1000 the bar was made with:
    // 1999 gives 999.
    EXPECT_EQ(send(kCbProgressModify, {1999}), "SetCtrl 3,$progress,999;");
    EXPECT_EQ(send(kCbCheckBoxQuery, {0}), "GetCtrl 5,$checkstate;");
}

TEST_F(ControlBoxCommandsTest, FixedAndSystemCommands) {
    press.year = 2024;
    press.month = 3;
    press.day = 9;
    press.hour = 7;
    press.minute = 5;
    press.second = 0;
    // Date and time go out without leading zeros, and use the moment stored in the press, not a
    // clock.
    EXPECT_EQ(send(kCbSetClock, {}), "SetClock 2024,3,9,7,5,0;");
    EXPECT_EQ(send(kCbClear, {2}), "Clear;");
    // The first value decides whether a colour follows: 1 adds one, made from the next three
    // draws, while the 2 given to Clear above adds none.
    EXPECT_EQ(send(kCbClearMax, {1, 0, 0, 1}), "ClearMax &H000001;");
    EXPECT_EQ(send(kCbFAppend, {0}), "FAppend 'c:\\temp\\jfile.txt',$NewLine;");
    EXPECT_EQ(send(kCbDrawImage, {1}), "DrawImage 'c:\\temp\\image.bmp',50,50;");
    EXPECT_EQ(send(kCbPrint, {}), "Print 'Brandel Technology';");
    // Four commands travel in a single send, unlike PSet, whose three commands are three sends.
    EXPECT_EQ(send(kCbEventsOn, {}), "GlobalEventOn $mousemove;GlobalEventOn $mousedown;"
                                     "GlobalEventOn $mouseup;GlobalEventOn $keypress;");
    // These two buttons have no sample command, so the list is empty rather than holding an empty
    // string.
    EXPECT_TRUE(sends(kCbStressTest, {}).empty());
    EXPECT_TRUE(sends(kCbAuto, {}).empty());
}

} // namespace
} // namespace kq
