// Variables, their arithmetic, running a variable's text, and the bytes of raw sending.
#include "simulator/panel/tests/PanelTestEngine.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// Runs variable and raw sending commands through a PanelTestEngine and checks what they leave in
// its variables map, its notices and its sent bytes. Values are held as text, so arithmetic reads
// a number from the text and writes decimal text back. feed() supplies complete commands, except
// where a test fills the receive ring itself to control what is waiting.
class VariableCommandsTest : public ::testing::Test {
protected:
    testing::PanelTestEngine engine;
};

TEST_F(VariableCommandsTest, SettingAttachingAndDeleting) {
    engine.feed("setvar #A,12;set #b,'x';attach #b,'yz';attachchr #b,65;attach #new,'t';");
    EXPECT_EQ(engine.variables["#a"], "12");
    EXPECT_EQ(engine.variables["#b"], "xyzA");
    EXPECT_EQ(engine.variables["#new"], "t");

    engine.SetVariable("#sys_year", "2026");
    engine.feed("delvar #sys_year;");
    EXPECT_EQ(engine.takeNotice().text, "System variable cannot be deleted");
    EXPECT_EQ(engine.variables["#sys_year"], "2026");
    engine.feed("delvar #a;delvar #never;");
    EXPECT_EQ(engine.variables.count("#a"), 0u);

    engine.feed("delvarall;");
    // delvarall passes over the #sys_ variable that delvar refused to delete.
    EXPECT_EQ(engine.variables, (EngineVariableMap{{"#sys_year", "2026"}}));
}

TEST_F(VariableCommandsTest, ArithmeticOnDecimalText) {
    struct Case {
        const char* commands;
        const char* result;
    } cases[] = {
        {"add #n,5;", "5"},                 // missing counts as 0
        {"set #n,'12abc';add #n,1;", "13"}, // leading digits
        {"set #n,-7;div #n,2;", "-3"},      // toward zero
        {"set #n,6;mul #n,-7;", "-42"},
        {"set #n,'abc';sub #n,4;", "-4"},
        {"set #n,2147483647;add #n,1;", "-2147483648"}, // wraps
        {"set #n,-2147483648;div #n,-1;", "-2147483648"},
        {"set #n,9;div #n,#n;", "1"},
    };
    for (const Case& c : cases) {
        // Each row starts without #n, so the first one really meets a missing variable.
        engine.variables.erase("#n");
        engine.feed(c.commands);
        EXPECT_EQ(engine.variables["#n"], c.result) << c.commands;
    }
    engine.feed("set #n,9;div #n,0;");
    // The refused division leaves the old value in place.
    EXPECT_EQ(engine.variables["#n"], "9");
    EXPECT_EQ(engine.takeNotice().text, "You cannot divide by zero");
}

TEST_F(VariableCommandsTest, VarcmdRunsTheTextAheadOfWhatWaits) {
    engine.feed("set #prog,'set #x,1;add #x,2;';");
    // The stored text has to run before the waiting mul: (1 + 2) * 10 is 30. Run after it, the
    // result would be 3.
    engine.stream.receiveRing.AppendText("varcmd #prog;mul #x,10;");
    engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, 1);
    EXPECT_EQ(engine.variables["#x"], "30");
    engine.feed("varcmd #missing;");
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 0);
}

TEST_F(VariableCommandsTest, RawSendingFormatsAndSendsTheBytesAsTheyAre) {
    // The width pads with zeros or keeps the last digits, so 255 at width 1 is F. A minus sign
    // stands outside the width, sendhex -1 sends 01 without a sign, and a width of 15 yields only
    // 11 digits. sendbyte keeps the low byte: 300 - 256 is 0x2C.
    struct Case {
        const char* command;
        std::string sent;
    } cases[] = {
        {"sendhex 255,4;", "00FF"}, {"sendhex 255,1;", "F"},
        {"sendhex 255,0;", ""},     {"sendhex 255,-1;", "FF"},
        {"sendhex -1,2;", "01"},    {"senddec -5,3;", "-005"},
        {"senddec 1234;", "1234"},  {"senddec 7,15;", "00000000007"},
        {"sendbyte 300;", "\x2C"},  {"sendstr 'a;b';", "a;b"},
        {"sendhex 255;", ""}, // sendhex needs its width
    };
    for (const Case& c : cases) {
        engine.feed(c.command);
        EXPECT_EQ(engine.takeSent(), c.sent) << c.command;
    }
    engine.virtualLink = true;
    engine.feed("sendstr 'AB';");
    // On the virtual link the bytes appear in the view as hex text.
    EXPECT_EQ(engine.rxView, "41 42\r\n");
}

} // namespace
} // namespace kq
