// Placement options, relocation by placement address, link errors and the HEX records.
#include "tools/kqdouble/Linker.h"
#include "tools/kqdouble/IntelHex.h"
#include "tools/kqdouble/tests/ToolRun.h"
#include "tools/kqsingle/Assembler.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace kq::linker {
namespace {

// Checks option parsing, relocation, error reporting and HEX output by assembling short sources in
// memory and comparing the linked bytes with addresses worked out by hand. Source text goes
// through `assembleText` to become a module, an option string goes through `place`, and `link`
// joins the two into an image that `word` reads back. Addresses in options and images count bytes,
// while labels and jump targets count 16-bit words, so expected values halve the start address.
// The range test edits a module's relocations directly to reach values that no source line here
// produces.
assembler::ObjectModule assembleText(const std::string& text) {
    assembler::MemoryFileAccess files;
    files.add("m.s90", text);
    assembler::AssemblerOptions options;
    options.sourcePath = "m.s90";
    auto r = assembler::assemble(options, files);
    EXPECT_EQ(r.errorCount, 0);
    return r.module;
}

// A failed parse marks the test as failed but still yields an empty Placement, so the caller runs
// on instead of dereferencing an empty optional.
Placement place(const std::string& option) {
    std::string error;
    auto p = parsePlacement(option, error);
    EXPECT_TRUE(p) << error;
    return p.value_or(Placement{});
}

// Joins two bytes, low byte first, as AVR code is stored. The caller must make sure that
// `byteOffset + 1` lies inside the image.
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
    // In order: no address, digits that are not hexadecimal, a type other than CODE, no segment
    // name, an end below its start, and a missing opening parenthesis.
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
        // 3F000H is the one start whose word addresses pass 16 bits: 3F000H / 2 = 1F800H, so ENTRY
        // is 1F804H and JMP becomes 940DH F804H. At 1C124H the words begin at E092H and the high
        // bits of JMP stay zero, but BYTE3 of the table's byte address is already 1.
        SCOPED_TRACE(start);
        const auto m =
            assembleText(" RSEG MAINPROG\n JMP ENTRY\n NOP\nTBL DB 1,2\nENTRY\n DW LWRD(ENTRY),LWRD TBL\n"
                         " LDI R30,LOW(TBL*2)\n LDI R31,HIGH(TBL*2)\n LDI R16,BYTE3(TBL*2)\n");
        // The option takes hexadecimal digits without a prefix, so the start is printed through a
        // stream set to hex.
        const auto r = link({m}, {place("-Z(CODE)MAINPROG=" + [&] {
                                std::ostringstream s;
                                s << std::hex << start;
                                return s.str();
                            }())});
        ASSERT_TRUE(r.errors.empty()) << r.errors.front();
        EXPECT_EQ(r.start, start);
        // Byte offsets in the image: JMP 0, NOP 4, TBL 6, ENTRY 8 with its two DW words at 8 and
        // 10, then the three LDI at 12, 14 and 16.
        const std::uint32_t entry = start / 2 + 4; // JMP (2 words), NOP, TBL (1 word)
        const std::uint32_t table = start / 2 + 3;
        // JMP keeps bits 16-21 of the word address in its first word.
        EXPECT_EQ(word(r.image, 0), 0x940C | (((entry >> 17) & 0x1F) << 4) | ((entry >> 16) & 1));
        EXPECT_EQ(word(r.image, 2), static_cast<int>(entry & 0xFFFF));
        EXPECT_EQ(word(r.image, 8), static_cast<int>(entry & 0xFFFF));
        EXPECT_EQ(word(r.image, 10), static_cast<int>(table & 0xFFFF));
        const std::uint32_t tableByte = table * 2;
        // LDI splits its constant: the high four bits sit in bits 8-11 and the low four in bits
        // 0-3, with the register between them. For C0H into R31 the word is ECF0H, which gives C0H
        // | 0.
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
    // The first module fills three bytes, and one padding byte brings the second to an even
    // address. HERE is therefore at offset 4, word address 6000H + 2, and its DW ends the image at
    // 6 bytes.
    ASSERT_EQ(r.image.size(), 6u);
    EXPECT_EQ(r.image[2], 7);
    EXPECT_EQ(word(r.image, 4), 0xC000 / 2 + 2);
    // An empty segment nobody refers to needs no placement.
    const auto lone = assembleText("UNUSED\n RSEG MAINPROG\n NOP\n");
    EXPECT_TRUE(link({lone}, {place("-Z(CODE)MAINPROG=C000")}).errors.empty());
}

