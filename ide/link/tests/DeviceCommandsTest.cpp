// The device commands: who may use the port, confirmations, and what each command sends.
#include "LinkTestSupport.h"

#include "testing/simmodule/Fixtures.h"

#include <gtest/gtest.h>

namespace kq::link::test {
namespace {

// Runs the device commands against a simulated module and a recording host, then checks the
// message boxes, the order of host calls, the bytes on the wire and the state left behind. Each
// scenario builds a fresh Commands, sets faults or link flags, calls a menu handler and reads the
// results from the harness. Faults go into the SimConfig before construction, while link and host
// flags are set on the harness afterwards.
const char* const kOtherFormUsesPort = "You can't use Monitoring screen because another form use com port! : "
                                       "Time Chart Monitor or Debug Terminal";

// The order of the members matters: dc is built from the harness's context and serial link and
// from image, so both must be constructed before it. Tests alter image directly to stand for the
// last compile.
struct Commands {
    explicit Commands(testing::SimConfig cfg = {}) : h(std::move(cfg)) {}
    Harness h;
    ObjectImage image;
    DeviceCommands dc{h.ctx, h.rs, image};
};

// Each command must end in exactly one box, with the port still closed and no byte sent. Run with
// Firmware download has a text of its own; the other five share one.
TEST(DeviceCommands, RefusedWhileTheDebugTerminalHoldsThePort) {
    struct Case {
        const char* what;
        std::function<void(DeviceCommands&)> run;
        const char* text;
    };
    const Case cases[] = {
        {"Firmware Download", [](auto& d) { d.mnuFirmwareDownload_Click(); }, kOtherFormUsesPort},
        {"QXP43A", [](auto& d) { d.mnuDeviceQxp43a_Click(); }, kOtherFormUsesPort},
        {"Make ROM", [](auto& d) { d.mnuMakeROM_Click(); }, kOtherFormUsesPort},
        {"Run with Firmware download", [](auto& d) { d.mnuFrmdownRun_Click(); },
         "You can't use Firmware download because another form use com port! "},
        {"Clear All Memory", [](auto& d) { d.mnuClearAllMemory_Click(); }, kOtherFormUsesPort},
        {"Ladder Logic Run", [](auto& d) { d.mnuLadderRun_Click(); }, kOtherFormUsesPort},
    };
    for (const auto& c : cases) {
        Commands t;
        t.h.link.debugTerminalHoldsPort = true;
        c.run(t.dc);
        ASSERT_EQ(t.h.host.boxes.size(), 1u) << c.what;
        EXPECT_EQ(t.h.host.boxes[0].text, c.text) << c.what;
        EXPECT_EQ(t.h.host.boxes[0].title, "Keldar Studio  Message") << c.what;
        EXPECT_FALSE(t.h.port.isOpen()) << c.what;
        // A wait that times out is the expected result here: 50 ms pass without a single byte
        // reaching the module.
        EXPECT_FALSE(t.h.sim.waitReceived(1, std::chrono::milliseconds(50))) << c.what;
        // The QXP43A command sets its flag even though the port is refused, while the other
        // commands leave it false. The comparison yields true for that one case.
        EXPECT_EQ(t.h.target.Qxp43aExpected, std::string(c.what) == "QXP43A") << c.what;
    }
}

// With the answer No, nothing is sent, yet the monitor has already been stopped and stays off. The
// recorded calls fix the order: first stopMonitoring, then the box.
TEST(DeviceCommands, FirmwareDownloadStopsTheMonitorBeforeAsking) {
    Commands t;
    t.h.link.monitoring = true;
    t.h.host.yesNoAnswer = MsgResult::No;
    t.dc.mnuFirmwareDownload_Click();
    EXPECT_EQ(t.h.host.calls, (std::vector<std::string>{"stopMonitoring", "box"}));
    EXPECT_FALSE(t.h.link.monitoring);
    EXPECT_EQ(t.h.host.boxes[0].text, "Ready to F/W download ?");
    EXPECT_EQ(t.h.host.boxes[0].title, "Keldar Studio  ");
    EXPECT_EQ(t.h.host.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(t.h.host.boxes[0].icon, MsgIcon::None);
    EXPECT_FALSE(t.h.sim.waitReceived(1, std::chrono::milliseconds(50)));
}

// The success text may appear only when the module really took the firmware. With the wrong access
// answer the panel is cleared to an empty text and the load count stays 0; the port is closed in
// both cases.
TEST(DeviceCommands, FirmwareInstalledOnlyWhenItWentIn) {
    for (const bool wrongCode : {false, true}) {
        testing::SimConfig cfg;
        cfg.faults.wrongAccessAnswer = wrongCode;
        Commands t(cfg);
        t.h.folder.write("schus520.$$$", testing::releaseFirmware(3000000).fileBytes);
        t.dc.mnuFirmwareDownload_Click();
        const std::vector<std::string> ok = {"F/W Downloading...", "F/W installed"};
        const std::vector<std::string> failed = {"F/W Downloading...", ""};
        EXPECT_EQ(t.h.host.panel2, wrongCode ? failed : ok);
        EXPECT_EQ(t.h.sim.firmwareLoads(), wrongCode ? 0 : 1);
        EXPECT_FALSE(t.h.port.isOpen());
    }
}

// The module code 43A fits two project models, so the flag decides which file is sent. Both files
// are in the folder, each made with the checksum its model expects, so the flash checksum
// afterwards tells which one went in.
TEST(DeviceCommands, Qxp43aFlagStaysAfterNoAndPicksTheImage) {
    testing::SimConfig cfg;
    cfg.modelCode = "43A";
    Commands t(cfg);
    const auto qxp = testing::releaseFirmware(Rs232::ExpectedFirmwareChecksum("QXP43A"));
    const auto qm700 = testing::releaseFirmware(Rs232::ExpectedFirmwareChecksum("QM700"));
    t.h.folder.write("schus43A.$$$", qxp.fileBytes);
    t.h.folder.write("schus700.$$$", qm700.fileBytes);

    t.dc.mnuFirmwareDownload_Click(); // before the command the QM700 image goes in
    EXPECT_EQ(t.h.sim.flashChecksum(), Rs232::ExpectedFirmwareChecksum("QM700"));

    // Answering No cancels the download, so the load count stays at 1, but the flag remains set.
    // The plain firmware command below then picks the QXP43A image.
    t.h.host.yesNoAnswer = MsgResult::No;
    t.dc.mnuDeviceQxp43a_Click();
    EXPECT_TRUE(t.h.target.Qxp43aExpected);
    EXPECT_EQ(t.h.sim.firmwareLoads(), 1);

    t.h.host.yesNoAnswer = MsgResult::Yes;
    t.dc.mnuFirmwareDownload_Click();
    EXPECT_EQ(t.h.sim.firmwareLoads(), 2);
    EXPECT_EQ(t.h.sim.flashChecksum(), Rs232::ExpectedFirmwareChecksum("QXP43A"));
}

// The second step, downloadAndRun, must be called once after a good firmware download and not at
// all when the module is silent.
TEST(DeviceCommands, RunWithFirmwareDownloadGoesOnOnlyAfterTheFirmware) {
    for (const bool silent : {false, true}) {
        testing::SimConfig cfg;
        cfg.faults.silent = silent;
        Commands t(cfg);
        t.h.folder.write("schus520.$$$", testing::releaseFirmware(3000000).fileBytes);
        // pausedMs is a running total, so the value before the command is subtracted to get the
        // pauses of this command alone.
        const std::int64_t paused = t.h.rs.pausedMs();
        t.dc.mnuFrmdownRun_Click();
        const bool ran = std::count(t.h.host.calls.begin(), t.h.host.calls.end(), "downloadAndRun") == 1;
        EXPECT_EQ(ran, !silent);
        EXPECT_EQ(t.h.host.panel2.back(), silent ? "" : "F/W installed");
        if (!silent) {
            // The command has to pause for at least a second in all, counting the pauses of the
            // firmware download itself.
            EXPECT_GE(t.h.rs.pausedMs() - paused, 1000);
            EXPECT_FALSE(t.h.link.busy); // Download and Run gets the port
        }
    }
}

// The fuse command needs module firmware 74 or later in these cases: 73 is refused after
// identification, 74 is accepted, and a silent module ends in the communication error.
TEST(DeviceCommands, MakeRom) {
    struct Case {
        int version;
        bool silent;
        std::vector<std::string> texts;
        bool fuseOffSent;
    };
    const Case cases[] = {
        {73, false, {"You can't use this function with this device "}, false},
        {74, false, {"Write Enable Fuse Off complete ! "}, true},
        {74, true, {"RS232C Communication Error !  Check Cable or Power"}, false},
    };
    for (const auto& c : cases) {
        testing::SimConfig cfg;
        cfg.firmwareVersion = c.version;
        cfg.faults.silent = c.silent;
        Commands t(cfg);
        t.dc.mnuMakeROM_Click();
        // The first box is the question and the second the outcome, so every case shows two.
        ASSERT_EQ(t.h.host.boxes.size(), 2u) << c.version;
        EXPECT_EQ(t.h.host.boxes[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(t.h.host.boxes[0].text, "Do you want fuse off of Write Enable Fuse ?\r\nIf you want "
                                          "re-enable fuse then F/W download at Setup menu");
        EXPECT_EQ(t.h.host.boxes[1].text, c.texts[0]) << c.version;
        // The DTR pulse leaves no bytes; identify, then FuseOff only where the module can do it.
        const std::string wire =
            esc(protocol::kIdentifyWord) + (c.fuseOffSent ? esc(protocol::kFuseOffWord) : "");
        ASSERT_TRUE(t.h.sim.waitReceived(wire.size(), std::chrono::seconds(1)));
        EXPECT_EQ(t.h.sim.received(), wire) << c.version;
        // The simulated module stays writable unless the fuse word was sent. The port is left open
        // only after success, which is why the follow-up below closes it before downloading.
        EXPECT_EQ(t.h.sim.writeEnabled(), !c.fuseOffSent);
        if (c.fuseOffSent) {
            EXPECT_EQ(t.h.host.boxes[1].title, "make a Rom");
            EXPECT_EQ(t.h.host.boxes[1].icon, MsgIcon::None);
            EXPECT_TRUE(t.h.port.isOpen());
        } else {
            EXPECT_FALSE(t.h.port.isOpen());
        }
    }
    // Afterwards the module refuses program downloads.
    testing::SimConfig cfg;
    cfg.firmwareVersion = 74;
    Commands t(cfg);
    t.dc.mnuMakeROM_Click();
    t.h.rs.closePort();
    EXPECT_EQ(t.h.rs.DownloadProgram(patternImage(10), 10), 0);
    // The first 30 characters, up to the apostrophe in "It'", are enough to tell this refusal from
    // the other messages.
    EXPECT_EQ(t.h.host.boxes.back().text.substr(0, 30), "You can't download because It'");
}

// Address 63 starts as 0x35. Stop sets the top bit, 0x35 | 0x80 = 0xB5, and Run clears it, 0xB5 &
// 0x7F = 0x35, so the other seven bits must survive both commands.
TEST(DeviceCommands, LadderStopThenRunTogglesOnlyTheStopBit) {
    Commands t;
    t.h.link.monitoring = true; // the frames travel between the monitor's polls
    t.h.sim.setRam(63, 0x35);
    t.dc.mnuLadderStop_Click();
    EXPECT_EQ(t.h.sim.ram(63), 0xB5);
    t.dc.mnuLadderRun_Click();
    EXPECT_EQ(t.h.sim.ram(63), 0x35);
    // Two frames of four bytes: the address 00 3F, which is 63, then the mask 80 or 7F, then a
    // closing byte that differs between the two. The explicit length 8 is needed because the text
    // contains zero bytes.
    EXPECT_EQ(t.h.sim.received(), std::string("\x00\x3F\x80\xAC\x00\x3F\x7F\xA6", 8));
    EXPECT_TRUE(t.h.port.isOpen()); // the port stays open
    EXPECT_TRUE(t.h.host.boxes.empty());
    EXPECT_TRUE(t.h.host.calls.empty());
}

// A silent module gives one box. A port that cannot be opened gives two more, so the count goes
// from 1 to 3 and the new texts are at indexes 1 and 2.
TEST(DeviceCommands, LadderRunFailures) {
    testing::SimConfig cfg;
    cfg.faults.silent = true;
    Commands t(cfg);
    t.dc.mnuLadderRun_Click();
    ASSERT_EQ(t.h.host.boxes.size(), 1u);
    EXPECT_EQ(t.h.host.boxes[0].text, "Communication Error ");
    EXPECT_EQ(t.h.host.boxes[0].title, "Keldar Studio  Message");
    EXPECT_FALSE(t.h.port.isOpen());

    t.h.port.setDevicePath("/dev/nonexistent-kq-port");
    t.dc.mnuLadderStop_Click();
    ASSERT_EQ(t.h.host.boxes.size(), 3u);
    EXPECT_EQ(t.h.host.boxes[1].text, "Invalid RS232C Port !!! ");
    EXPECT_EQ(t.h.host.boxes[2].text, "Communication Error! Can't open com port ");
}

// Reset is not refused when the debug terminal holds the port: it stops the monitor, closes the
// terminal and then sends. The port stays open afterwards.
TEST(DeviceCommands, ResetStopsTheMonitorFreesThePortAndResets) {
    Commands t;
    t.h.link.monitoring = true;
    t.h.link.debugTerminalHoldsPort = true;
    t.dc.mnuReset_Click();
    EXPECT_EQ(t.h.host.calls, (std::vector<std::string>{"stopMonitoring", "closeDebugTerminal"}));
    ASSERT_TRUE(t.h.sim.waitReceived(7, std::chrono::seconds(1)));
    EXPECT_EQ(t.h.sim.received(), esc(protocol::kSoftResetWord));
    EXPECT_TRUE(t.h.port.isOpen());
    EXPECT_TRUE(t.h.host.boxes.empty());
}

// Clearing works by downloading a 32-byte image built over the start of the last compiled one. The
// test checks the shared image, the module's flash and the full transcript.
TEST(DeviceCommands, ClearAllMemorySendsTheClearingImage) {
    Commands t;
    t.image.bytes = patternImage(0x40001, 9); // what the last compile left
    t.image.size = 5000;
    t.image.ladderCodeMissing = true; // as Check Syntax of a ladder program leaves it
    // The copy is taken before the command, because the command writes into the same buffer.
    const std::vector<unsigned char> before(t.image.bytes.begin(), t.image.bytes.begin() + 32);
    t.dc.mnuClearAllMemory_Click();
    EXPECT_EQ(t.image.size, 32);
    EXPECT_FALSE(t.image.ladderCodeMissing); // the clearing image is whole: Save Object stores it
    const auto program = t.h.sim.program();
    // 32 / 256 + 1 = 1 page, so the module holds 256 bytes and those from 32 on are the 0xFF
    // filling.
    ASSERT_EQ(program.size(), 256u);
    std::vector<unsigned char> expected = before;
    // Only bytes 16 to 19 are replaced; the other 28 keep what the last compile left there.
    expected[16] = 0xF1, expected[17] = 0x10, expected[18] = 0xC0, expected[19] = 0x00;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), program.begin()));
    EXPECT_TRUE(std::all_of(program.begin() + 32, program.end(), [](unsigned char b) { return b == 0xFF; }));
    EXPECT_TRUE(t.h.host.boxes.empty());
    const std::string wire = downloadTranscript(expected, 32, 0x50, true);
    ASSERT_TRUE(t.h.sim.waitReceived(wire.size(), std::chrono::seconds(1)));
    EXPECT_EQ(t.h.sim.received(), wire);
}

// The download runs the message pump while it waits, so a second command can start inside the
// first. The busy port must turn it away, and the flag must be free again once the outer command
// ends.
TEST(DeviceCommands, ACommandStartedDuringADownloadIsRefused) {
    Commands t;
    int tries = 0;
    t.h.pump.setHook([&] {
        // The counter lets only the first pump call press Reset; otherwise each further call would
        // add another box.
        if (tries++ == 0)
            t.dc.mnuReset_Click(); // the user presses Reset while the download waits
    });
    t.dc.mnuClearAllMemory_Click();
    ASSERT_EQ(t.h.host.boxes.size(), 1u);
    EXPECT_EQ(t.h.host.boxes[0].text, kOtherFormUsesPort);
    EXPECT_EQ(t.h.sim.pagesWritten(), 1); // the download went on undisturbed
    EXPECT_FALSE(t.h.link.busy);
}

} // namespace
} // namespace kq::link::test
