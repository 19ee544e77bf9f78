// System commands: the panel's own clock and its date and time events, saved settings, sounds,
// the backlight library, the test set-up files, the dump files and the update step's copies.
#include "platform/OptionalLibrary.h"
#include "simulator/panel/CQlwEngineFiles.h"
#include "simulator/panel/PanelEventPacket.h"
#include "simulator/panel/tests/PanelTestEngine.h"
#include "testing/FullDisk.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

namespace kq {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh engine, so settings, variables, files and the test clock do not carry
// over from one test to another.
class SystemCommandsTest : public ::testing::Test {
protected:
    testing::PanelTestEngine engine;
};

// Turns a local calendar time into a time_t. std::tm counts years from 1900 and months from 0, and
// tm_isdst = -1 lets mktime find out whether summer time applies on that date.
std::time_t localMoment(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

TEST_F(SystemCommandsTest, SetclockMovesOnlyThePanelsClock) {
    engine.testClock().setWallBase(std::chrono::system_clock::from_time_t(localMoment(2020, 1, 2, 3, 4, 5)));
    engine.feed("setclock 2026,12,5,0,0,0;getdate;gettime;");
    // The text form of the date is the year in three hex digits, the month in one and the day in
    // two: 2026 is 7EA, 12 is C and 5 is 05. The packets leave in the order of the commands.
    EXPECT_EQ(engine.takeSent(), BuildEventPacket(kEventDate, "7EAC05*", 0, false) +
                                     BuildEventPacket(kEventTime, "000000*", 0, false));
    EXPECT_EQ(engine.variables["#sys_year"], "2026");
    EXPECT_EQ(engine.variables["#sys_day"], "5");
    // The computer's clock, as the engine reads it, is where it was.
    EXPECT_EQ(std::chrono::system_clock::to_time_t(engine.testClock().wallNow()),
              localMoment(2020, 1, 2, 3, 4, 5));

    engine.testClock().advance(13 * 3600 * 1000 + 5 * 60 * 1000 + 9 * 1000); // the panel's clock runs on
    engine.settings.recvmode = 2;
    engine.feed("gettime;getdate;");
    // With recvmode 2 the same values travel as raw bytes: 13:05:09 is 0D 05 09, and 2026 is split
    // into 07 EA. The strings carry an explicit length because they contain zero bytes.
    EXPECT_EQ(engine.takeSent(),
              BuildEventPacket(kEventTime, std::string("\x0D\x05\x09\x00\x00", 5), 0, true) +
                  BuildEventPacket(kEventDate, std::string("\x07\xEA\x0C\x05\x00", 5), 0, true));

    // Month 13 does not exist, so the earlier date has to stay. The getdate that follows refreshes
    // #sys_month, which would otherwise show only what the previous getdate stored.
    engine.feed("setclock 2026,13,1,0,0,0;"); // refused as the computer would, silently
    engine.feed("getdate;");
    EXPECT_EQ(engine.variables["#sys_month"], "12");
}

// The odd 0.7 ms would show up if the fraction leaked into the panel's clock: a moment slightly
// too early reads as 23:59:59 of the day before. The year 2263 lies just past the point, in 2262,
// where a signed 64-bit count of nanoseconds from 1970 runs out, and 30827 and 1601 lie far
// outside that span on either side.
TEST_F(SystemCommandsTest, SetclockHoldsEveryYearItTakesAndReadsTheMomentItWasSetTo) {
    // The computer's clock stands 0.7 ms past a whole second.
    engine.testClock().setWallBase(std::chrono::system_clock::from_time_t(localMoment(2020, 1, 2, 3, 4, 5)) +
                                   std::chrono::microseconds(700));
    const struct {
        const char* command;
        const char* date; // year-month-day
        const char* time;
    } cases[] = {
        {"setclock 2030,1,1,0,0,0;", "2030-1-1", "0:0:0"},
        {"setclock 2263,1,1,0,0,0;", "2263-1-1", "0:0:0"},
        {"setclock 30827,12,31,23,59,59;", "30827-12-31", "23:59:59"},
        {"setclock 1601,1,1,0,0,0;", "1601-1-1", "0:0:0"},
    };
    for (const auto& c : cases) {
        engine.feed(std::string(c.command) + "getdate;gettime;");
        // The variables hold plain numbers without leading zeros, hence "2030-1-1" and "0:0:0".
        EXPECT_EQ(engine.variables["#sys_year"] + "-" + engine.variables["#sys_month"] + "-" +
                      engine.variables["#sys_day"],
                  c.date)
            << c.command;
        EXPECT_EQ(engine.variables["#sys_hour"] + ":" + engine.variables["#sys_minute"] + ":" +
                      engine.variables["#sys_second"],
                  c.time)
            << c.command;
    }
    // The clock must also run on correctly from a year beyond that span: 36 hours after midnight
    // on 1 January is 12 o'clock on the 2nd.
    engine.feed("setclock 2263,1,1,0,0,0;");
    engine.testClock().advance(36LL * 3600 * 1000); // a day and a half later
    engine.feed("getdate;gettime;");
    EXPECT_EQ(engine.variables["#sys_day"], "2");
    EXPECT_EQ(engine.variables["#sys_hour"], "12");
}

// One changed setting writes the whole set: language was only assigned in memory, yet it reaches
// the file along with recvmode. The values are then loaded into a separate object, so the check
// rests on the file and not on the engine's own copy. Without an argument, enabledemo means on.
TEST_F(SystemCommandsTest, SettingsCommandsSaveAtOnce) {
    engine.settings.language = "kor";
    engine.feed("setrecvmode 2;");
    EXPECT_EQ(testing::readFile(engine.files.settingsPath),
              "enable_demo=1&language=kor&recvmode=2&enable_sysmsg=1");
    EXPECT_TRUE(engine.BinaryPackets());
    engine.feed("enabledemo 0;");
    EXPECT_EQ(engine.takeNotice().text, "Demo Disabled");
    engine.feed("enablesysmsg 0;");
    CQlwSettings reloaded;
    reloaded.Load(engine.files.settingsPath);
    EXPECT_EQ(reloaded.enable_demo, 0);
    EXPECT_EQ(reloaded.enable_sysmsg, 0);
    engine.feed("enabledemo;");
    EXPECT_EQ(engine.takeNotice().text, "Demo Enabled");
}

TEST_F(SystemCommandsTest, ASettingsSaveThatFailsIsToldAndTheOldFileStays) {
    // A folder that cannot be made, because a file of that name is in the way, stops the save
    // even for a user whom permissions do not stop.
    testing::writeFile(engine.root() / "blocker", "a file");
    const std::string blocked = (engine.root() / "blocker" / "Settings.txt").string();
    // A full disk keeps the file there as it was.
    testing::FullDisk disk;
    const std::string full = (disk.folder() / "Settings.txt").string();
    const std::string old = "enable_demo=1&language=eng&recvmode=1&enable_sysmsg=1";
    testing::writeFile(full, old + std::string(4096 - old.size(), ' ')); // one whole block
    disk.fill();

    for (const std::string& path : {blocked, full}) {
        engine.files.settingsPath = path;
        // The order matters for the checks after the loops: the closing enabledemo turns the demo
        // back on, so enable_demo ends at 1 while enable_sysmsg stays 0. Every command has to
        // report the failure in place of its usual notice such as "Demo Disabled", naming the file
        // without its folder.
        for (const char* command : {"enabledemo 0;", "enablesysmsg 0;", "setrecvmode 2;", "enabledemo;"}) {
            SCOPED_TRACE(path + " " + command);
            engine.feed(command);
            EXPECT_EQ(engine.takeNotice().text, "Settings Write Fail : Settings.txt");
        }
    }
    // The file was padded with blanks to fill its block, so only its beginning is compared with
    // the old settings.
    EXPECT_EQ(testing::readFile(full).substr(0, old.size()), old);
    // The commands still hold for this run.
    EXPECT_EQ(engine.settings.enable_demo, 1);
    EXPECT_EQ(engine.settings.enable_sysmsg, 0);
    EXPECT_TRUE(engine.BinaryPackets());
}

TEST_F(SystemCommandsTest, ValuesOtherPartsUse) {
    // The last command has no argument and still switches dumping on, as the check of
    // stream.dumping shows.
    engine.feed("touchautorepeat 1,500,100;setbufferwarning 1000;setdrawingspeed 80;hidecursor;dump;");
    EXPECT_EQ(engine.input.autoRepeat.enable, 1);
    EXPECT_EQ(engine.input.autoRepeat.delay, 500);
    EXPECT_EQ(engine.input.autoRepeat.interval, 100);
    EXPECT_EQ(engine.stream.warningBytes, 1000);
    EXPECT_EQ(engine.drawing.drawInterval, 80);
    EXPECT_EQ(engine.drawing.systemCursor, 0);
    EXPECT_EQ(engine.stream.dumping, 1);
    engine.feed("showcursor;delay 1200;");
    EXPECT_EQ(engine.drawing.systemCursor, 1);
    // The delay passes on the test clock, which stands at exactly 1200 ms afterwards, so the test
    // need not wait in real time.
    EXPECT_EQ(engine.testClock().monotonicMs(), 1200);
}

TEST_F(SystemCommandsTest, SoundFailsAloudForAMissingFile) {
    engine.feed("sound 'nothing.wav';");
    EXPECT_EQ(engine.takeNotice().text, "Sound Fail : " + engine.files.storageFolder + "\\nothing.wav");
}

TEST_F(SystemCommandsTest, BacklightWithoutItsLibrarySaysSoEachTime) {
    engine.files.backlightFolder = engine.root() / "nolib";
    engine.feed("backlight 5;");
    EXPECT_EQ(engine.takeNotice().text, "The backlight feature is not supported.");
    engine.feed("backlightmode 1;");
    EXPECT_EQ(engine.takeNotice().text, "The backlight feature is not supported.");
}

TEST_F(SystemCommandsTest, BacklightCallsTheLibraryInTheResourceFolder) {
    // The test library is copied under the name the engine looks for. It records the last call
    // made to it, and GlowLastCall, fetched through our own handle, reads that record back as
    // text.
    const fs::path folder = engine.root() / "res";
    fs::create_directories(folder);
    fs::copy_file(testing::binDir() / "libkqpanel_testglow.so", folder / kBacklightLibrary);
    // Our own handle keeps the library loaded between the engine's calls, so its record survives.
    const auto library = platform::OptionalLibrary::open(kBacklightLibrary, folder);
    ASSERT_TRUE(library) << platform::OptionalLibrary::lastError();
    using Last = const char* (*)();
    const auto last = reinterpret_cast<Last>(library->symbol("GlowLastCall"));
    ASSERT_NE(last, nullptr);
    engine.files.backlightFolder = folder;
    engine.feed("backlight 7;");
    EXPECT_STREQ(last(), "Backlight_Control 7");
    engine.feed("backlightmode 3;");
    // The mode is not handed over as it came: 3 reaches the library as 1.
    EXPECT_STREQ(last(), "Backlight_TouchOnEnable 1");
    EXPECT_TRUE(engine.takeNotice().text.empty());
}

TEST_F(SystemCommandsTest, MaketestenvironmentCopiesTheSamplesOnce) {
    fs::create_directories(engine.files.windowsFolder);
    testing::writeFile(fs::path(engine.files.windowsFolder) / "__sample__.wav", "wave");
    testing::writeFile(fs::path(engine.files.windowsFolder) / "__sample__.bmp", "bitmap");
    engine.feed("maketestenvironment;");
    EXPECT_EQ(testing::readFile(engine.card("brandel_sample.wav")), "wave");
    // The copy is altered before the second run, so a command that overwrote files already on the
    // card would bring back "bitmap".
    testing::writeFile(engine.card("brandel_sample.bmp"), "changed");
    engine.feed("maketestenvironment;");
    EXPECT_EQ(testing::readFile(engine.card("brandel_sample.bmp")), "changed");
}

// The two dumps differ in form: received text is stored as it came, while sent bytes are written
// in hex with a blank after each. The answer has 11 bytes at three characters each, which makes
// the 33 checked at the end; a larger size would mean that the raw send had been recorded too.
TEST_F(SystemCommandsTest, DumpFilesRecordTrafficWhileDumping) {
    engine.feed("dump 1;");
    engine.stream.receiveRing.AppendText("getlcdstate;");
    engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, 1);
    EXPECT_EQ(testing::readFile(engine.card("brandel_dump_rx.txt")), "getlcdstate;");
    EXPECT_EQ(testing::readFile(engine.card("brandel_dump_tx.txt")), "02 38 41 31 2A 2A 2A 2A 2A 2A 03 ");
    engine.feed("sendstr 'raw';"); // raw sends are not dumped
    EXPECT_EQ(testing::readFile(engine.card("brandel_dump_tx.txt")).size(), 33u);
}

// Records the copies of the update step.
class CopyingEngine : public testing::PanelTestEngine {
public:
    // Both overrides only take notes instead of painting, so a test can tell a copied rectangle
    // from a repaint of the whole window.
    void PresentRect(const CQlwRect& r) override { copies.push_back(r); }
    void InvalidateWhole() override { ++wholeRepaints; }
    // Runs a drawing command that leaves that rectangle drawn.
    void draws(CQlwRect r) {
        // The executor of the line command is replaced, so the numbers fed to it do not matter;
        // what counts is the drawnRect it leaves for the update step. The rectangle is captured by
        // value because the executor stays installed after this call returns.
        SetExecutor(kCmdLine, [this, r](CQlwHCCommand&) {
            drawing.drawnRect = r;
            return true;
        });
        feed("line 0,0,0,0;");
    }
    std::vector<CQlwRect> copies;
    int wholeRepaints = 0;
};

// Each drawn rectangle is widened by one pixel on every side before it is copied, so 10,10,20,20
// becomes 9,9,21,21. A drawing that follows within the interval waits in dirtyRect. When the next
// one is too far away to merge, the waiting rectangle goes out first and the new one right after
// it, and kNoDirtyRect in left marks that nothing waits any more.
TEST(UpdateStep, NearDrawingsMergeFarOnesAreCopiedAtOnce) {
    CopyingEngine engine;
    engine.draws({10, 10, 20, 20}); // the first is copied at once
    ASSERT_EQ(engine.copies.size(), 1u);
    EXPECT_EQ(engine.copies[0], (CQlwRect{9, 9, 21, 21}));
    engine.testClock().advance(5);
    engine.draws({22, 10, 30, 20}); // close by, within the interval: pending
    EXPECT_EQ(engine.copies.size(), 1u);
    EXPECT_EQ(engine.drawing.dirtyRect, (CQlwRect{21, 9, 31, 21}));
    engine.draws({700, 400, 710, 410}); // far away: both copied now, each by itself
    ASSERT_EQ(engine.copies.size(), 3u);
    EXPECT_EQ(engine.copies[1], (CQlwRect{21, 9, 31, 21}));
    EXPECT_EQ(engine.copies[2], (CQlwRect{699, 399, 711, 411}));
    EXPECT_EQ(engine.drawing.dirtyRect.left, CQlwPanelEngine::kNoDirtyRect);

    engine.drawing.wholeRedraw = 1; // after a popup, a command that draws nothing repaints everything
    engine.feed("color 255;");
    EXPECT_EQ(engine.wholeRepaints, 1);
    EXPECT_EQ(engine.drawing.wholeRedraw, 0);
}

// Widening by one pixel would overflow at both ends of the int range, so the result has to come
// out clipped to the 800 x 480 panel. A rectangle wholly beyond the right and top edges shrinks to
// an empty one at 800,0 and is still passed on.
TEST(UpdateStep, DrawingsAtTheEndsOfTheIntegerRangeAreCopiedClippedToThePanel) {
    CopyingEngine engine;
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    engine.draws({kMin, kMin, kMax, kMax});
    ASSERT_EQ(engine.copies.size(), 1u);
    EXPECT_EQ(engine.copies[0], (CQlwRect{0, 0, 800, 480}));
    // A full second lets the drawing interval run out, so the second rectangle is copied at once
    // and not held back as pending.
    engine.testClock().advance(1000);
    engine.draws({kMax, kMin, kMax, kMin});
    ASSERT_EQ(engine.copies.size(), 2u);
    EXPECT_EQ(engine.copies[1], (CQlwRect{800, 0, 800, 0}));
}

TEST(UpdateStep, CommandsThatEndEarlySkipIt) {
    CopyingEngine engine;
    engine.files.backlightFolder = engine.root() / "nolib";
    // The variable is made before wholeRedraw is raised, so this command, which does reach the
    // update step, causes no repaint that would upset the zero expected in the loop.
    engine.feed("set #n,1;");
    // Division by zero, deleting a system variable and the backlight commands without a value or a
    // library all stop before the update step, so the raised flag survives them.
    for (const char* command : {"div #n,0;", "delvar #sys_x;", "backlight;", "backlightmode;"}) {
        engine.drawing.wholeRedraw = 1;
        engine.feed(command);
        EXPECT_EQ(engine.drawing.wholeRedraw, 1) << command;
        EXPECT_EQ(engine.wholeRepaints, 0) << command;
    }
    // An ordinary command reaches the step again and finds the flag left over from the loop, which
    // gives exactly one repaint.
    engine.feed("set #n,2;");
    EXPECT_EQ(engine.wholeRepaints, 1);
}

} // namespace
} // namespace kq
