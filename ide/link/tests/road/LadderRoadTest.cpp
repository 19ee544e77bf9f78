// Download and Run and Check Syntax of a project whose program switches the ladder on: the ladder
// file through the ladder compiler, the scan engine, kqsingle and kqdouble into the image; and the
// ways that build stops.
#include "RoadRig.h"

#include "ide/link/Rs232.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kq::link::roadtest {
namespace {

using Texts = std::vector<std::string>;

const std::string kLadderBasic = "DIM A AS INTEGER\r\nSET LADDER ON\r\nA = 1\r\nEND\r\n";
const std::string kLadder = "|P0| - - - (M0)\n|M0| - - - (P1)\n[END]";

#define SKIP_WITHOUT_TOOLS(rig)                                                                              \
    if (!(rig).toolsBuilt())                                                                                 \
    GTEST_SKIP() << "kqsingle and kqdouble are not built in " << kq::testing::binDir()

// The one gap between the tools known today: the macro library defines NOP, which kqsingle refuses
// as a macro name. Only that exact refusal skips; any other failure of the road fails the test.
bool assemblerRefusesTheMacroLibrary(const RoadRig& rig) {
    std::error_code ec;
    const auto log = rig.inBuild("kqsingle.log");
    return std::filesystem::exists(log, ec) &&
           testing::readFile(log).find(
               "QX4MAC.INC line 40: error: Macro name is an instruction or register: NOP") !=
               std::string::npos;
}

#define SKIP_IF_MACRO_LIBRARY_REFUSED(rig)                                                                   \
    if (assemblerRefusesTheMacroLibrary(rig))                                                                \
    GTEST_SKIP() << "kqsingle does not yet accept the macro NOP of the ladder macro library "                \
                    "(ide/scancode/REQUESTS.md); the ladder road cannot be assembled"

struct HexData {
    std::uint32_t firstAddress = 0;
    std::vector<unsigned char> bytes;
};

// The data records of an Intel HEX file in their order (the road appends them so).
HexData hexData(const std::string& text) {
    HexData out;
    std::istringstream in(text);
    bool first = true;
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 11 || line[0] != ':')
            continue;
        const auto byteAt = [&](std::size_t i) {
            return static_cast<unsigned char>(std::stoi(line.substr(i, 2), nullptr, 16));
        };
        if (byteAt(7) != 0)
            continue;
        if (first)
            out.firstAddress = static_cast<std::uint32_t>(byteAt(3) << 8 | byteAt(5));
        first = false;
        for (int k = 0; k < byteAt(1); ++k)
            out.bytes.push_back(byteAt(9 + 2 * static_cast<std::size_t>(k)));
    }
    return out;
}

TEST(LadderRoad, SourceAndLadderFileToModuleByteForByte) {
    RoadRig rig;
    SKIP_WITHOUT_TOOLS(rig);
    rig.project(kLadderBasic, kLadder);

    // Check Syntax builds the ladder's code but leaves the image as the BASIC compiler made it.
    rig.road.mnuCheckSyntax_Click();
    SKIP_IF_MACRO_LIBRARY_REFUSED(rig);
    ASSERT_TRUE(rig.shown().empty()) << rig.shown();
    ASSERT_EQ(rig.host.panel2.back(), "Syntax is OK");
    const std::int32_t basicSize = rig.st.image.size;
    EXPECT_FALSE(std::filesystem::exists(rig.projectFile(".obj")));
    EXPECT_TRUE(rig.sim.received().empty());

    rig.host.panel2.clear();
    rig.road.mnuRun_Click();
    ASSERT_TRUE(rig.shown().empty()) << rig.shown();
    EXPECT_EQ(rig.host.panel2,
              (Texts{"Now Compile...", "Now Downloading...",
                     "F/W Id : " + std::to_string(Rs232::ExpectedFirmwareChecksum("QM520"))}));

    // The linker placed the code right behind the BASIC image, and the image ends with it.
    const HexData hex = hexData(testing::readFile(rig.inBuild("QXOUT.HEX")));
    ASSERT_FALSE(hex.bytes.empty());
    EXPECT_EQ(basicSize % 2, 0);
    EXPECT_EQ(hex.firstAddress, 0xC000u + static_cast<std::uint32_t>(basicSize));
    const auto image = objectFileImage(testing::readFile(rig.projectFile(".obj")));
    ASSERT_EQ(image.size(), static_cast<std::size_t>(basicSize) + hex.bytes.size());
    EXPECT_TRUE(std::equal(hex.bytes.begin(), hex.bytes.end(), image.begin() + basicSize));
    // Bytes 0-7 jump to the scan entry and the timer entry, the ladder code's first two words.
    const unsigned scan = 0x6000u + static_cast<unsigned>(basicSize) / 2;
    const std::vector<unsigned char> jumps = {0x0C,
                                              0x94,
                                              static_cast<unsigned char>(scan & 0xFF),
                                              static_cast<unsigned char>(scan >> 8),
                                              0x0C,
                                              0x94,
                                              static_cast<unsigned char>((scan + 2) & 0xFF),
                                              static_cast<unsigned char>((scan + 2) >> 8)};
    EXPECT_TRUE(std::equal(jumps.begin(), jumps.end(), image.begin()));

    // The module holds exactly that image.
    const auto program = rig.sim.program();
    ASSERT_GE(program.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), program.begin()));

    // Sources, listing and assembler object blanked; the HEX file and the model define stay.
    for (const char* name : {"QX4MAC.INC", "klcore1.s90", "klcore1.LST", "klcore1.R90"})
        EXPECT_TRUE(isBlanked(testing::readFile(rig.inBuild(name)))) << name;
    EXPECT_EQ(testing::readFile(rig.inBuild("VRLDREN.$$$")), "#define DEVICEMODEL 0\r\n");
    EXPECT_EQ(rig.board.redraws, 1);
}

