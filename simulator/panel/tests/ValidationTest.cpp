// Validation: which commands pass, the typed arguments they carry, and the notices of refusals.
#include "simulator/panel/tests/PanelTestEngine.h"

#include <gtest/gtest.h>

#include <optional>

namespace kq {
namespace {

// Feeds single panel commands to a PanelTestEngine and inspects the typed arguments that come out
// of validation. SetUp installs the same capturing executor for ids 0 to 999, so run() can hand
// back the command that reached an executor, or nothing when it was refused. Engine state such as
// variables, widget ids, dot size and the last capture position is input too, and a test sets it
// before the run it should influence. Tables cover refusals, numbers and paths, while the other
// tests read individual fields of the captured command.
class ValidationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Bare file names are joined to this folder, so 'logo.bmp' is expected as
        // "/card\logo.bmp".
        engine.files.storageFolder = "/card";
        for (int id = 0; id < 1000; ++id)
            engine.SetExecutor(id, [this](CQlwHCCommand& c) {
                // A copy, so the test can still read the command after feed() has returned.
                captured = c;
                return true;
            });
    }
    // The validated command, or nothing when it was refused.
    std::optional<CQlwHCCommand> run(const std::string& text) {
        // Cleared first, otherwise a refused command would return the one captured by an earlier
        // run. If a text holds several commands, the last one to reach an executor is returned.
        captured.reset();
        engine.feed(text);
        return captured;
    }
    testing::PanelTestEngine engine;
    std::optional<CQlwHCCommand> captured;
};

// A refusal and its notice are checked separately, because a command can be refused silently, as
// 'sm_unknown' is.
struct Verdict {
    std::string command;
    bool passes;
    std::string notice; // the notice shown, "" for none
};

TEST_F(ValidationTest, CommandsPassOrAreRefusedWithTheirNotice) {
    // The notice repeats the refused command with its semicolon after this prefix; the blanks
    // count, since whole strings are compared.
    const std::string paramError = "Parameter Error :   ";
    // Several rows sit right at a limit: xprogress takes 65535 but not 65536, and button ids 0 and
    // 256 lie just outside 1~255.
    const std::vector<Verdict> cases = {
        {"line 0,0,10;", false, paramError + "line 0,0,10;"},
        {"line 0,0,10,10,99;", true, ""},
        // Three commas make three empty parameters; the fourth is missing.
        {"line ,,,;", false, paramError + "line ,,,;"},
        {"line ,,,,;", true, ""},
        {"line 10 ,20,30,40;", false, paramError + "line 10 ,20,30,40;"},
        {"line 1.5,2,3,4;", false, paramError + "line 1.5,2,3,4;"},
        {"line 'a',2,3,4;", false, paramError + "line 'a',2,3,4;"},
        {"boxfill;", true, ""},
        {"print 123;", false, paramError + "print 123;"},
        {"printchr 31;", false, paramError + "printchr 31;"},
        {"printchr 256;", false, paramError + "printchr 256;"},
        {"button 0,1,1,5,5;", false, "0 is an invalid ctrl ID. It must be 1~255"},
        {"button 256,1,1,5,5;", false, "256 is an invalid ctrl ID. It must be 1~255"},
        {"button 7,1,1,5,5;", false, "Ctrl ID (7) Duplication Error"},
        {"xprogress 3,0,0,99,9,65536;", false, paramError + "xprogress 3,0,0,99,9,65536;"},
        {"xprogress 3,0,0,99,9,65535;", true, ""},
        {"xslider 4,0,0,99,9;", false, paramError + "xslider 4,0,0,99,9;"},
        {"setvar 'abc',1;", false, "Variable key must start with '#' character"},
        {"delvar 'abc';", false, "Variable must start with '#' character"},
        {"varcmd 'x';", false, "Variable key must start with '#' character"},
        {"delay 5001;", false, "Valid range of delay time is 0~5000"},
        {"delay -1;", false, "Valid range of delay time is 0~5000"},
        {"cs 256;", false, "Checksum value must be 0~255"},
        {"setrtsdelay 5;", false, "Simulator does not support ths SetRtsDelay command"},
        {"textpos 10,20,5,30;", false, paramError + "textpos 10,20,5,30;"},
        {"textpos 10,20,30;", false, paramError + "textpos 10,20,30;"},
        {"setdrawingspeed 201;", false, paramError + "setdrawingspeed 201;"},
        {"capturescreen 0,0,9,9,10;", false, paramError + "capturescreen 0,0,9,9,10;"},
        {"setbufferwarning 1048577;", false, paramError + "setbufferwarning 1048577;"},
        {"sendhex 255;", false, paramError + "sendhex 255;"},
        {"senddec 255;", true, ""},
        {"fappend 'a.txt',5;", false, paramError + "fappend 'a.txt',5;"},
        {"getdate 1,2,3;", true, ""},
        {"print #missing;", false, paramError + "print #missing;  --  Empty Variable : #missing"},
        {"sm_unknown 'q';", false, ""},
        {"calibrate;", true, ""},
    };
    // Makes id 7 taken, so 'button 7' meets the duplication notice while ids 3 and 4 in other rows
    // stay free.
    engine.widgets = {7};
    for (const Verdict& v : cases) {
        const bool passed = run(v.command).has_value();
        EXPECT_EQ(passed, v.passes) << v.command;
        // Read in every row, also for commands that pass, so an unexpected notice fails at the
        // command that caused it.
        EXPECT_EQ(engine.takeNotice().text, v.notice) << v.command;
    }
}

