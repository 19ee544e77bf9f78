// The developer facilities: silent with the switch off; the debug log, the version step and the
// release-folder tool with it on.
#include "simulator/panel/CQlwDeveloper.h"

#include "platform/Clock.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace kq {
namespace {

// Runs the developer facilities against a temporary folder, with a host that records messages,
// questions and opened folders instead of showing them. The fixture offers two switches, one whose
// marker file exists and one whose file does not, and a test hands one of them to the developer
// object along with the shared variables that hold the log path. The version step and the release
// tool then work on small files the test wrote, and the results are read back from the disk. The
// host gives the same answer to every question until a test changes it.
class RecordingHost : public CQlwDeveloperHost {
public:
    void Message(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& text, const std::string& title) override {
        questions.push_back(title + "|" + text);
        return answer;
    }
    void OpenFolder(const std::string& path) override { opened = path; }
    std::vector<std::string> messages, questions;
    std::string opened;
    bool answer = true;
};

class DeveloperTest : public ::testing::Test {
protected:
    // The marker is written after both switches are built, so a switch has to look for its file
    // when asked, not when constructed.
    DeveloperTest() : vars("/test/module"), on((dir / "marker").string()), off((dir / "none").string()) {
        dir.write("marker", "");
    }
    // The variable's name ends in the process id, so the path belongs to this test process alone.
    // A failed assertion here leaves only this helper; the test itself goes on.
    void setLogPath(const std::string& path) {
        ASSERT_TRUE(FxWriteSharedVariable(vars, "lgwpath_" + std::to_string(getpid()), path));
    }
    // Comes before the switches because their paths are made from it.
    testing::TempDir dir;
    CFxSharedVars vars;
    DebugMarker on;
    DebugMarker off;
    platform::FakeClock clock;
    RecordingHost host;
};

TEST_F(DeveloperTest, WithTheSwitchOffNothingIsWrittenOrShown) {
    setLogPath((dir / "log.txt").string());
    CQlwDeveloper developer(&off, &vars, &clock);
    // 1 does not mean that a line was written: it is also the answer while the switch is off.
    EXPECT_EQ(developer.FxAppendDebugLog("J22"), 1);
    EXPECT_FALSE(dir.exists("log.txt"));

    CQlwDeveloperPaths paths;
    paths.releaseRoot = (dir / "release").string();
    paths.firmwareScript = (dir / "fw.rc").string();
    developer.RunVersionStep(paths, host);
    developer.APPublish(paths, host);
    // The version step left the numbers at their initial zeros, though it was given a script to
    // stamp.
    EXPECT_EQ(developer.VersionText("."), "0.0.0.0");
    EXPECT_FALSE(dir.exists("release"));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.questions.empty());
}

TEST_F(DeveloperTest, TheLogTakesTimedEntriesEachFollowedByAnEmptyLine) {
    // Each part of the time is padded to two digits. The line carries one line end of its own; the
    // second one seen in the file is added on appending.
    EXPECT_EQ(CQlwDeveloper::FxDebugLogLine(9, 5, 7, "J92"), "[09:05:07] J92\r\n");

    CQlwDeveloper developer(&on, &vars, &clock);
    EXPECT_EQ(developer.FxAppendDebugLog("lost"), 1); // no log path: nothing written
    setLogPath((dir / "log.txt").string());
    EXPECT_EQ(developer.FxAppendDebugLog("J92"), 1);
    EXPECT_EQ(developer.FxAppendDebugLog("J22"), 1);
    const std::string log = dir.read("log.txt");
    // Exactly two entries: "lost" was dropped, not kept until a path was set. The time is left out
    // of the comparison, and only its width counts: 18 characters an entry, 36 in all.
    ASSERT_EQ(log.size(), 2 * std::string("[hh:mm:ss] J92\r\n\r\n").size());
    EXPECT_EQ(log.substr(0, 1), "[");
    // Position 9 is the closing bracket of "[hh:mm:ss]", so this covers the rest of the first
    // entry with both line ends.
    EXPECT_EQ(log.substr(9, 9), "] J92\r\n\r\n");

    // The engine's text writer logs what it could not make.
    dir.write("plain", "");
    // Neither "new" nor "new/sub" exists yet; the writer makes the missing folders first.
    EXPECT_TRUE(developer.FxWriteTextFile((dir / "new/sub/t.txt").string(), "abc"));
    EXPECT_EQ(dir.read("new/sub/t.txt"), "abc");
    // "plain" is a file, so no folder can be made below it.
    EXPECT_FALSE(developer.FxWriteTextFile((dir / "plain/sub/t.txt").string(), "abc"));
    EXPECT_NE(dir.read("log.txt").find("] J92\r\n"), std::string::npos);
    // The target is itself a folder and cannot be opened as a file.
    EXPECT_FALSE(developer.FxWriteTextFile(dir.path().string(), "abc"));
    EXPECT_NE(dir.read("log.txt").find("] J22\r\n"), std::string::npos);

    setLogPath((dir / "no/such/folder/log.txt").string());
    // 0 reports a path that is set but cannot be written. Unlike the text writer, the log does not
    // make missing folders.
    EXPECT_EQ(developer.FxAppendDebugLog("x"), 0);
}

