// OPENCOM, PUTSTR, USEPIN, FREEPIN and the SET family: their lines, the buffers and aliases they
// enter, and their messages.
#include "ide/compiler/NumberText.h"
#include "ide/compiler/tests/lang/LangFixture.h"

namespace kq::testing {
namespace {

using Lines = std::vector<std::string>;

// Compiles short programs built around the device statements and compares the generated lines, the
// names, aliases and flags left in the compiler state, and the messages with fixed expectations.
// The tests count on translate starting from a clean state on each call: the tables open the same
// channel again and again, and a leftover name would turn a good case into a duplicate. Buffer
// addresses are not written as constants but are worked out from the RAM position that an empty
// program leaves. Error tables run through one shared check, while the positive tests read the
// state directly after a translation.
class DeviceStatementsTest : public LangTest {
protected:
    // The operand text comes from the compiler's own LiteralOperand, so these expectations follow
    // its number encoding instead of repeating it. The SetLines table writes many operands out by
    // hand instead, such as b32 for 50.
    std::string lit(const std::string& token) const { return Compile::LiteralOperand(st, token); }
    std::string lit(long long value) const { return lit(NumberText::decimal(value)); }

    // RamNext of a program that declares nothing: where the first buffer goes.
    std::int32_t firstFreeRam() {
        // EXPECT is needed here: the fatal ASSERT form returns without a value, which does not
        // compile in a function that returns one.
        EXPECT_EQ(translate({}), 0);
        return st.target.RamNext;
    }