// What a road made of one project: the last status of Check Syntax, the resolved instruction list it
// left, and the image the module holds after Download and Run.
struct RoadOutcome {
    std::string checked, instructions, shown;
    std::vector<unsigned char> program;
};

RoadOutcome runBothRoads(RoadRig& rig, const std::string& basic, const std::string& ladderNotation) {
    RoadOutcome out;
    rig.project(basic, ladderNotation);
    rig.road.mnuCheckSyntax_Click();
    out.checked = rig.host.panel2.empty() ? "" : rig.host.panel2.back();
    out.instructions = testing::readFile(rig.inBuild(ladder::kKlout2));
    rig.road.mnuRun_Click();
    out.shown = rig.shown();
    if (!std::filesystem::exists(rig.projectFile(".obj")))
        return out;
    const auto image = objectFileImage(testing::readFile(rig.projectFile(".obj")));
    const auto program = rig.sim.program();
    if (program.size() >= image.size())
        out.program.assign(program.begin(), program.begin() + static_cast<long>(image.size()));
    return out;
}

// The BASIC compile leaves only the user's aliases in the table: the system aliases the editor offers
// still name their relays in every build, and a user's alias of the same name still comes first.
TEST(LadderRoad, SystemAliasesBuildAsTheirRelays) {
    struct Case {
        const char* what;
        std::string basic, aliased, plain;
    };
    const Case cases[] = {
        {"system aliases", kLadderBasic, "|F_1sec| - - - (M0)\n|F_on| - - - (P1)\n[END]",
         "|F10| - - - (M0)\n|F1| - - - (P1)\n[END]"},
        {"a user alias named as a system one",
         "DIM A AS INTEGER\r\nSET LADDER ON\r\nALIAS M5 = F_on\r\nA = 1\r\nEND\r\n",
         "|F_1sec| - - - (M0)\n|F_on| - - - (P1)\n[END]", "|F10| - - - (M0)\n|M5| - - - (P1)\n[END]"},
    };
    for (const Case& c : cases) {
        RoadRig plainRig;
        SKIP_WITHOUT_TOOLS(plainRig);
        const RoadOutcome plain = runBothRoads(plainRig, c.basic, c.plain);
        SKIP_IF_MACRO_LIBRARY_REFUSED(plainRig);
        ASSERT_EQ(plain.checked, "Syntax is OK") << c.what;
        ASSERT_TRUE(plain.shown.empty()) << c.what << "\n" << plain.shown;
        ASSERT_FALSE(plain.instructions.empty()) << c.what;
        ASSERT_FALSE(plain.program.empty()) << c.what;

        RoadRig aliasedRig;
        const RoadOutcome aliased = runBothRoads(aliasedRig, c.basic, c.aliased);
        EXPECT_EQ(aliased.checked, "Syntax is OK") << c.what;
        EXPECT_TRUE(aliased.shown.empty()) << c.what << "\n" << aliased.shown;
        EXPECT_EQ(aliased.instructions, plain.instructions) << c.what;
        EXPECT_EQ(aliased.program, plain.program) << c.what;
    }
}