TEST_F(ValidationTest, ArcAndBezierRefuseThickPens) {
    engine.dotSize = 2;
    // The command has no parameters at all, yet the notice names the pen.
    EXPECT_FALSE(run("bezier;"));
    EXPECT_EQ(engine.takeNotice().text, "Too Big Dot Size for Bezier ! (maximum=1)");
    EXPECT_FALSE(run("arc 0,0,9,9,0,90;"));
    EXPECT_EQ(engine.takeNotice().text, "Too Big Dot Size for Arc ! (maximum=1)");
    engine.dotSize = 1;
    // The same arc that was refused at size 2 passes at 1, so the pen alone made the difference.
    EXPECT_TRUE(run("arc 0,0,9,9,0,90;"));
}

TEST_F(ValidationTest, NumbersReadAsDecimalHexKeywordsAndVariables) {
    // A variable's text is read leniently: blanks are skipped and reading stops at the first
    // character that is no digit, so this gives -42. The table asks for it as #N, which also shows
    // that case does not matter.
    engine.SetVariable("#n", "  -42xyz");
    // Values are 32 bits wide and wrap: &hffffffff becomes -1, and 4294967297, which is 2^32 + 1,
    // becomes 1. A lone minus sign counts as 0, and a 0x after &H is skipped.
    const std::vector<std::pair<std::string, int>> numbers = {
        {"&H1F", 31},
        {"&hffffffff", -1},
        {"&H0x10", 16},
        {"&H12345678", 0x12345678},
        {"-12", -12},
        {"-", 0},
        {"$On_click", MakeEventKeyword(0x81)},
        {"$position", MakeEventKeyword(0x83)},
        {"$TRANSPARENT", kKeyTransparent},
        {"#N", -42},
        {"4294967297", 1},
    };
    for (const auto& [token, value] : numbers) {
        // The color command serves as the carrier because it hands its one number on unchanged in
        // c->color.
        const auto c = run("color " + token + ";");
        // ASSERT rather than EXPECT, since reading an empty optional on the next line would be
        // undefined.
        ASSERT_TRUE(c) << token;
        EXPECT_EQ(c->color, value) << token;
    }
    // Literals are stricter than variables: 1x is refused here, although trailing letters in a
    // variable's text are ignored.
    for (const std::string bad : {"+3", "1x", "$nokeyword", "#missing"})
        EXPECT_FALSE(run("color " + bad + ";")) << bad;
}

