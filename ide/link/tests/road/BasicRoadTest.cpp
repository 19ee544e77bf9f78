// Download and Run and Check Syntax of a BASIC-only project, and the ways the road stops before the
// module: a compile error, a missing END, a cancelled save, a missing or different module.
#include "RoadRig.h"

#include "ide/link/Rs232.h"
#include "testing/DeviceAlias.h"
#include "testing/simmodule/Fixtures.h"

#include <gtest/gtest.h>

namespace kq::link::roadtest {
namespace {

const std::string kBasic = "DIM A AS INTEGER\r\nA = 5\r\nDEBUG A\r\nEND\r\n";
const std::string kNoEndLadder = "|P0| - (M0)";

using Texts = std::vector<std::string>;

TEST(BasicRoad, SourceToModuleByteForByte) {
    RoadRig rig;
    rig.project(kBasic);
    rig.st.target.NotYetDownloaded = true;
    testing::writeFile(rig.inBuild("KLOUT2.$$$"), "stale list of an earlier ladder");

    rig.road.mnuRun_Click();

    ASSERT_TRUE(rig.shown().empty()) << rig.shown();
    // The object file beside the project holds the image the module now holds, byte for byte.
    const auto image = objectFileImage(testing::readFile(rig.projectFile(".obj")));
    ASSERT_GT(image.size(), 16u);
    const auto program = rig.sim.program();
    ASSERT_GE(program.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), program.begin()));
    EXPECT_EQ(program.size(), (image.size() / 256 + 1) * 256);