    // One failing program with its expected messages. In the tables the last line is the one that
    // must fail; lines before it only set up the state it meets, such as an already opened
    // channel.
    struct ErrorCase {
        Lines program;
        std::string english;
        std::string korean; // UTF-8; empty: not checked
    };
    void checkErrors(const std::vector<ErrorCase>& cases) {
        for (const ErrorCase& c : cases) {
            // Names the failing line in the report, since all cases of a table share the same few
            // checks below. back() needs a program of at least one line.
            SCOPED_TRACE(c.program.back());
            EXPECT_EQ(translate(c.program), -1);
            EXPECT_EQ(st.ErrorTextEnglish, c.english);
            if (!c.korean.empty()) {
                // The table is written in UTF-8, but the compiler's text is in the Korean code
                // page, so the expected text is converted before the two are compared byte for
                // byte.
                EXPECT_EQ(st.ErrorTextKorean, koreanText(c.korean));
            }
        }
    }
};

TEST_F(DeviceStatementsTest, OpencomReservesBothBuffers) {
    // Must come before the program under test: it runs a translation of its own, which replaces
    // the contents of st.
    const std::int32_t ram = firstFreeRam();
    // The sizes include both ends of the allowed range, 30 and 1023.
    ASSERT_EQ(translate({"OPENCOM 1,19200,3,100,50", "OPENCOM 2,9600,0,30,1023"}), 0) << lastMessage();
    // After the three settings the line carries each buffer as a size and an address, receive
    // first. With sizes 100 and 50 the receive buffer starts at ram and the transmit buffer right
    // behind it at ram + 100.
    EXPECT_EQ(code().at(0), "SET b02," + lit("1") + "," + lit("19200") + "," + lit("3") + "," + lit("100") +
                                "," + lit(ram) + "," + lit("50") + "," + lit(ram + 100));
    const NameEntry& rq = st.names[st.names.find("__RQ1")];
    const NameEntry& tq = st.names[st.names.find("__TQ1")];
    EXPECT_EQ(rq.NTADR, ram);
    EXPECT_EQ(rq.NTLEN, 100);
    EXPECT_EQ(tq.NTADR, ram + 100);
    EXPECT_EQ(tq.NTLEN, 50);
    EXPECT_EQ(rq.NTKIND, kKindVariable);
    EXPECT_EQ(rq.NTTYPE, kTypeString);
    // Channel 1 takes 100 + 50 = 150 bytes, so the receive buffer of channel 2 starts at ram +
    // 150, with no gap between channels.
    EXPECT_EQ(st.names[st.names.find("__RQ2")].NTADR, ram + 150);
    EXPECT_EQ(st.target.RamNext, ram + 150 + 30 + 1023);

    // A named constant passes as baud; channel tokens 1 and &H1 name different buffers.
    ASSERT_EQ(translate({"CONST BAUD = 9600", "OPENCOM 1,BAUD,0,30,30", "OPENCOM &H1,BAUD,0,30,30"}), 0)
        << lastMessage();
    EXPECT_GE(st.names.find("__RQ&H1"), 0);
}

TEST_F(DeviceStatementsTest, OpencomErrors) {
    // Both buffers share this English text; only the Korean text tells receive from transmit.
    const std::string queue = "You can use RS232 QUEUE 30~1023 bytes";
    // The cases follow the arguments from left to right. A size of 0 has its own message, while
    // 29, 1024 and 2000 get the range message. The final case has no earlier OPENCOM: SET DISPLAY
    // with 1 as its second argument has already taken the receive buffer name of channel 1, which
    // is enough to refuse the OPENCOM.
    checkErrors({
        {{"OPENCOM X,9600,0,30,30"}, "Invalid Constant Value : X", "X은 잘못된 상수표현입니다."},
        {{"OPENCOM 4,9600,0,30,30"}, "You can use RS232 channel 0 to 3", "채널은 0~3만 사용할 수 있습니다."},
        {{"OPENCOM -1,9600,0,30,30"}, "You can use RS232 channel 0 to 3", ""},
        {{"OPENCOM 1 9600,0,30,30"}, "Syntax Error at SET command. Can't find comma", ""},
        {{"OPENCOM 1,NOPE,0,30,30"}, "Invalid Constant Value : NOPE", ""},
        {{"OPENCOM 1,9600*2,0,30,30"}, "Syntax Error at SET command. Example Opencom 1,19200,1,100,20", ""},
        {{"OPENCOM 1,9600,0 30,30"}, "Syntax Error at SET command. Example Opencom 1,19200,1,100,20", ""},
        {{"OPENCOM 1,9600,0,0,30"}, "Invalid Recive Queue size", "수신 버퍼가 잘못되었습니다."},
        {{"OPENCOM 1,9600,0,29,30"}, queue, "수신 버퍼는 30~ 1023바이트까지만 사용할 수 있습니다."},
        {{"OPENCOM 1,9600,0,1024,30"}, queue, ""},
        {{"OPENCOM 1,9600,0,0X40,30"}, "Invalid Recive Queue size", ""},
        {{"OPENCOM 1,9600,0,30 30"}, "Syntax Error at SET command. Example SET RS232 1,19200,1,100,20", ""},
        {{"OPENCOM 1,9600,0,30,0"}, "Invalid Transmit Queue size", "송신 버퍼가 잘못되었습니다."},
        {{"OPENCOM 1,9600,0,30,2000"}, queue, "송신 버퍼는 30부터 1023바이트까지만 사용할 수 있습니다."},
        {{"OPENCOM 1,9600,0,30,30", "OPENCOM 1,9600,0,30,30"}, "You can use just once OPENCOM command", ""},
        {{"SET DISPLAY 0,1,9600,50", "OPENCOM 1,9600,0,30,30"}, "You can use just once OPENCOM command", ""},
    });
}

TEST_F(DeviceStatementsTest, PutstrIsTheChannelsPutsStatement) {
    // The same output is written in both spellings within one program, so the two lines can be
    // compared with each other instead of with a copied operand list.
    ASSERT_EQ(translate({"DIM X AS BYTE", "PUTSTR 2, \"a,b\", X", "PUTS2 \"a,b\", X"}), 0) << lastMessage();
    const Lines got = code();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], got[1]);
    // Equality alone would also hold if both lines were wrong in the same way; the prefix pins
    // down the statement and its channel digit.
    EXPECT_EQ(got[0].substr(0, 6), "PUTS2 ");

