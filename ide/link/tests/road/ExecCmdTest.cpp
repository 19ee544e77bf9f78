// The tools' command lines: splitting, placement digits, object names, and running a tool.
#include "ide/link/ExecCmd.h"
#include "ide/link/DownloadAndRun.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kq::link {
namespace {

// The shebang and mode 0755 let the file be started as a program; body is shell text and runs in
// whatever folder the tool is started in.
void writeScript(const std::filesystem::path& path, const std::string& body) {
    testing::writeFile(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
}

TEST(ToolCommandLine, SplitsAtBlanksAndRefusesFolders) {
    using Words = std::vector<std::string>;
    // The blank at the end of the line must not yield an empty last word.
    EXPECT_EQ(splitCommandLine("kqsingle klcore1 -L -v3 "), (Words{"kqsingle", "klcore1", "-L", "-v3"}));
    EXPECT_EQ(
        splitCommandLine("kqdouble klcore1.R90 -Fintel-standard -o QXOUT.HEX -Z(CODE)MAINPROG=0D234"),
        (Words{"kqdouble", "klcore1.R90", "-Fintel-standard", "-o", "QXOUT.HEX", "-Z(CODE)MAINPROG=0D234"}));
    // An empty list is the refusal. Blank lines name no tool, and a slash, "." or ".." could lead
    // out of the tools folder.
    for (const char* refused : {"", "   ", "/bin/sh -c x", "../kqsingle a", "./kqsingle", "..", "."})
        EXPECT_TRUE(splitCommandLine(refused).empty()) << refused;
}

TEST(ToolCommandLine, LinkerPlacementIsFiveDigitsOfTheFlashAddress) {
    // 0xC000 + size, five upper-case digits: the worked values, an odd one and the largest image.
    const std::pair<std::int32_t, const char*> cases[] = {
        {4660, "0D234"}, {212992, "40000"}, {0, "0C000"}, {0x1F5, "0C1F5"}, {0x33FFF, "3FFFF"}};
    // 4660 is 0x1234, so 0xC000 + 0x1234 = 0xD234, padded to 0D234; 212992 is 0x34000 and gives
    // 40000.
    for (const auto& [size, digits] : cases)
        EXPECT_EQ(ladderPlacement(size), digits) << size;
}

TEST(ToolCommandLine, ObjectNamesGetTheExtensionOnlyWhenMissing) {
    // The extension matches in any case and keeps its spelling. "ob" is shorter than the extension
    // itself, and x.o keeps its own ending with .OBJ added behind it.
    const std::pair<const char*, const char*> cases[] = {{"prog", "prog.OBJ"},
                                                         {"prog.Obj", "prog.Obj"},
                                                         {"/a/b.obj", "/a/b.obj"},
                                                         {"ob", "ob.OBJ"},
                                                         {"x.o", "x.o.OBJ"}};
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(objectFileName(chosen), written) << chosen;
}

TEST(ToolCommandLine, MemoryUsageHasOneBlankBeforeEachNumber) {
    // The spacing is compared exactly, two blanks ahead of each number; BasicRoad expects the same
    // layout in panel 5.
    EXPECT_EQ(memoryUsageText(1234, 81920, 150, 2048),
              "Program :  1234 /  81920 Bytes,  Data :  150 /  2048 Bytes");
}

TEST(ExecCmd, RunsTheToolOfTheToolsFolderInTheWorkingFolder) {
    testing::TempDir tools, work;
    // The tool records where it ran and what it was given, one argument a line.
    writeScript(tools / "kqsingle", "pwd > args.txt; for a in \"$@\"; do echo \"$a\" >> args.txt; done");
    // "/x y" goes in the separate list because the command line would be split at its blank; it
    // must arrive as one argument, after the words of the line.
    const auto r = ExecCmd("kqsingle klcore1 -L -v3 ", ToolPlace{tools.path(), work.path()}, {"-I", "/x y"});
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitStatus, 0);
    // canonical resolves symbolic links, so a temporary folder reached through one still matches
    // what pwd prints.
    EXPECT_EQ(work.read("args.txt"),
              std::filesystem::canonical(work.path()).string() + "\nklcore1\n-L\n-v3\n-I\n/x y\n");
}

TEST(ExecCmd, FailuresComeBackAsResults) {
    testing::TempDir tools, work;
    writeScript(tools / "fails", "echo broken >&2; exit 3");
    writeScript(tools / "hangs", "sleep 30");
    const auto failed = ExecCmd("fails", ToolPlace{tools.path(), work.path()});
    // A tool that ran and failed still counts as started; the exit status tells the failure.
    EXPECT_TRUE(failed.started);
    EXPECT_EQ(failed.exitStatus, 3);
    // The tool's error output lands in the working folder, in a log named after the tool.
    EXPECT_EQ(work.read("fails.log"), "broken\n");

    // The script sleeps 30 seconds, far beyond the 300 ms limit, so the call has to give up on it.
    const auto hung = ExecCmd("hangs", ToolPlace{tools.path(), work.path(), std::chrono::milliseconds(300)});
    EXPECT_TRUE(hung.timedOut);

    // A tool that is not in the tools folder is never looked for elsewhere, even when PATH has one.
    const auto missing = ExecCmd("sh -c true", ToolPlace{tools.path(), work.path()});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_FALSE(ExecCmd("/bin/sh -c true", ToolPlace{tools.path(), work.path()}).started);
}

} // namespace
} // namespace kq::link