TEST(LinkerErrors, AreReported) {
    const auto m = assembleText(" RSEG MAINPROG\n RJMP 0\n");
    // SPARE holds a NOP, so unlike an empty segment it must be placed.
    const auto other = assembleText(" RSEG MAINPROG\n NOP\n RSEG SPARE\n NOP\n");
    // A label ahead of the first RSEG lies in an empty segment of its own that nothing places.
    const auto early = assembleText("EARLY\n RSEG MAINPROG\n JMP EARLY\n");
    struct Case {
        std::vector<assembler::ObjectModule> modules;
        std::vector<Placement> placements;
        const char* message;
    };
    // RJMP takes two bytes, so the area C000-C000, a single byte with its inclusive end, is too
    // small. At C000H the jump to word 0 has the distance 0 - 6001H = -24577, far below the -2048
    // that RJMP can reach.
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
        // The messages are joined because `link` returns a list, and the expected fragment may
        // stand in any entry of it.
        std::string all;
        for (const auto& e : r.errors) {
            all += e + "\n";
        }
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
    }
}

// A damaged or crafted object file may push any 64-bit value into a relative field: the linker
// refuses what lies out of reach, naming the exact distance, and never computes a distance that
// does not fit in 64 bits.
TEST(LinkerErrors, RelativeTargetsAnywhereInTheSixtyFourBitRange) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const auto m = assembleText(" RSEG MAINPROG\n BREQ 0\n RJMP 0\n");
    // The cases below pick a relocation by index, so the order is pinned here: 0 is the BREQ, 1
    // the RJMP.
    ASSERT_EQ(m.relocations.size(), 2u);
    ASSERT_EQ(m.relocations[0].field, assembler::Field::Rel7);
    ASSERT_EQ(m.relocations[1].field, assembler::Field::Rel12);
    // C000H / 2 + 1 = 24577. AVR counts relative distances from the word after the instruction, so
    // a target of -1 gives -1 - 24577 = -24578.
    constexpr std::int64_t kBreqNext = 0xC000 / 2 + 1; // the word after each instruction
    constexpr std::int64_t kRjmpNext = kBreqNext + 1;
    struct Case {
        std::size_t relocation;
        std::int64_t value;
        const char* error; // empty when the target is in reach
    };
    // Near kMin the true distance needs more than 64 bits: kMin - 24577 is -9223372036854800385,
    // and the message must still print it exactly. The in-reach cases sit on the limits of the
    // signed fields, -64 to 63 for BREQ and -2048 to 2047 for RJMP, with a failing neighbour one
    // step beyond each.
    const Case cases[] = {
        {0, kMin, "Branch distance out of range: -9223372036854800385"},
        {0, kMin + 1, "Branch distance out of range: -9223372036854800384"},
        {0, kMax, "Branch distance out of range: 9223372036854751230"},
        {0, kMax - 1, "Branch distance out of range: 9223372036854751229"},
        {0, kBreqNext - 64, ""},
        {0, kBreqNext + 63, ""},
        {0, kBreqNext, ""},
        {0, kBreqNext - 65, "Branch distance out of range: -65"},
        {0, kBreqNext + 64, "Branch distance out of range: 64"},
        {0, -1, "Branch distance out of range: -24578"},
        {1, kMin, "Jump distance out of range: -9223372036854800386"},
        {1, kMin + 1, "Jump distance out of range: -9223372036854800385"},
        {1, kMax, "Jump distance out of range: 9223372036854751229"},
        {1, kMax - 1, "Jump distance out of range: 9223372036854751228"},
        {1, kRjmpNext - 2048, ""},
        {1, kRjmpNext + 2047, ""},
        {1, kRjmpNext - 2049, "Jump distance out of range: -2049"},
        {1, kRjmpNext + 2048, "Jump distance out of range: 2048"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.relocation) + " " + std::to_string(c.value));
        // The other instruction jumps to the word after itself.
        assembler::ObjectModule crafted = m;
        // Both get a distance of 0 first, then the one under test is overwritten. This way an
        // error can come from that relocation alone, which the check for exactly one error relies
        // on.
        crafted.relocations[0].expression = {{assembler::RpnItem::Op::Push, kBreqNext}};
        crafted.relocations[1].expression = {{assembler::RpnItem::Op::Push, kRjmpNext}};
        crafted.relocations[c.relocation].expression = {{assembler::RpnItem::Op::Push, c.value}};
        std::string error;
        // Writing and reading the object back shows that the extreme values survive the file
        // format before the linker sees them.
        const auto read = assembler::readObject(assembler::writeObject(crafted), error);
        ASSERT_TRUE(read) << error;
        const auto r = link({*read}, {place("-Z(CODE)MAINPROG=C000")});
        if (*c.error) {
            ASSERT_EQ(r.errors.size(), 1u);
            EXPECT_EQ(r.errors[0], crafted.relocations[c.relocation].where + ": " + c.error);
            continue;
        }
        ASSERT_TRUE(r.errors.empty()) << r.errors.front();
        // The offset field holds the distance in two's complement, below the opcode's bits.
        const std::int64_t distance = c.value - (c.relocation == 0 ? kBreqNext : kRjmpNext);
        if (c.relocation == 0) {
            EXPECT_EQ(word(r.image, 0), 0xF001 | ((distance & 0x7F) << 3));
        } else {
            EXPECT_EQ(word(r.image, 2), 0xC000 | (distance & 0xFFF));
        }
    }
}