    // PUTSTR takes a narrower channel token than OPENCOM: &H1 is refused here although OPENCOM
    // accepts it.
    checkErrors({
        {{"PUTSTR 4, \"a\""}, "Syntax Error! Example : PUTSTR ch,string (ch : 0 to 3)", ""},
        {{"PUTSTR &H1, \"a\""}, "Syntax Error! Example : PUTSTR ch,string (ch : 0 to 3)", ""},
        {{"PUTSTR 1 \"a\""}, "Syntax Error! Can't find comma", "문법에러입니다. 코머를 찾을 수 없습니다."},
    });
}

TEST_F(DeviceStatementsTest, UsepinAndFreepin) {
    // One pin may be declared repeatedly, with either direction and in either letter case. IN
    // becomes b01 and OUT becomes b00.
    ASSERT_EQ(translate({"USEPIN 5, IN", "USEPIN 5, out, Lamp", "USEPIN 5, IN, LAMP2", "FREEPIN 5"}), 0)
        << lastMessage();
    EXPECT_EQ(code(), (Lines{"USEPIN " + lit("5") + ",b01", "USEPIN " + lit("5") + ",b00",
                             "USEPIN " + lit("5") + ",b01", "FREEPIN " + lit("5")}));
    // Three USEPIN lines give two aliases, because the first has no name. Names are stored in
    // upper case, and several may share one target relay. The count is asserted first so that the
    // indexed reads below stay within the entries.
    ASSERT_EQ(st.aliases.count(), 2);
    EXPECT_EQ(st.aliases.name(0), "LAMP");
    EXPECT_EQ(st.aliases.target(0), "P5");
    EXPECT_EQ(st.aliases.name(1), "LAMP2");
    EXPECT_EQ(st.aliases.target(1), "P5");

    // An alias name must be free of keywords, variables and reserved words, and must not end in an
    // underbar. In the P5 case the first line enters P5 as an alias name; the second needs P5 as
    // its target relay and is refused, so an alias cannot point at a word that is itself an alias.
    checkErrors({
        {{"USEPIN X, IN"}, "Invalid Constant Value : X", ""},
        {{"USEPIN 5 IN"}, "Syntax Error. Ex : Usepin 0,in,AliasNames", ""},
        {{"USEPIN 5, IN ' lamp"}, "Syntax Error. Ex : Usepin 0,in,AliasNames", ""},
        {{"USEPIN 5, IN,"}, "Syntax Error. Ex : Usepin 0,in,AliasNames", ""},
        {{"USEPIN 5, UP"}, "Syntax Error. Ex : Usepin 0,in [or OUT],AliasNames", ""},
        {{"USEPIN 5, IN, NEXT"}, "\"NEXT\" is restriced keyword. Syntax Error ", ""},
        {{"USEPIN 5, IN, LAMP_ ' lamp"}, "You can not use underbar at the end of name", ""},
        {{"DIM V AS BYTE", "USEPIN 5, IN, V"}, "Duplicate Name : V", ""},
        {{"USEPIN 5, IN, OUT"},
         "Duplicate Name : OUT",
         "문법에러입니다. 이미 사용중인 이름입니다. 다른이름으로 바꾸세요OUT"},
        {{"USEPIN 5, IN, eq"},
         "Can not use this name for Alias : EQ",
         "EQ는(은) 별명으로 사용할 수 없는 이름입니다.  : "},
        {{"USEPIN 6, IN, P5", "USEPIN 5, IN, LAMP"}, "Duplicate Defined !", "이미 등록되어 있는 이름입니다."},
        {{"DIM X AS BYTE", "FREEPIN X"}, "Invalid Constant Value : X", ""},
    });
}

