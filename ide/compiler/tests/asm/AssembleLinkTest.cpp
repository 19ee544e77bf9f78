// From the intermediate assembly of a small program to its hex text, image and object file.
#include <gtest/gtest.h>

#include "ide/compiler/Assembler.h"
#include "ide/compiler/Builtins.h"
#include "ide/compiler/Linker.h"
#include "ide/compiler/ObjectFile.h"
#include "ide/compiler/tests/RecordingHost.h"
#include "testing/TempDir.h"

namespace kq {
namespace {

// DIM I AS BYTE; I = 5; LOOP1: I = I + 1: PRINT I, CR; IF ... THEN GOTO LOOP1
const char* const kAsm = "'------------- MAIN\r\n"
                         "<line> 00001\r\n"
                         "= @0000,b05\r\n"
                         "LOOP1:\r\n"
                         "<line> 00002\r\n"
                         "+ !0000,@0000,b01\r\n"
                         "= @0000,!0000\r\n"
                         "PRINT @0000,b0d,b0a\r\n"
                         "<line> 00003\r\n"
                         "CHECK !0000,_IF_1_TRUE,_IF_1_END\r\n"
                         "_IF_1_TRUE:\r\n"
                         "GOTO LOOP1\r\n"
                         "_IF_1_END:\r\n"
                         "_PROGRAM_END:\r\n";

// Worked out by hand from the opcode and operand tables: I is a BYTE at 0 (type 00), the
// temporary a LONG at 0 (43), PRINT is opcode 20 with a C9-closed list.
const char* const kHex = "D0C1210100\r\n"
                         "D0C5210400\r\n"
                         "<line> 00001\r\n"
                         "D00000002005\r\n"
                         "LOOP1:\r\n"
                         "<line> 00002\r\n"
                         "D74300000000002001\r\n"
                         "D0000000430000\r\n"
                         "20000000200d200aC9\r\n"
                         "<line> 00003\r\n"
                         "F0430000\r\n"
                         ";_IF_1_TRUE\r\n"
                         ";_IF_1_END\r\n"
                         "_IF_1_TRUE:\r\n"
                         "F1\r\n"
                         ";LOOP1\r\n"
                         "_IF_1_END:\r\n"
                         "_PROGRAM_END:\r\n";

// LOOP1 is image offset 32 (module 0xC020), _IF_1_TRUE offset 67 (0xC043), _IF_1_END 71 (0xC047);
// 71 bytes are padded to 72.
const std::vector<std::uint8_t> kCode = {
    0xD0, 0xC1, 0x21, 0x01, 0x00, 0xD0, 0xC5, 0x21, 0x04, 0x00, 0xD0, 0x00, 0x00, 0x00,
    0x20, 0x05, 0xD7, 0x43, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x01, 0xD0, 0x00, 0x00,
    0x00, 0x43, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x0D, 0x20, 0x0A, 0xC9, 0xF0,
    0x43, 0x00, 0x00, 0x43, 0xC0, 0x00, 0x47, 0xC0, 0x00, 0xF1, 0x20, 0xC0, 0x00, 0x00};

TEST(AssembleAndLink, IntermediateAssemblyBecomesImageAndObjectFileByteExact) {
    testing::TempDir dir;
    testing::RecordingHost host;
    CompilerState st(&host, dir.path());
    st.resetBeforePass1();
    const int i = st.names.append("I");
    st.names[i].NTTYPE = kTypeByte;
    st.names[i].NTKIND = kKindVariable;
    st.names[i].NTADR = 0;
    st.names[i].NTAREA.clear();
    st.names[i].NTINDEX = 0;
    Compile::DefineBuiltins(st.names);
    st.temps.setCount(0);
    st.temps[st.temps.append()] = TempEntry{false, "", 0, 4, false};
    st.target.RamNext = 1;
    st.target.TempAreaSize = 4;
    // Leftovers of an earlier compile must not reach the new image.
    std::fill(st.image.bytes.begin(), st.image.bytes.end(), 0xEE);

    dir.write("vzcbpasm.txt", kAsm);
    ASSERT_EQ(Compile::AssembleProgram(st), 0);
    EXPECT_EQ(dir.read("vzcbpobj.txt"), kHex);
    ASSERT_EQ(Compile::LinkProgram(st), 0);
    EXPECT_TRUE(host.messages.empty());

    std::vector<std::uint8_t> expected(16, 0);
    const std::string mark = "BRANDEL";
    std::copy(mark.begin(), mark.end(), expected.begin() + 9);
    expected.insert(expected.end(), kCode.begin(), kCode.end());
    ASSERT_EQ(st.image.size, 72);
    EXPECT_EQ(std::vector<std::uint8_t>(st.image.bytes.begin(), st.image.bytes.begin() + 72), expected);

    ASSERT_EQ(QXPworks::WriteObjectFile(st, (dir / "LOOP.obj").string()), 0);
    std::string obj = std::string("QM3000") + '\x48' + '\0' + '\0' + "QM520 ";
    obj.append(expected.begin(), expected.end());
    obj += '\0';
    EXPECT_EQ(dir.read("LOOP.obj"), obj);
}

} // namespace
} // namespace kq