TEST(LadderRoad, CheckSyntaxKeepsTheListingForAWideBoard) {
    for (const int cellUnit : {41, 42}) {
        RoadRig rig;
        SKIP_WITHOUT_TOOLS(rig);
        rig.editor.cellUnit = cellUnit;
        rig.project(kLadderBasic, kLadder);
        rig.road.mnuCheckSyntax_Click();
        SKIP_IF_MACRO_LIBRARY_REFUSED(rig);
        ASSERT_TRUE(rig.shown().empty()) << rig.shown();
        const std::string listing = testing::readFile(rig.inBuild("klcore1.LST"));
        EXPECT_EQ(isBlanked(listing), cellUnit < 42) << cellUnit;
        EXPECT_TRUE(isBlanked(testing::readFile(rig.inBuild("klcore1.R90"))));
    }
}

TEST(LadderRoad, AssemblerErrorIsMappedBackToItsCell) {
    // QM520's tables have timers T0-T99: the ladder compiler lets T150 through, the assembler does not.
    RoadRig rig;
    SKIP_WITHOUT_TOOLS(rig);
    rig.project(kLadderBasic, "|P0| - - - (M0)\n|P1| - - [TON T150,10]\n[END]");
    int row = -1, column = -1;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c <= ladder::kLastProgramColumn; ++c)
            if (rig.grid.at(r, c).Text.find("T150") != std::string::npos)
                row = r, column = c;
    ASSERT_GE(row, 0);

    rig.road.mnuRun_Click();
    SKIP_IF_MACRO_LIBRARY_REFUSED(rig);
    ASSERT_EQ(rig.board.boxes.size(), 1u) << rig.shown();
    EXPECT_EQ(rig.board.boxes[0].title, "Keldar Studio  COMPILE ERROR !");
    EXPECT_NE(rig.board.boxes[0].text.find("T150"), std::string::npos) << rig.board.boxes[0].text;
    EXPECT_EQ(rig.ladder.CellRow, row);
    EXPECT_EQ(rig.ladder.CellColumn, column);
    EXPECT_EQ(rig.board.errorMarks.size(), 1u);
    EXPECT_TRUE(rig.host.boxes.empty()); // no second message of the road's own
    EXPECT_FALSE(std::filesystem::exists(rig.projectFile(".obj")));
    EXPECT_TRUE(rig.sim.received().empty());
}

TEST(LadderRoad, LadderErrorStopsBeforeTheTools) {
    RoadRig rig;
    rig.project(kLadderBasic, "|P0| - - - [FOO 1]\n[END]");
    rig.road.mnuRun_Click();
    ASSERT_EQ(rig.board.boxes.size(), 1u) << rig.shown();
    EXPECT_TRUE(rig.host.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(rig.inBuild("kqsingle.log")));
    EXPECT_FALSE(std::filesystem::exists(rig.projectFile(".obj")));
    EXPECT_TRUE(rig.sim.received().empty());
}

TEST(LadderRoad, AModelWithoutDeviceCodeStopsTheBuild) {
    RoadRig rig;
    rig.project("CONST DEVICE = QM705A\r\n" + kLadderBasic, kLadder);
    rig.road.mnuRun_Click();
    ASSERT_EQ(rig.board.boxes.size(), 1u) << rig.shown();
    EXPECT_EQ(rig.board.boxes[0].text, "Device Name Error !");
    EXPECT_FALSE(std::filesystem::exists(rig.inBuild("kqsingle.log")));
    EXPECT_FALSE(std::filesystem::exists(rig.projectFile(".obj")));
    EXPECT_TRUE(rig.sim.received().empty());
}

// Stand-ins for the tools, for the road's side of their work and for their failures.
void writeTool(const std::filesystem::path& folder, const std::string& name, const std::string& body) {
    testing::writeFile(folder / name, "#!/bin/sh\n" + body + "\n");
    ::chmod((folder / name).c_str(), 0755);
}