TEST_F(DeveloperTest, TheVersionStepStampsTheScriptAndTheSource) {
    dir.write("fw.rc", "1 VERSIONINFO\r\n FILEVERSION 0,9,0,0\r\n PRODUCTVERSION 1,0,0,0\r\n"
                       "  VALUE \"FileVersion\", \"0, 9, 0, 0\\0\"\r\n"
                       "  VALUE \"ProductVersion\", \"0, 9\\0\"\r\nEND");
    // An empty file will do for the engine library: the step needs it to be there and takes the
    // numbers from kEngineVersion.
    dir.write("engine.so", "");
    dir.write("main.cpp", "// x\r\nint g_nEFVElement[4]={0,0,0,0};\r\nint y;");
    CQlwDeveloperPaths paths;
    paths.engineLibrary = (dir / "engine.so").string();
    paths.firmwareScript = (dir / "fw.rc").string();
    paths.firmwareSource = (dir / "main.cpp").string();
    CQlwDeveloper developer(&on, &vars, &clock);
    developer.RunVersionStep(paths, host);
    EXPECT_EQ(developer.version, kEngineVersion);
    // The two-part "0, 9" grows to all four numbers, the product version that was already right
    // stays, and the last line still has no line end.
    EXPECT_EQ(dir.read("fw.rc"), "1 VERSIONINFO\r\n FILEVERSION 1,0,0,0\r\n PRODUCTVERSION 1,0,0,0\r\n"
                                 "  VALUE \"FileVersion\", \"1, 0, 0, 0\\0\"\r\n"
                                 "  VALUE \"ProductVersion\", \"1, 0, 0, 0\\0\"\r\nEND");
    EXPECT_EQ(dir.read("main.cpp"), "// x\r\nint g_nEFVElement[4]={1,0,0,0};\r\nint y;");

    // Without the built library the numbers stay -1.
    paths.engineLibrary = (dir / "gone.so").string();
    developer.RunVersionStep(paths, host);
    EXPECT_EQ(developer.VersionText("."), "-1.-1.-1.-1");

    // Replaces all permissions, leaving the owner the right to read and nobody the right to write.
    std::filesystem::permissions(dir / "fw.rc", std::filesystem::perms::owner_read);
    developer.RunVersionStep(paths, host);
    // One message in total, so neither the first run nor the one without the library said
    // anything.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], paths.firmwareScript + " is read-only");
}