    EXPECT_EQ(rig.host.panel2,
              (Texts{"Now Compile...", "Now Downloading...",
                     "F/W Id : " + std::to_string(Rs232::ExpectedFirmwareChecksum("QM520"))}));
    ASSERT_EQ(rig.host.panel5.size(), 1u);
    EXPECT_EQ(rig.host.panel5[0].rfind(
                  "Program :  " + std::to_string(image.size()) + " /  81920 Bytes,  Data :  ", 0),
              0u)
        << rig.host.panel5[0];
    EXPECT_NE(rig.host.panel5[0].find(" /  2048 Bytes"), std::string::npos);
    EXPECT_EQ(rig.host.runEnabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(rig.host.count("showDebugTerminal"), 1); // the program uses DEBUG
    EXPECT_EQ(rig.board.redraws, 1);
    EXPECT_EQ(rig.board.cursorDraws, 1);
    EXPECT_FALSE(rig.st.target.NotYetDownloaded);
    EXPECT_EQ(rig.sim.softResets() > 0, true); // Auto Run started it

    // No ladder: no tool ran and no ladder build file was written, but the old list is blanked
    // and the preprocessed source is gone.
    EXPECT_TRUE(isBlanked(testing::readFile(rig.inBuild("KLOUT2.$$$"))));
    for (const char* name : {"kqsingle.log", "kqdouble.log", "QX4MAC.INC", "klcore1.s90", "VRLDREN.$$$"})
        EXPECT_FALSE(std::filesystem::exists(rig.inBuild(name))) << name;
    EXPECT_FALSE(std::filesystem::exists(rig.projectFile(".$$$")));
}

TEST(BasicRoad, AutoRunOffLeavesTheProgramStopped) {
    RoadRig rig({}, RigSettings{.autorun = false});
    rig.project("DIM A AS INTEGER\r\nA = 1\r\nEND\r\n");
    rig.road.mnuRun_Click();
    ASSERT_TRUE(rig.shown().empty()) << rig.shown();
    // The download's own resets come before the pages; nothing follows the image checksum.
    const std::string wire = rig.sim.received();
    EXPECT_EQ(wire.back(), 'C');
    EXPECT_EQ(rig.host.count("showDebugTerminal"), 0);
}

TEST(BasicRoad, CheckSyntaxWritesNoObjectAndDownloadsNothing) {
    RoadRig rig;
    rig.project(kBasic);
    rig.road.mnuCheckSyntax_Click();
    ASSERT_TRUE(rig.shown().empty()) << rig.shown();
    EXPECT_EQ(rig.host.panel2, (Texts{"Now Compile...", "", "Syntax is OK"}));
    EXPECT_FALSE(std::filesystem::exists(rig.projectFile(".obj")));
    EXPECT_FALSE(std::filesystem::exists(rig.projectFile(".$$$")));
    EXPECT_TRUE(rig.sim.received().empty());
    EXPECT_TRUE(rig.st.target.NotYetDownloaded);
    EXPECT_GT(rig.st.image.size, 0);
}

TEST(BasicRoad, CompileErrorStopsAtTheLine) {
    RoadRig rig;
    rig.project("DIM A AS INTEGER\r\nA = Q\r\nEND\r\n");
    rig.road.mnuRun_Click();
    ASSERT_EQ(rig.editor.boxes.size(), 1u) << rig.shown();
    EXPECT_EQ(rig.editor.boxes[0].title, "BASIC Compile Error !");
    EXPECT_EQ(rig.editor.gotoLines, (std::vector<int>{2}));
    EXPECT_EQ(rig.host.panel2, (Texts{"Now Compile..."})); // left as it was
    EXPECT_FALSE(std::filesystem::exists(rig.projectFile(".obj")));
    EXPECT_TRUE(rig.sim.received().empty());
    EXPECT_TRUE(rig.host.runEnabled.empty());
    EXPECT_FALSE(rig.st.target.NotYetDownloaded); // cleared even when the road fails

    RoadRig check;
    check.project("DIM A AS INTEGER\r\nA = Q\r\nEND\r\n");
    check.road.mnuCheckSyntax_Click();
    EXPECT_EQ(check.host.panel2, (Texts{"Now Compile...", ""}));
}

TEST(BasicRoad, MissingEndStopsDownloadAndRunButNotCheckSyntax) {
    for (const bool korean : {false, true}) {
        RoadRig rig;
        rig.linkCtx.profile.korean = korean;
        rig.project(kBasic, kNoEndLadder);
        rig.road.mnuRun_Click();
        ASSERT_EQ(rig.host.boxes.size(), 1u) << rig.shown();
        EXPECT_EQ(rig.host.boxes[0].text,
                  korean ? "Ladder에서 END를 찾을 수 없습니다." : "END Command Not Found at Ladder Section");
        EXPECT_EQ(rig.host.boxes[0].title, "KELDAR  Ladder Error !");
        EXPECT_TRUE(rig.host.panel2.empty()); // nothing was compiled
    }
    // The BASIC program does not switch the ladder on, so Check Syntax has no END to miss.
    RoadRig rig;
    rig.project(kBasic, kNoEndLadder);
    rig.road.mnuCheckSyntax_Click();
    EXPECT_TRUE(rig.shown().empty()) << rig.shown();
    EXPECT_EQ(rig.host.panel2.back(), "Syntax is OK");
}

TEST(BasicRoad, AutoSaveSavesFirstAndACancelledSaveAsEndsTheRoad) {
    RoadRig rig({}, RigSettings{.autosave = true});
    rig.project(kBasic);
    rig.host.saveCancels = true;
    rig.road.mnuRun_Click();
    EXPECT_EQ(rig.host.count("save"), 1);
    EXPECT_TRUE(rig.host.panel2.empty());
    EXPECT_TRUE(rig.sim.received().empty());

    rig.host.saveCancels = false;
    rig.road.mnuRun_Click();
    EXPECT_EQ(rig.host.count("save"), 2); // no ladder: saved once before the compile
    EXPECT_EQ(rig.host.panel2.size(), 3u) << rig.shown();
}

TEST(BasicRoad, PortOwnersAreSentAwayFirst) {
    RoadRig rig;
    rig.project(kBasic);
    rig.link.debugTerminalHoldsPort = true;
    rig.link.monitoring = true;
    rig.road.mnuRun_Click();
    ASSERT_GE(rig.host.calls.size(), 2u);
    EXPECT_EQ(rig.host.calls[0], "closeDebugTerminal");
    EXPECT_EQ(rig.host.calls[1], "stopMonitoring");
    EXPECT_EQ(rig.host.panel2.size(), 3u) << rig.shown();

    // A link command still waiting on the port: nothing starts that could rewrite its image.
    RoadRig busy;
    busy.project(kBasic);
    busy.link.busy = true;
    busy.road.mnuRun_Click();
    busy.road.mnuCheckSyntax_Click();
    EXPECT_EQ(busy.host.boxes.size(), 2u);
    EXPECT_TRUE(busy.host.panel2.empty());
}

TEST(BasicRoad, MissingModuleAndWrongModelEndInTheLinkMessage) {
    testing::SimConfig silent;
    silent.faults.silent = true;
    testing::SimConfig other;
    other.modelCode = "590";
    const std::pair<testing::SimConfig, std::string> cases[] = {
        {silent, "RS232C Communication Error !!  Check Cable or Power 0"},
        {other, "The device connected is different from device set by DEVICE SETUP, please double check your "
                "Device Settings."}};
    for (const auto& [cfg, text] : cases) {
        RoadRig rig(cfg);
        rig.project(kBasic);
        rig.road.mnuRun_Click();
        ASSERT_EQ(rig.host.boxes.size(), 1u) << rig.shown();
        EXPECT_EQ(rig.host.boxes[0].text, text);
        EXPECT_EQ(rig.host.boxes[0].title, "Keldar Studio  Error !");
        // A failed download: Run enabled again, panel 2 empty, no terminal, but the usage is shown.
        EXPECT_EQ(rig.host.panel2.back(), "");
        EXPECT_EQ(rig.host.runEnabled, (std::vector<bool>{false, true}));
        EXPECT_EQ(rig.host.count("showDebugTerminal"), 0);
        EXPECT_EQ(rig.host.panel5.size(), 1u);
        EXPECT_EQ(rig.board.redraws, 0);
        EXPECT_TRUE(std::filesystem::exists(rig.projectFile(".obj")));
    }
}

} // namespace
} // namespace kq::link::roadtest