TEST(LadderRoad, TheToolsGetTheirCommandLinesAndTheirHexIsAppended) {
    // Stand-ins that record their arguments and write a listing without errors and a four-byte HEX.
    RoadRig rig({}, RigSettings{.autosave = true});
    testing::TempDir tools;
    rig.ctx.toolsFolder = tools.path();
    writeTool(tools.path(), "kqsingle",
              "echo \"$@\" > asm.args; echo '   1  clean' > klcore1.LST; echo obj > klcore1.R90");
    writeTool(tools.path(), "kqdouble",
              "echo \"$@\" > link.args; printf ':040000001122334452\\r\\n:00000001FF\\r\\n' > QXOUT.HEX");
    rig.project(kLadderBasic, kLadder);
    rig.road.mnuCheckSyntax_Click();
    ASSERT_EQ(rig.host.panel2.back(), "Syntax is OK") << rig.shown();
    const std::int32_t basicSize = rig.st.image.size;

    rig.road.mnuRun_Click();
    ASSERT_TRUE(rig.shown().empty()) << rig.shown();
    EXPECT_EQ(testing::readFile(rig.inBuild("asm.args")),
              "klcore1 -L -v3 -I " + rig.ctx.includeFolder.string() + "\n");
    char address[8];
    std::snprintf(address, sizeof address, "%05X", 0xC000u + static_cast<unsigned>(basicSize));
    EXPECT_EQ(testing::readFile(rig.inBuild("link.args")),
              std::string("klcore1.R90 -Fintel-standard -o QXOUT.HEX -Z(CODE)MAINPROG=") + address + "\n");

    auto expected = objectFileImage(testing::readFile(rig.projectFile(".obj")));
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(basicSize) + 4);
    EXPECT_EQ(std::vector<unsigned char>(expected.end() - 4, expected.end()),
              (std::vector<unsigned char>{0x11, 0x22, 0x33, 0x44}));
    const auto program = rig.sim.program();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), program.begin()));
    // AutoSave saves before the compile and once more after the link.
    EXPECT_EQ(rig.host.count("save"), 2);
    for (const char* name : {"QX4MAC.INC", "klcore1.s90", "klcore1.LST", "klcore1.R90"})
        EXPECT_TRUE(isBlanked(testing::readFile(rig.inBuild(name)))) << name;
}

// The image of a ladder program is whole only once its ladder code is appended: before that, Save
// Object has nothing it could store.
TEST(LadderRoad, SaveObjectRefusesAnImageWithoutItsLadderCode) {
    RoadRig rig;
    testing::TempDir tools;
    rig.ctx.toolsFolder = tools.path();
    writeTool(tools.path(), "kqsingle", "echo '   1  clean' > klcore1.LST; echo obj > klcore1.R90");
    // The first link leaves no HEX file, so that Download and Run stops before the append.
    writeTool(tools.path(), "kqdouble",
              "if [ -e linked.once ]; then printf ':040000001122334452\\r\\n:00000001FF\\r\\n' > QXOUT.HEX; "
              "else echo > linked.once; fi");
    rig.project(kLadderBasic, kLadder);
    const std::string saved = (rig.projectDir / "saved.OBJ").string();
    rig.host.saveDialogAnswer = (rig.projectDir / "saved").string();

    const auto refused = [&](const char* after, bool korean) {
        rig.linkCtx.profile.korean = korean;
        rig.host.boxes.clear();
        rig.road.mnuSaveObject_Click();
        ASSERT_EQ(rig.host.boxes.size(), 1u) << after;
        EXPECT_EQ(rig.host.boxes[0].text,
                  korean ? "컴파일된 정보가 없습니다. RUN부터 실행하신뒤 다시 시도하십시요."
                         : "NO Compiled code. RUN first !")
            << after;
        EXPECT_EQ(rig.host.boxes[0].title, "Keldar Studio  Error !") << after;
        EXPECT_TRUE(rig.host.dialogNames.empty()) << after;
        EXPECT_FALSE(std::filesystem::exists(saved)) << after;
    };

    rig.road.mnuRun_Click();
    ASSERT_NE(rig.shown().find("Ladder logic compile error!"), std::string::npos) << rig.shown();
    refused("a Download and Run that stopped in the ladder build", false);

    rig.host.boxes.clear();
    rig.board.boxes.clear();
    rig.road.mnuCheckSyntax_Click();
    ASSERT_EQ(rig.host.panel2.back(), "Syntax is OK") << rig.shown();
    ASSERT_GT(rig.st.image.size, 0);
    for (const bool korean : {false, true})
        refused("Check Syntax", korean);

    // Download and Run appends the ladder code: that image is stored, as the project's object is.
    rig.linkCtx.profile.korean = false;
    rig.host.boxes.clear();
    rig.road.mnuRun_Click();
    ASSERT_TRUE(rig.shown().empty()) << rig.shown();
    rig.road.mnuSaveObject_Click();
    ASSERT_TRUE(rig.shown().empty()) << rig.shown();
    const auto written = objectFileImage(testing::readFile(saved));
    EXPECT_EQ(written, objectFileImage(testing::readFile(rig.projectFile(".obj"))));
    ASSERT_GT(written.size(), 4u);
    EXPECT_EQ(std::vector<unsigned char>(written.end() - 4, written.end()),
              (std::vector<unsigned char>{0x11, 0x22, 0x33, 0x44}));
}

