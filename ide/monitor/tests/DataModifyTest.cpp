// Data modify: the value forms, the write on the wire and every refusal.
#include "MonitorRig.h"

#include "ide/link/ModuleProtocol.h"
#include "ide/monitor/DataModify.h"

#include <gtest/gtest.h>

namespace kq::monitor::test {
namespace {

// Checks how typed text becomes a 16-bit word and how that word reaches a D register. The parser
// is called directly; the dialog logic runs through cmdOK_Click against a simulated module. Each
// click is judged from its outcome (Close or KeepOpen), the bytes the module received, the word in
// its memory and the messages the host was given.
TEST(ParseDataValue, TheFormsAndWhatIsNoValue) {
    struct Case {
        const char* text;
        int value; // -1: refused
    } cases[] = {
        {"100", 100},
        {"-1", 0xFFFF},
        {"32767", 0x7FFF},
        {"-32768", 0x8000},
        {"0123H", 0x0123},
        {"0x0123", 0x0123},
        {"&h0123", 0x0123},
        {"0xFFFF", 0xFFFF},
        {"&hffff", 0xFFFF},
        {"FFFFh", 0xFFFF},
        {"0X1f", 0x1F},
        {" 12 ", 12},
        {"+5", 5},
        {"32768", -1},
        {"-32769", -1},
        {"12a", -1},
        {"abc", -1},
        {"0x", -1},
        {"H", -1},
        {"0x12345", -1},
        {"12345h", -1},
        {"1.5", -1},
        {"--1", -1},
        {"0xG1", -1},
        {"99999999999999", -1},
    };
    // Decimal text is limited to the signed range while hexadecimal takes all 16 bits, so 32768 is
    // refused although 0x8000 would be the same word. The -1 marker cannot clash with a result, as
    // those run from 0 to 0xFFFF.
    for (const auto& c : cases) {
        const auto v = ParseDataValue(c.text);
        if (c.value < 0)
            EXPECT_FALSE(v.has_value()) << c.text;
        else
            EXPECT_EQ(v, std::optional<std::uint16_t>(static_cast<std::uint16_t>(c.value))) << c.text;
    }
}

struct Modify : ::testing::Test {
    MonitorRig r;
    DataModify modify{r.ctx};
    // High byte first, for address and value alike, with the command byte last: address 592 and
    // value 100 give 02 50 00 64, then WriteWord.
    static std::string writeFrame(std::uint16_t address, std::uint16_t value) {
        return std::string{static_cast<char>(address >> 8), static_cast<char>(address & 0xFF),
                           static_cast<char>(value >> 8), static_cast<char>(value & 0xFF),
                           static_cast<char>(link::protocol::WriteWord)};
    }
};

TEST_F(Modify, WritesTheWordOfTheRegisterInEveryForm) {
    EXPECT_EQ(modify.cmdOK_Click("D10", "100"), DataModify::Outcome::Close);
    // A register takes two bytes, so D10 lies at 572 + 2 * 10 = 592.
    EXPECT_EQ(r.received(), writeFrame(572 + 20, 100));
    EXPECT_EQ(r.ram.word(572, 10), 100);
    for (const char* form : {"0123H", "0x0123", "&h0123"}) {
        // Zeroed before each form, or a write that never happened would pass on the value left by
        // the form before.
        r.ram.setWord(572, 10, 0);
        EXPECT_EQ(modify.cmdOK_Click("d10", form), DataModify::Outcome::Close) << form;
        EXPECT_EQ(r.ram.word(572, 10), 0x0123) << form;
    }
    // D99 is the last register, and -2 is stored as 65536 - 2 = 0xFFFE.
    EXPECT_EQ(modify.cmdOK_Click("D99", "-2"), DataModify::Outcome::Close);
    EXPECT_EQ(r.ram.word(572, 99), 0xFFFE);
    EXPECT_TRUE(r.host.messages.empty());
}

TEST_F(Modify, RefusalsKeepTheDialogOpenAndWriteNothing) {
    struct Case {
        const char* address;
        const char* value;
        const char* message;
    } cases[] = {
        {"M10", "1", "You can modify D register only "},
        {"D10", "12x",
         "Invalid value: enter a decimal number from -32768 to 32767 or up to four hexadecimal "
         "digits (0x1F, &H1F, 1FH) "},
        {"D10", "40000",
         "Invalid value: enter a decimal number from -32768 to 32767 or up to four hexadecimal "
         "digits (0x1F, &H1F, 1FH) "},
        {"D100", "1", "Wrong register number: this module has D0 to D99 "},
        {"DX", "1", "Wrong register number: this module has D0 to D99 "},
        {"D-1", "1", "Wrong register number: this module has D0 to D99 "},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the one message expected below belongs to this click.
        r.host.messages.clear();
        EXPECT_EQ(modify.cmdOK_Click(c.address, c.value), DataModify::Outcome::KeepOpen)
            << c.address << c.value;
        ASSERT_EQ(r.host.messages.size(), 1u) << c.address << c.value;
        EXPECT_EQ(r.host.messages[0].text, c.message);
        EXPECT_EQ(r.host.messages[0].title, "Keldar Studio  Message");
    }
    // Checked after the loop, so a frame sent by any of the refused cases would show here.
    EXPECT_TRUE(r.received().empty());
    EXPECT_EQ(r.ram.word(572, 10), 0);
}

TEST_F(Modify, EmptyInputsCloseWithoutWriting) {
    EXPECT_EQ(modify.cmdOK_Click("", "1"), DataModify::Outcome::Close);
    EXPECT_EQ(modify.cmdOK_Click("D10", ""), DataModify::Outcome::Close);
    // A bare "D" without a number counts as empty input, unlike "DX", which is refused with a
    // message.
    EXPECT_EQ(modify.cmdOK_Click("D", "1"), DataModify::Outcome::Close);
    EXPECT_TRUE(r.host.messages.empty());
    EXPECT_TRUE(r.received().empty());
}

TEST_F(Modify, NoAcknowledgeAndNoPort) {
    r.h.sim.setFaults({.silent = true});
    r.h.ctx.profile.korean = true;
    EXPECT_EQ(modify.cmdOK_Click("D10", "5"), DataModify::Outcome::KeepOpen);
    ASSERT_EQ(r.host.messages.size(), 1u);
    EXPECT_EQ(r.host.messages[0].text, "통신에러입니다.응답을 받지못했습니다.");
    // The failed exchange must release the link, or later commands would find it busy.
    EXPECT_FALSE(r.h.link.busy);

    // A second rig starts with no fault, no messages and the English texts.
    MonitorRig k;
    DataModify m2{k.ctx};
    k.h.port.setDevicePath("/nonexistent/tty");
    EXPECT_EQ(m2.cmdOK_Click("D10", "5"), DataModify::Outcome::KeepOpen);
    ASSERT_EQ(k.host.messages.size(), 1u);
    EXPECT_EQ(k.host.messages[0].text, "Communication Error! Can't open com port ");
}

} // namespace
} // namespace kq::monitor::test
