// Placement options, relocation by placement address, link errors and the HEX records.
#include "tools/kqdouble/Linker.h"
#include "tools/kqdouble/IntelHex.h"
#include "tools/kqdouble/tests/ToolRun.h"
#include "tools/kqsingle/Assembler.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kq::linker {
namespace {

assembler::ObjectModule assembleText(const std::string& text) {
    assembler::MemoryFileAccess files;
    files.add("m.s90", text);
    assembler::AssemblerOptions options;
    options.sourcePath = "m.s90";
    auto r = assembler::assemble(options, files);
    EXPECT_EQ(r.errorCount, 0);
    return r.module;
}

Placement place(const std::string& option) {
    std::string error;
    auto p = parsePlacement(option, error);
    EXPECT_TRUE(p) << error;
    return p.value_or(Placement{});
}

int word(const std::vector<std::uint8_t>& image, std::size_t byteOffset) {
    return image[byteOffset] | (image[byteOffset + 1] << 8);
}

TEST(LinkerPlacement, ParsesTheIdeOptionAndRefusesBadOnes) {
    const auto p = place("-Z(CODE)MAINPROG=1C124");
    EXPECT_EQ(p.segments, std::vector<std::string>{"MAINPROG"});
    EXPECT_EQ(p.start, 0x1C124u);
    EXPECT_FALSE(p.end);
    const auto q = place("-Z(CODE)A,B=100-1FF");
    EXPECT_EQ(q.segments, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(q.end, 0x1FFu);
    for (const char* bad : {"-Z(CODE)MAINPROG", "-Z(CODE)MAINPROG=XYZ", "-Z(DATA)X=100", "-Z(CODE)=100",
                            "-Z(CODE)A=200-100", "-ZCODE)A=1"}) {
        std::string error;
        EXPECT_FALSE(parsePlacement(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(LinkerRelocation, AddressesFollowThePlacement) {
    // The byte address the IDE passes: C000H + an even image size.
    for (std::uint32_t start : {0xC000u, 0xD234u, 0x1C124u, 0x3F000u}) {
        SCOPED_TRACE(start);
        const auto m =
            assembleText(" RSEG MAINPROG\n JMP ENTRY\n NOP\nTBL DB 1,2\nENTRY\n DW LWRD(ENTRY),LWRD TBL\n"
                         " LDI R30,LOW(TBL*2)\n LDI R31,HIGH(TBL*2)\n LDI R16,BYTE3(TBL*2)\n");
        const auto r = link({m}, {place("-Z(CODE)MAINPROG=" + [&] {
                                std::ostringstream s;
                                s << std::hex << start;
                                return s.str();
                            }())});
        ASSERT_TRUE(r.errors.empty()) << r.errors.front();
        EXPECT_EQ(r.start, start);
        const std::uint32_t entry = start / 2 + 4; // JMP (2 words), NOP, TBL (1 word)
        const std::uint32_t table = start / 2 + 3;
        // JMP keeps bits 16-21 of the word address in its first word.
        EXPECT_EQ(word(r.image, 0), 0x940C | (((entry >> 17) & 0x1F) << 4) | ((entry >> 16) & 1));
        EXPECT_EQ(word(r.image, 2), static_cast<int>(entry & 0xFFFF));
        EXPECT_EQ(word(r.image, 8), static_cast<int>(entry & 0xFFFF));
        EXPECT_EQ(word(r.image, 10), static_cast<int>(table & 0xFFFF));
        const std::uint32_t tableByte = table * 2;
        auto ldiK = [&](std::size_t at) {
            const int w = word(r.image, at);
            return ((w >> 4) & 0xF0) | (w & 0x0F);
        };
        EXPECT_EQ(ldiK(12), static_cast<int>(tableByte & 0xFF));
        EXPECT_EQ(ldiK(14), static_cast<int>((tableByte >> 8) & 0xFF));
        EXPECT_EQ(ldiK(16), static_cast<int>((tableByte >> 16) & 0xFF));
    }
}

TEST(LinkerRelocation, SegmentsOfSeveralModulesFollowOneAnother) {
    const auto a = assembleText(" RSEG MAINPROG\n NOP\n DB 7\n");
    const auto b = assembleText(" RSEG MAINPROG\nHERE DW HERE\n");
    const auto r = link({a, b}, {place("-Z(CODE)MAINPROG=C000")});
    ASSERT_TRUE(r.errors.empty());
    ASSERT_EQ(r.image.size(), 6u);
    EXPECT_EQ(r.image[2], 7);
    EXPECT_EQ(word(r.image, 4), 0xC000 / 2 + 2);
    // An empty segment nobody refers to needs no placement.
    const auto lone = assembleText("UNUSED\n RSEG MAINPROG\n NOP\n");
    EXPECT_TRUE(link({lone}, {place("-Z(CODE)MAINPROG=C000")}).errors.empty());
}

TEST(LinkerErrors, AreReported) {
    const auto m = assembleText(" RSEG MAINPROG\n RJMP 0\n");
    const auto other = assembleText(" RSEG MAINPROG\n NOP\n RSEG SPARE\n NOP\n");
    // A label ahead of the first RSEG lies in an empty segment of its own that nothing places.
    const auto early = assembleText("EARLY\n RSEG MAINPROG\n JMP EARLY\n");
    struct Case {
        std::vector<assembler::ObjectModule> modules;
        std::vector<Placement> placements;
        const char* message;
    };
    const Case cases[] = {
        {{m}, {place("-Z(CODE)MAINPROG=C001")}, "odd"},
        {{other}, {place("-Z(CODE)MAINPROG=C000")}, "SPARE"},
        {{m}, {place("-Z(CODE)NOSUCH=C000")}, "NOSUCH"},
        {{m}, {place("-Z(CODE)MAINPROG=C000-C000")}, "do not fit"},
        // A relative jump that the placement puts out of reach.
        {{m}, {place("-Z(CODE)MAINPROG=C000")}, "Jump distance out of range"},
        {{early}, {place("-Z(CODE)MAINPROG=C000")}, "no -Z option places"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto r = link(c.modules, c.placements);
        ASSERT_FALSE(r.errors.empty());
        std::string all;
        for (const auto& e : r.errors) {
            all += e + "\n";
        }
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
    }
}

TEST(IntelHexOutput, DataRecordsOnlyContiguousAndReadableByTheIde) {
    for (std::uint32_t start : {0xC000u, 0x1FFF8u - 0x10u, 0x1C123u}) {
        SCOPED_TRACE(start);
        std::vector<std::uint8_t> image(77);
        for (std::size_t i = 0; i < image.size(); ++i) {
            image[i] = static_cast<std::uint8_t>(i * 37 + 11);
        }
        const std::string hex = writeIntelHex(start, image);
        std::vector<std::uint8_t> back;
        std::string error;
        ASSERT_TRUE(testing::readHexLikeTheIde(hex, back, error)) << error;
        EXPECT_EQ(back, image);
        std::istringstream in(hex);
        std::string line;
        std::uint32_t expectAddress = start;
        bool sawEnd = false;
        while (std::getline(in, line)) {
            ASSERT_FALSE(sawEnd) << "text after the end record";
            ASSERT_EQ(line.back(), '\r');
            line.pop_back();
            unsigned sum = 0;
            for (std::size_t k = 1; k + 1 < line.size(); k += 2) {
                sum += static_cast<unsigned>(std::stoi(line.substr(k, 2), nullptr, 16));
            }
            EXPECT_EQ(sum % 256, 0u) << line; // the standard checksum, record type included
            const int n = std::stoi(line.substr(1, 2), nullptr, 16);
            const int type = std::stoi(line.substr(7, 2), nullptr, 16);
            if (n == 0) {
                EXPECT_EQ(line, ":00000001FF");
                sawEnd = true;
                continue;
            }
            EXPECT_EQ(type, 0);
            EXPECT_EQ(static_cast<std::uint32_t>(std::stoi(line.substr(3, 4), nullptr, 16)),
                      expectAddress & 0xFFFF);
            EXPECT_LE((expectAddress & 0xFFFF) + static_cast<std::uint32_t>(n), 0x10000u);
            expectAddress += static_cast<std::uint32_t>(n);
        }
        EXPECT_TRUE(sawEnd);
    }
}

} // namespace
} // namespace kq::linker