TEST(LadderRoad, AToolThatFailsFailsTheRoadAndNoOldOutputIsUsed) {
    const std::string cleanListing = "echo '   1  clean' > klcore1.LST; echo obj > klcore1.R90";
    struct Case {
        const char* what;
        std::string assembler, linker;  // empty: no such tool
        std::string runText, checkText; // the start of the message each command ends with
    };
    const Case cases[] = {
        {"no tools", "", "", "Cannot run kqsingle : ", "Cannot run kqsingle : "},
        {"assembler dies without a listing", "exit 2", "echo ran > linker.ran",
         "File not found : ", "File not found : "},
        {"assembler fails, listing without an error line", "echo '   1  x' > klcore1.LST; exit 1",
         "echo ran > linker.ran", "kqsingle failed (exit status 1)", "kqsingle failed (exit status 1)"},
        {"linker fails", cleanListing, "exit 1", "kqdouble failed (exit status 1)",
         "kqdouble failed (exit status 1)"},
        {"linker leaves no HEX", cleanListing, "exit 0", "Ladder logic compile error!",
         "The linker made no HEX file"},
    };
    for (const Case& c : cases) {
        for (const bool check : {false, true}) {
            RoadRig rig;
            testing::TempDir tools;
            rig.ctx.toolsFolder = tools.path();
            if (!c.assembler.empty())
                writeTool(tools.path(), "kqsingle", c.assembler);
            if (!c.linker.empty())
                writeTool(tools.path(), "kqdouble", c.linker);
            rig.project(kLadderBasic, kLadder);
            // What an earlier build left: a listing without errors and a good-looking HEX file.
            testing::writeFile(rig.inBuild("klcore1.LST"), "   1  old listing\r\n");
            testing::writeFile(rig.inBuild("QXOUT.HEX"), ":02C0000000003E\r\n:00000001FF\r\n");
            const std::int32_t before = rig.st.image.size;

            if (check)
                rig.road.mnuCheckSyntax_Click();
            else
                rig.road.mnuRun_Click();

            const std::string expected = check ? c.checkText : c.runText;
            const std::string shown = rig.shown();
            EXPECT_NE(shown.find("] " + expected), std::string::npos) << c.what << "\n" << shown;
            EXPECT_EQ(std::count(shown.begin(), shown.end(), '['), 1) << c.what << "\n" << shown;
            EXPECT_NE(rig.host.panel2.empty() ? "" : rig.host.panel2.back(), "Syntax is OK") << c.what;
            EXPECT_FALSE(std::filesystem::exists(rig.projectFile(".obj"))) << c.what;
            EXPECT_TRUE(rig.sim.received().empty()) << c.what;
            EXPECT_FALSE(std::filesystem::exists(rig.inBuild("QXOUT.HEX"))) << c.what;
            EXPECT_TRUE(before == 0 || rig.st.image.size % 2 == 0);
            if (c.assembler != cleanListing) {
                EXPECT_FALSE(std::filesystem::exists(rig.inBuild("linker.ran"))) << c.what;
            }
        }
    }
}

} // namespace
} // namespace kq::link::roadtest