namespace kq::link::roadtest {
namespace {

// The module's firmware is not the release: the download installs a firmware and is repeated once.
TEST(BasicRoad, NewFirmwareRepeatsTheDownloadOnce) {
    struct Case {
        std::int32_t installedChecksum; // what the module reports once the firmware file is in
        bool written;
    };
    for (const Case c : {Case{Rs232::ExpectedFirmwareChecksum("QM520"), true}, Case{2600000, false}}) {
        testing::SimConfig cfg;
        cfg.flashChecksum = 2500000;
        RoadRig rig(cfg);
        rig.firmwareFolder.write("schus520.$$$", testing::releaseFirmware(c.installedChecksum).fileBytes);
        rig.project(kBasic);
        rig.road.mnuRun_Click();

        EXPECT_EQ(rig.sim.firmwareLoads(), c.written ? 1 : 2);
        EXPECT_EQ(rig.sim.pagesWritten() > 0, c.written);
        EXPECT_EQ(std::count(rig.host.panel2.begin(), rig.host.panel2.end(), "Now Downloading..."), 2);
        EXPECT_EQ(rig.host.panel5.size(), 1u);
        EXPECT_EQ(rig.host.runEnabled, (std::vector<bool>{false, true}));
        // A second firmware result leaves the program out of the module: it ends as a failure.
        EXPECT_EQ(rig.host.panel2.back(),
                  c.written ? "F/W Id : " + std::to_string(Rs232::ExpectedFirmwareChecksum("QM520")) : "");
        EXPECT_EQ(rig.host.count("showDebugTerminal"), c.written ? 1 : 0);
        EXPECT_EQ(rig.board.redraws, c.written ? 1 : 0);
    }
}

} // namespace
} // namespace kq::link::roadtest

namespace kq::link::roadtest {
namespace {

// The port is the one [Setup] PortNum names at the moment of the download.
TEST(BasicRoad, ThePortComesFromTheSettings) {
    RoadRig rig;
    rig.project(kBasic);
    rig.settings.WriteSetting("Ports", "COM3", (rig.projectDir / "no-such-tty").string());
    rig.settings.WriteSetting("Setup", "PortNum", "2");
    rig.road.mnuRun_Click();
    ASSERT_EQ(rig.host.boxes.size(), 1u) << rig.shown();
    EXPECT_EQ(rig.host.boxes[0].text, "Invalid RS232C Port !!! ");
    EXPECT_EQ(rig.link.PortNum, 2);
    EXPECT_TRUE(rig.sim.received().empty());

    rig.settings.WriteSetting("Ports", "COM3", rig.sim.portPath());
    rig.host.boxes.clear();
    rig.road.mnuRun_Click();
    EXPECT_TRUE(rig.host.boxes.empty()) << rig.shown();
    EXPECT_GT(rig.sim.pagesWritten(), 0);
}

// The watch window leaves the port open; then the module's line hangs up and comes back, under
// the device name it had or under another one the settings now name. The next Download and Run
// opens the port afresh and loads the module at the first try.
TEST(BasicRoad, TheFirstDownloadAfterTheLineHungUpOpensThePortAfresh) {
    for (const bool sameName : {true, false}) {
        RoadRig rig;
        rig.project(kBasic);
        testing::DeviceAlias adapter;
        std::optional<testing::SimModule> module(std::in_place);
        adapter.pointTo(module->portPath());
        rig.settings.WriteSetting("Ports", "COM1", adapter.path());
        rig.port.setDevicePath(adapter.path());
        ASSERT_EQ(Rs232(rig.linkCtx).OpenPort(), 0);

        module.emplace(); // the old line hangs up, the module answers on a new one
        if (sameName)
            adapter.pointTo(module->portPath());
        else
            rig.settings.WriteSetting("Ports", "COM1", module->portPath());
        rig.road.mnuRun_Click();

        EXPECT_TRUE(rig.shown().empty()) << sameName << "\n" << rig.shown();
        EXPECT_GT(module->pagesWritten(), 0) << sameName;
        EXPECT_EQ(rig.host.panel2.back(),
                  "F/W Id : " + std::to_string(Rs232::ExpectedFirmwareChecksum("QM520")))
            << sameName;
    }
}

} // namespace
} // namespace kq::link::roadtest
