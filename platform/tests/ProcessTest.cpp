// Running programs: argument vectors without a shell, working folder, exit status, time limit.
#include "platform/Process.h"
#include "platform/MessagePump.h"
#include "testing/TempDir.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

using namespace kq::platform;
using kq::testing::TempDir;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The word after the script fills $0, so the words in extra start at $1 and "$@" yields exactly
// them. Without it the first extra word would be taken as $0 and go missing. The 10 seconds bound
// a script that hangs; a test that needs a shorter limit overwrites the field.
ProcessRequest shell(const std::string& script, std::vector<std::string> extra = {}) {
    ProcessRequest r;
    r.program = "/bin/sh";
    r.args = {"-c", script, "sh"};
    r.args.insert(r.args.end(), extra.begin(), extra.end());
    r.timeout = 10s;
    return r;
}

} // namespace

TEST(Process, ReportsExitStatusAndDeathBySignal) {
    struct Case {
        const char* script;
        int status;
    };
    // $$ is the shell's own process id, so the last script dies by a signal instead of exiting.
    // That death is reported as 128 plus the signal number: SIGTERM is 15, which gives 143.
    const Case cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"exit 255", 255}, {"kill -TERM $$", 128 + SIGTERM}};
    for (const Case& c : cases) {
        ProcessResult r = runProcess(shell(c.script));
        EXPECT_TRUE(r.started) << c.script << ": " << r.error;
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitStatus, c.status) << c.script;
    }
}

TEST(Process, ArgumentsArriveVerbatimAndOutputGoesToTheFileInTheWorkingFolder) {
    TempDir dir;
    // Words a shell would split, expand or run stay as they are.
    const std::vector<std::string> words = {"a b", "$HOME", "x;rm -rf /", "'q'", "*", ""};
    // printf reuses its format for each argument, so every word is followed by a bar and the empty
    // last word still shows up: the list ends in "*||", right before the folder's path.
    ProcessRequest r = shell("printf '%s|' \"$@\"; pwd >&2", words);
    r.workingDir = dir.path().string();
    r.stdoutFile = "out.txt"; // relative: in the working folder
    ProcessResult res = runProcess(r);
    ASSERT_TRUE(res.started) << res.error;
    EXPECT_EQ(res.exitStatus, 0);
    std::string expected;
    for (const std::string& w : words)
        expected += w + "|";
    expected += fs::canonical(dir.path()).string() + "\n"; // standard error joins the output
    EXPECT_EQ(dir.read("out.txt"), expected);
}

TEST(Process, ProgramsThatCannotStartSaySo) {
    TempDir dir;
    dir.write("notexec", "#!/bin/sh\n");
    struct Case {
        std::string program;
        std::string workingDir;
    };
    const Case cases[] = {
        {"/nonexistent/kqsingle", ""},
        {"sh", ""}, // not a full path: never looked up in PATH
        {(dir / "notexec").string(), ""},
        {"/bin/sh", (dir / "nofolder").string()},
    };
    for (const Case& c : cases) {
        ProcessRequest r;
        r.program = c.program;
        r.args = {"-c", "exit 0"};
        r.workingDir = c.workingDir;
        ProcessResult res = runProcess(r);
        EXPECT_FALSE(res.started) << c.program;
        EXPECT_FALSE(res.timedOut);
        // -1 lies outside both 0 to 255 and 128 plus a signal number, so it cannot be mistaken for
        // the status of a program that ran.
        EXPECT_EQ(res.exitStatus, -1);
        EXPECT_NE(res.error.find("could not start"), std::string::npos) << res.error;
    }
}

TEST(Process, TimeLimitKillsTheProgramAndWhatItStarted) {
    TempDir dir;
    // wait keeps the shell alive behind its background sleep, so two processes are running when
    // the limit strikes. The sleep's id goes to a relative name, which lands in the working
    // folder.
    ProcessRequest r = shell("sleep 30 & echo $! > child.pid; wait");
    r.workingDir = dir.path().string();
    r.timeout = 300ms;
    int pumps = 0;
    MessagePump pump([&] { ++pumps; });
    auto t0 = std::chrono::steady_clock::now();
    ProcessResult res = runProcess(r, &pump);
    auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_TRUE(res.started);
    EXPECT_TRUE(res.timedOut);
    EXPECT_EQ(res.exitStatus, 128 + SIGKILL);
    EXPECT_GE(took, 290ms);
    EXPECT_LT(took, 5s);
    EXPECT_GT(pumps, 2); // the pump ran between slices of the wait

    // The background sleep went with it (gone, or a zombie waiting to be reaped).
    pid_t child = 0;
    std::ifstream(dir / "child.pid") >> child;
    ASSERT_GT(child, 0);
    std::string state = "gone";
    // Up to 100 looks, 10 ms apart, give the child about a second to go. The state is the third
    // field of the stat file; the name before it, "(sleep)", has no blank, so reading word by word
    // reaches it.
    for (int i = 0; i < 100; ++i) {
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string pid, comm;
        if (!(stat >> pid >> comm >> state)) {
            // If the file cannot be opened, the failed reads leave the previous round's letter in
            // state, so it has to be overwritten here.
            state = "gone";
            break;
        }
        if (state == "Z")
            break;
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(state == "gone" || state == "Z") << state;
}

TEST(Process, OurOpenDescriptorsStayWithUs) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0); // deliberately without close-on-exec
    TempDir dir;
    ProcessRequest r = shell("ls /proc/$$/fd");
    r.stdoutFile = (dir / "fds.txt").string();
    ProcessResult res = runProcess(r);
    // Both ends stay open until the program has finished, or there would be nothing to inherit.
    // They are closed before the assertion below, which can leave the test early.
    close(fds[0]);
    close(fds[1]);
    ASSERT_TRUE(res.started) << res.error;
    std::ifstream in(dir / "fds.txt");
    std::vector<int> seen;
    for (int fd; in >> fd;)
        seen.push_back(fd);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}