// Files kept by other tools may end their lines with LF alone, or mix both ends: the step changes
// the version numbers and leaves every other byte, each line's own end included.
TEST_F(DeveloperTest, TheVersionStepChangesOnlyTheNumbersWhateverTheLineEnds) {
    // Each line is joined to the next by ends[i % 2]; the last line has no end of its own.
    const auto join = [](const std::vector<std::string>& lines, const char* const ends[2]) {
        std::string text;
        // The index of the line picks its end: with the mixed pair, even lines end in LF and odd
        // ones in CR LF. The empty last entry makes the text finish with the end of the line
        // before it.
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += lines[i] + (i + 1 < lines.size() ? ends[i % 2] : "");
        return text;
    };
    const std::vector<std::string> script{"1 VERSIONINFO",
                                          " FILEVERSION 0,9,0,0",
                                          " PRODUCTVERSION 0,9,0,0",
                                          "BEGIN // a lone \r stays in its line",
                                          "  VALUE \"FileVersion\", \"0, 9, 0, 0\\0\"",
                                          "  VALUE \"ProductVersion\", \"0, 9\\0\"",
                                          "END",
                                          ""};
    const std::vector<std::string> stamped{"1 VERSIONINFO",
                                           " FILEVERSION 1,0,0,0",
                                           " PRODUCTVERSION 1,0,0,0",
                                           "BEGIN // a lone \r stays in its line",
                                           "  VALUE \"FileVersion\", \"1, 0, 0, 0\\0\"",
                                           "  VALUE \"ProductVersion\", \"1, 0, 0, 0\\0\"",
                                           "END",
                                           ""};
    const std::vector<std::string> source{"// x", "int g_nEFVElement[4]={0,0,0,0};", "int y;", ""};
    const std::vector<std::string> sourceStamped{"// x", "int g_nEFVElement[4]={1,0,0,0};", "int y;", ""};
    dir.write("engine.so", "");
    CQlwDeveloperPaths paths;
    paths.engineLibrary = (dir / "engine.so").string();
    paths.firmwareScript = (dir / "fw.rc").string();
    paths.firmwareSource = (dir / "main.cpp").string();
    const char* const crlf[2] = {"\r\n", "\r\n"};
    const char* const lf[2] = {"\n", "\n"};
    const char* const mixed[2] = {"\n", "\r\n"};
    for (const char* const* ends : {crlf, lf, mixed}) {
        SCOPED_TRACE(ends == crlf ? "CR LF" : ends == lf ? "LF" : "mixed");
        // Written afresh for each pass, since the step has already stamped the files of the pass
        // before.
        dir.write("fw.rc", join(script, ends));
        dir.write("main.cpp", join(source, ends));
        CQlwDeveloper developer(&on, &vars, &clock);
        developer.RunVersionStep(paths, host);
        EXPECT_EQ(dir.read("fw.rc"), join(stamped, ends));
        EXPECT_EQ(dir.read("main.cpp"), join(sourceStamped, ends));
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DeveloperTest, ThePublishToolCopiesTheBuildIntoANewReleaseFolder) {
    CQlwDeveloperPaths paths;
    paths.releaseRoot = (dir / "rel").string();
    paths.buildFolder = (dir / "build").string();
    std::filesystem::create_directories(dir / "build");
    // Each file holds its own name as content, so a copy made from the wrong source would show.
    for (const char* name : {"__sample__.bmp", "__sample__.wav", "demo_sample1.bmp", "demo_sample2.bmp"})
        dir.write(std::string("build/") + name, name);
    dir.write("build/" + paths.launcherProgram, "launcher");
    CQlwDeveloper developer(&on, &vars, &clock);
    // Set directly instead of running the version step. The four numbers appear in the folder
    // name, the program's file name and the title of the last question.
    developer.version = {1, 2, 3, 4};

    // The firmware program is missing: the fourth copy fails with its message.
    developer.APPublish(paths, host);
    // The tool stops at the failed copy without undoing the earlier ones: the sound file stays,
    // and so does the new release folder, which is why the next run has a question to ask.
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Error 04"}));
    EXPECT_TRUE(std::filesystem::exists(dir / "rel/common/Windows 폴더/__sample__.wav"));

    dir.write("build/" + paths.firmwareProgram, "firmware");
    host.messages.clear();
    host.answer = false; // keep the folder that exists
    developer.APPublish(paths, host);
    // The first run asked nothing, as no release folder existed then. Answering no ends this run
    // before the firmware is copied.
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_NE(host.questions[0].find("이미 존재합니다. 지우고 다시 만들까요?"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "rel/Lumiscreen 인스톨 1_2_3_4/Lumiscreen1_2_3_4.dat"));

    host.answer = true;
    developer.APPublish(paths, host);
    EXPECT_TRUE(host.messages.empty());
    // The firmware program is renamed on the way: its new name carries the version.
    EXPECT_EQ(testing::readFile(dir / "rel/Lumiscreen 인스톨 1_2_3_4/Lumiscreen1_2_3_4.dat"), "firmware");
    EXPECT_EQ(testing::readFile(dir / "rel/common/Flash Disk 폴더/demo_sample2.bmp"), "demo_sample2.bmp");
    // The host's yes serves two questions in this run: first to replace the existing folder, then
    // to open the finished one. The record joins title and text with a bar.
    EXPECT_EQ(host.questions.back(), "v1.2.3.4|성공적으로 마쳤습니다. 폴더를 열까요?");
    EXPECT_EQ(host.opened, (dir / "rel/Lumiscreen 인스톨 1_2_3_4").string());
}

} // namespace
} // namespace kq