TEST(IntelHexOutput, DataRecordsOnlyContiguousAndReadableByTheIde) {
    // The second start is 1FFE8H, 24 bytes ahead of a 64 KB boundary that the 77 bytes cross. The
    // third is odd.
    for (std::uint32_t start : {0xC000u, 0x1FFF8u - 0x10u, 0x1C123u}) {
        SCOPED_TRACE(start);
        std::vector<std::uint8_t> image(77);
        for (std::size_t i = 0; i < image.size(); ++i) {
            // 37 is odd, so the 77 values are all different and a lost, repeated or swapped byte
            // shows up.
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
            // `getline` removes the line feed and leaves the carriage return, which would upset
            // the column counts below.
            line.pop_back();
            unsigned sum = 0;
            for (std::size_t k = 1; k + 1 < line.size(); k += 2) {
                sum += static_cast<unsigned>(std::stoi(line.substr(k, 2), nullptr, 16));
            }
            // The pairs after the colon include the checksum byte itself, so a correct record adds
            // up to a multiple of 256.
            EXPECT_EQ(sum % 256, 0u) << line; // the standard checksum, record type included
            const int n = std::stoi(line.substr(1, 2), nullptr, 16);
            const int type = std::stoi(line.substr(7, 2), nullptr, 16);
            if (n == 0) {
                EXPECT_EQ(line, ":00000001FF");
                sawEnd = true;
                continue;
            }
            // The IDE's reader appends the data of any record whose length is not zero, whatever
            // its type, so an extended address record would not do here.
            EXPECT_EQ(type, 0);
            EXPECT_EQ(static_cast<std::uint32_t>(std::stoi(line.substr(3, 4), nullptr, 16)),
                      expectAddress & 0xFFFF);
            // A record carries just the low 16 address bits, so it must not run over a 64 KB
            // boundary. From 1FFE8H the low part is FFE8H, which leaves room for 24 bytes at most.
            EXPECT_LE((expectAddress & 0xFFFF) + static_cast<std::uint32_t>(n), 0x10000u);
            expectAddress += static_cast<std::uint32_t>(n);
        }
        EXPECT_TRUE(sawEnd);
    }
}

} // namespace
} // namespace kq::linker