TEST_F(DeviceStatementsTest, SetLines) {
    // The DISPLAY and PAD lines end with the address of their buffer, which is this position when
    // no other buffer comes before it.
    const std::int32_t ram = firstFreeRam();
    // An empty string in want stands for a line that must exist but is not compared, as with the
    // OPENCOM that only prepares a channel. An empty list means that the program must generate no
    // code.
    struct Case {
        Lines program;
        Lines want;
    };
    // Numbers appear as hex bytes: 13 is b0D, 50 is b32 and 200 is bC8. Left-out arguments are
    // filled in, so SET UNTIL 1,50 ends in b00 and SET MODBUS 1,1 gets a last operand of b01.
    // OUTONLY is the odd one, giving a LOW or HIGH line instead of a SET line. The comparison is
    // exact to the letter case, which matters for b1e in the UIF line.
    const Case cases[] = {
        {{"SET DISPLAY 2,0,0,50"}, {"SET b01,b02,b00,b00,b32," + lit(ram)}},
        {{"SET INT2 1"}, {"SET b05,b01"}},
        {{"SET ONRECV2 ON", "SET ONRECVOVER0 ON", "SET ONRECV1 OFF"},
         {"SET b12,b01", "SET b12,b01", "SET b07,b00"}},
        {{"SET ONINT3 ON", "SET ONTIMER OFF", "SET ONGLOBAL ON", "SET COUNT0 ON"},
         {"SET b0C,b01", "SET b0D,b00", "SET b0E,b01", "SET b0F,b01"}},
        {{"SET ONPAD ON", "SET ONLADDERINT OFF", "SET ONRECV3 on"},
         {"SET b17,b01", "SET b18,b00", "SET b13,b01"}},
        {{"SET SEROUT 13, 5", "SET SEROUT 17,1"}, {"SET b10,b0D,b05", "SET b10,b11,b01"}},
        {{"SET UNTIL 1,50"}, {"SET b14,b01,b32,b00"}},
        {{"SET UNTIL 1,50,\"A\""}, {"SET b14,b01,b32,b41,b00"}},
        {{"SET UNTIL 1,50,13,1"}, {"SET b14,b01,b32,b0D,b01"}},
        {{"SET PAD 0,4,30"}, {"SET b16,b00,b04,b1E," + lit(ram)}},
        {{"OPENCOM 1,9600,0,30,30", "SET MODBUS 1,1"}, {"", "SET b19,b01,b01,b01"}},
        {{"OPENCOM 1,9600,0,30,30", "SET MODBUS 1,7,20"}, {"", "SET b19,b01,b07,b14"}},
        {{"SET I2C 3, 4"}, {"SET b1A,b03,b04"}},
        {{"SET RS232 1, 9600, 2"}, {"SET b1B,b01," + lit("9600") + ",b02"}},
        {{"SET OUTONLY ON", "SET OUTONLY OFF"}, {"LOW b58", "HIGH b58"}},
        {{"OPENCOM 2,9600,0,30,30", "SET RS485 2, 200"}, {"", "SET b1C,b02,bC8"}},
        {{"SET SPI 1,2,3,4"}, {"SET b1D,b01,b02,b03,b04"}},
        {{"SET UIF 3,2"}, {"SET b1e,b03,b02"}},
        {{"SET DEBUG ON", "SET QLCD 2"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.back());
        ASSERT_EQ(translate(c.program), 0) << lastMessage();
        Lines got = code();
        // Fatal on purpose of the loop below, which uses the index of got to read want; unequal
        // sizes would run past its end.
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            if (!c.want[i].empty()) {
                EXPECT_EQ(got[i], c.want[i]);
            }
    }
}

TEST_F(DeviceStatementsTest, SetChangesCompilerState) {
    const std::int32_t ram = firstFreeRam();
    // DISPLAY stands before QLCD, so the channel read below is the one that QLCD set: 3 occurs
    // nowhere in the DISPLAY line.
    ASSERT_EQ(translate({"SET DISPLAY 2,1,9600,50", "SET QLCD 3", "SET LADDER ON"}), 0) << lastMessage();
    EXPECT_TRUE(st.DisplayDeclared);
    EXPECT_EQ(st.DisplayType, 2);
    EXPECT_EQ(st.DisplayChannel, 3);
    EXPECT_TRUE(st.target.UsesLadder);
    const NameEntry& rq = st.names[st.names.find("__RQ1")];
    EXPECT_EQ(rq.NTADR, ram);
    EXPECT_EQ(rq.NTLEN, 50);
    // With 1 as the second argument, DISPLAY reserves a receive buffer only: the position moves by
    // the 50 bytes asked for and nothing is added for transmitting.
    EXPECT_EQ(st.target.RamNext, ram + 50);

    // Without a method no name is entered, but the buffer is still reserved.
    ASSERT_EQ(translate({"SET DISPLAY 0,0,0,40", "SET PAD 0,4,30"}), 0) << lastMessage();
    // find gives a negative number for a name that is not entered.
    EXPECT_LT(st.names.find("__RQ0"), 0);
    // The display's unnamed 40 bytes come first, so the PAD buffer starts at ram + 40, and its 30
    // bytes bring the end to ram + 70.
    EXPECT_EQ(st.names[st.names.find("__RQSPI")].NTADR, ram + 40);
    EXPECT_EQ(st.target.RamNext, ram + 70);

    // SET DEBUG OFF drops the DEBUG statements after it, even ones that would not compile.
    ASSERT_EQ(translate({"DEBUG 1", "SET DEBUG OFF", "DEBUG 2", "DEBUG ((", "SET DEBUG ON", "DEBUG 3"}), 0)
        << lastMessage();
    // Every DEBUG that is compiled gives two lines, a WAITTX and the DEBUG itself, so the two
    // statements left, 1 and 3, make four.
    EXPECT_EQ(code(), (Lines{"WAITTX b00", "DEBUG b01", "WAITTX b00", "DEBUG b03"}));
    ASSERT_EQ(translate({"SET LADDER OFF"}), 0);
    EXPECT_FALSE(st.target.UsesLadder);
}

TEST_F(DeviceStatementsTest, SetErrors) {
    const std::string onOff = "Syntax Error ! Must be use ON or OFF";
    const std::string bytes = "You can use 1~255 bytes";
    // The default model QM520 has the ASCII mode, the QV2820 (below) has not.
    ASSERT_EQ(translate({"SET MODBUS 0,1"}), -1);
    // Reaching the complaint about OPENCOM shows that the model check, which comes earlier, let
    // mode 0 through. The QV2820 case in the table stops at that earlier check with a different
    // message.
    EXPECT_EQ(st.ErrorTextEnglish, "You can use OPENCOM command first")
        << "the model test passed on the QM520";
    // Each case breaks one rule and keeps the arguments before it valid, so the order of the
    // checks matters. SET PAD 0,256,300 has a buffer large enough for 256 and so meets the byte
    // limit, while SET PAD 0,40,30 has two valid numbers whose relation is wrong. UIF and DISPLAY
    // exclude each other: after SET UIF a DISPLAY counts as the second one.
    checkErrors({
        {{"SET FOO"},
         "Syntax Error at SET command : FOO",
         "문법에러입니다. SET명령에 번역할 수 없는 문자가 있습니다. : FOO"},
        {{"SET LADDER X"}, onOff, "문법에러입니다. ON 또는 OFF가 와야 합니다"},
        {{"SET LADDER"}, onOff, "문법에러입니다. ON 또는 OFF가 와야 합니다"},
        {{"SET ONINT1 X"}, onOff, "문법에러입니다. SET ONINT0 뒤에 ON 또는 OFF가 와야 합니다"},
        {{"SET ONPAD X"}, onOff, "문법에러입니다. SET ONPAD 뒤에 ON 또는 OFF가 와야 합니다"},
        {{"SET OUTONLY X"}, onOff, "문법에러입니다. SET OUTONLY 뒤에 ON 또는 OFF가 와야 합니다"},
        {{"SET DEBUG YES"}, onOff, ""},
        {{"SET INT0 ON"}, "Syntax Error ! Must be use numaric 0=falling, 1=rising, 2=both", ""},
        {{"SET INT0 X"}, "Invalid Constant Value : X", ""},
        {{"SET DISPLAY 2,0,0,50", "SET DISPLAY 2,0,0,50"}, "You can use only once SET DISPLAY command", ""},
        {{"SET UIF 1,1", "SET DISPLAY 2,0,0,50"}, "You can use only once SET DISPLAY command", ""},
        {{"SET DISPLAY 2,4,0,50"}, "Must use 0 to 3 at methode field", ""},
        {{"SET DISPLAY 2,1,96,50"}, "Invalid Baudrate Value : 96", "96은 잘못된 보레이트 표현입니다."},
        {{"SET DISPLAY 2,0,0,512"}, "Too many buffer size. You can use 50~128 bytes", ""},
        {{"SET DISPLAY 2,0,0,-10"}, "Invalid Buffer size", ""},
        {{"OPENCOM 1,9600,0,30,30", "SET DISPLAY 2,1,9600,50"}, "Already open this channel", ""},
        {{"SET SEROUT 4, 1"}, "Can't use this port", "사용할 수 없는 포트입니다."},
        {{"SET SEROUT 1 1"}, "Syntax Error at SET command", ""},
        {{"SET UNTIL 4,50"}, "You can use RS232 channel 0 to 3", "채널은 0 부터 3까지만 사용할 수 있습니다."},
        {{"SET UNTIL 1 50"}, "Syntax Error at SET command. Can't find comma", ""},
        {{"SET UNTIL 1,50,\"\""},
         "Syntax Error at SET UNTIL command",
         "문법에러입니다. 따옴표 안에 문자를 찾을 수 없습니다."},
        {{"SET UNTIL 1,50,\"AB\""},
         "Syntax Error at SET UNTIL command",
         "문법에러입니다. 닫힌 따옴표를 찾을 수 없습니다."},
        {{"SET UNTIL 1,50,\""},
         "Syntax Error at SET UNTIL command",
         "문법에러입니다. 닫힌 따옴표를 찾을 수 없습니다."},
        {{"SET UNTIL 1,50,13,2"}, "0=Until character check, 1=Not check", ""},
        {{"SET PAD 64,4,30"}, "You can use 0 ~ &H3F only", ""},
        {{"SET PAD 0,0,30"}, "Invalid Valuse", ""},
        {{"SET PAD 0,256,300"}, bytes, ""},
        {{"SET PAD 0,4,20"}, "You can use buffer 30~1023 bytes", ""},
        {{"SET PAD 0,4,0"}, "Invalid Buffer size", ""},
        {{"SET PAD 0,40,30"}, "Wrong number", "인터럽트 발생 수치< 버퍼사이즈이여야 합니다."},
        {{"SET PAD 0,4,30", "SET PAD 0,4,30"}, "You can use just once SET PAD command", ""},
        {{"SET MODBUS 2,1"}, "You can use 0 OR 1 only (0=ASCII, 1=RTU)", ""},
        {{"CONST DEVICE = QV2820", "SET MODBUS 0,1"}, "This device can not use Modbus Ascii mode", ""},
        {{"SET MODBUS 1,1"},
         "You can use OPENCOM command first",
         "채널1을 먼저 OPEN해야 합니다. OPENCOM명령을 사용하십시오"},
        {{"OPENCOM 1,9600,0,30,30", "SET MODBUS 1,1,300"}, bytes, ""},
        {{"SET MODBUS 1,NOPE"}, "Invalid Value : NOPE", "NOPE은 잘못된 표현입니다."},
        {{"SET I2C 1, NOPE"}, "Invalid Variable/Constant Value : NOPE", "NOPE은 잘못된 표현입니다."},
        {{"SET RS232 4, 9600, 1"}, "You can use RS232 channel 0 to 3", ""},
        {{"SET RS232 1, 9600 1"}, "Syntax Error at SET command. Example SET RS232 1,19200,1,100,20", ""},
        {{"SET RS485 4, 1"}, "You can use 0 to 3 ", ""},
        {{"SET RS485 1, 256"}, bytes, ""},
        {{"SET RS485 1, 2"}, "You can use OPENCOM command first", ""},
        {{"SET SPI 1,2,3"}, "Syntax Error at SET command. Can't find comma", ""},
        {{"SET UIF 1,4"}, "Must use 1 to 3 at methode field", ""},
        {{"SET UIF 1,0"}, "Must use 1 to 3 at methode field", ""},
    });
}

} // namespace
} // namespace kq::testing