TEST_F(ValidationTest, OmittedParametersTakeTheirDefaults) {
    auto c = run("line ,,,,;");
    ASSERT_TRUE(c);
    // Omitted line coordinates keep the NotGivenNumber mark, unlike those of boxfill below, which
    // are replaced by the panel's corners.
    EXPECT_EQ(c->x1, NotGivenNumber);
    EXPECT_EQ(c->y2, NotGivenNumber);

    c = run("boxfill;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->x1, 0);
    // Corners are inclusive, so 0 to 799 and 0 to 479 cover a panel of 800 by 480.
    EXPECT_EQ(c->x2, 799);
    EXPECT_EQ(c->y2, 479);
    EXPECT_EQ(c->fillMode, CQlwHCArgs::kFillNone);

    c = run("boxfill 0,0,9,9,$push;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->fillMode, CQlwHCArgs::kFillPush);
    EXPECT_EQ(c->bevelPercent, 50);

    c = run("roundboxfill 0,0,9,9,3,,$pop,70;");
    ASSERT_TRUE(c);
    // The sixth parameter is left empty and the vertical radius takes the 3 given before it.
    EXPECT_EQ(c->radiusY, 3);
    EXPECT_EQ(c->fillMode, CQlwHCArgs::kFillPop);
    EXPECT_EQ(c->bevelPercent, 70);

    c = run("boxfill 0,0,9,9,&HFF,3,80;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->fillMode, CQlwHCArgs::kFillColor);
    EXPECT_EQ(c->fillColor, 255);
    EXPECT_EQ(c->dotSize, 3);
    EXPECT_EQ(c->bevelPercent, 50); // read only after $push and $pop

    c = run("boxfill 0,0,9,9,$pop,3,80;"); // the width comes before the percentage
    ASSERT_TRUE(c);
    EXPECT_EQ(c->dotSize, 3);
    EXPECT_EQ(c->bevelPercent, 80);

    c = run("print 'abc',10;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->printText, "abc");
    EXPECT_EQ(c->x1, 10);
    EXPECT_EQ(c->y1, NotGivenNumber);

    c = run("delay;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->delayMs, 50);

    c = run("senddec 5;");
    ASSERT_TRUE(c);
    // With -1 the number is sent at its natural length, as 'senddec 1234' shows in the variable
    // tests.
    EXPECT_EQ(c->sendFormat, -1);

    c = run("touchautorepeat;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->repeatEnable, 1);
    EXPECT_EQ(c->repeatDelay, 1200);
    EXPECT_EQ(c->repeatInterval, 300);

    // The leading comma holds the place of the size, so the face is still read as the second
    // parameter.
    c = run("textfont ,'Arial';");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->textFont.face, "Arial");
    EXPECT_EQ(c->textFont.size, NotGivenNumber);

    // Two parameters set a text cursor and four or more a text box; three are refused in the table
    // of verdicts.
    c = run("textpos 10,20;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->textMode, CQlwGRStyle::kTextCursor);
    c = run("textpos 10,20,30,40,$right;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->textMode, CQlwGRStyle::kTextBox);
    EXPECT_EQ(c->textAlign, kKeyRight);

    // Without coordinates, paste goes to the position of the last capture.
    engine.lastCaptureX = 12;
    engine.lastCaptureY = 34;
    c = run("paste;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->x1, 12);
    EXPECT_EQ(c->y1, 34);
    EXPECT_EQ(c->srcRect.left, NotGivenNumber);
}

TEST_F(ValidationTest, TextsReadQuotedVariablesAndNewline) {
    engine.SetVariable("#name", "panel");
    auto c = run("print #NAME;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->printText, "panel");
    c = run("print $NewLine;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->printText, NewlineMarker);
    c = run("printchr 65;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->printText, "A");
    c = run("fappend 'log.txt',$newline;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->fileText, NewlineMarker);
    c = run("fileeventon $on_touch,'t.cmd','#a=1';");
    ASSERT_TRUE(c);
    // The event code arrives as plain 0x84, without the flag that MakeEventKeyword adds.
    EXPECT_EQ(c->eventCode, 0x84);
    EXPECT_EQ(c->eventCondition, "#a=1");
}

TEST_F(ValidationTest, VariableCommandsLowerTheNameAndKeepNumbersAsText) {
    auto c = run("setvar #A,12;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->varName, "#a");
    EXPECT_EQ(c->varValue, "12");
    c = run("set #a,'x';");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->varValue, "x");
    // Numbers are stored as decimal text whatever their notation, so &H10 arrives as "16".
    c = run("add #a,&H10;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->varValue, "16");
    c = run("attachchr #a,66;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->attachText, "B");
    // Here a name without '#' is accepted and only lowered, whereas setvar refuses one.
    c = run("freadtovar 'f.txt','X';");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->varName, "x");
}

TEST_F(ValidationTest, EventAndPropertyKeywordsLoseTheirFlag) {
    auto c = run("lockevent 1,$on_click,1;");
    ASSERT_TRUE(c);
    // As a color the same keyword keeps its flag and equals MakeEventKeyword(0x81); as an event it
    // is reduced to 0x81.
    EXPECT_EQ(c->lockEventCode, 0x81);
    c = run("getctrl 3,$position;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->queryProperty, 0x83);
    c = run("setctrl 3,$caption,'Go';");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->modifyProperty, kKeyCaption);
    EXPECT_EQ(c->modifyText, "Go");
    // The property decides the type of the third parameter: a caption needs text, while a position
    // takes a number into modifyValue.
    EXPECT_FALSE(run("setctrl 3,$caption,5;"));
    c = run("setctrl 3,$position,5;");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->modifyValue, 5);
}

TEST_F(ValidationTest, BareFileNamesGoToTheStorageCard) {
    // A path that starts with a drive or a slash stays as it is, a relative one gets the folder
    // and a backslash in front, and an empty name stays empty.
    const std::vector<std::pair<std::string, std::string>> paths = {
        {"drawimage 'logo.bmp';", "/card\\logo.bmp"},
        {"drawimage 'c:\\logo.bmp';", "c:\\logo.bmp"},
        {"drawimage '.\\a\\b.bmp';", "/card\\.\\a\\b.bmp"},
        {"drawimage '/home/u/x.bmp';", "/home/u/x.bmp"},
        {"fcreate '';", ""},
    };
    for (const auto& [command, path] : paths) {
        const auto c = run(command);
        ASSERT_TRUE(c) << command;
        EXPECT_EQ(c->fileName, path) << command;
    }
    const auto c = run("buttonstyleimage 'a.bmp';");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->imageNormal, "/card\\a.bmp");
    // A single image name serves for both the normal and the pressed look.
    EXPECT_EQ(c->imagePressed, "/card\\a.bmp");
}

} // namespace
} // namespace kq
