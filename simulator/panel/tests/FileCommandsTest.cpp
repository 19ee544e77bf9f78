// File commands on a temporary Storage Card, the refusals of paths that lead out of it, command
// files and file events with their conditions.
#include "simulator/panel/PanelConditions.h"
#include "simulator/panel/PanelEventPacket.h"
#include "simulator/panel/tests/PanelTestEngine.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kq {
namespace {

namespace fs = std::filesystem;

class FileCommandsTest : public ::testing::Test {
protected:
    // Spells a name as the panel does, with a backslash after the card's folder. engine.card()
    // gives the path the test itself opens.
    std::string cardName(const std::string& name) { return engine.files.storageFolder + "\\" + name; }
    testing::PanelTestEngine engine;
};

TEST_F(FileCommandsTest, WritingAppendingCopyingAndDeleting) {
    engine.feed("fcreate 'log.txt','first';");
    EXPECT_EQ(testing::readFile(engine.card("log.txt")), "first");
    // $newline writes CR and LF. fappend adds no line end of its own, so the break has to be
    // appended as a separate step.
    engine.feed("fappend 'log.txt',$newline;fappend 'log.txt','second';");
    EXPECT_EQ(testing::readFile(engine.card("log.txt")), "first\r\nsecond");
    engine.feed("fcreate 'log.txt';"); // empties it
    EXPECT_EQ(testing::readFile(engine.card("log.txt")), "");

    engine.feed("fappend 'new\\deep\\n.txt',$newline;"); // missing folders are made
    EXPECT_EQ(testing::readFile(engine.card("new/deep/n.txt")), "\r\n");

    testing::writeFile(engine.card("a.txt"), "AAA");
    testing::writeFile(engine.card("b.txt"), "old");
    // The target exists and is replaced without a notice.
    engine.feed("fcopy 'a.txt','b.txt';");
    EXPECT_EQ(testing::readFile(engine.card("b.txt")), "AAA");
    // Deleting a file that does not exist is silent, which the empty notice at the end of the test
    // confirms.
    engine.feed("fdelete 'a.txt';fdelete 'never.txt';");
    EXPECT_FALSE(fs::exists(engine.card("a.txt")));

    // Unlike fappend, makedir creates one level only. With "no" missing, nothing is made, not even
    // the parent, and no notice is given.
    engine.feed("makedir 'folder';makedir 'no\\parent';");
    EXPECT_TRUE(fs::is_directory(engine.card("folder")));
    EXPECT_FALSE(fs::exists(engine.card("no")));
    EXPECT_TRUE(engine.takeNotice().text.empty());
}

TEST_F(FileCommandsTest, PathsLeadingOutOfTheCardAreRefusedWithANotice) {
    fs::create_directories(engine.root() / "outside");
    testing::writeFile(engine.root() / "outside" / "secret.txt", "secret");
    // The name of the link lies in the card but its target does not. Comparing path texts would
    // let it pass, so the check has to follow links.
    fs::create_symlink(engine.root() / "outside", engine.card("link"));
    const std::string outside = (engine.root() / "outside" / "x.txt").string();
    // The ways out tried here are an absolute path, "..", and a link as target of a write, as
    // source of a copy and as file to read.
    for (const std::string& command :
         {"fcreate '" + outside + "','x';", std::string("fcreate '.\\..\\escape.txt','x';"),
          std::string("fappend 'link\\x.txt','x';"), std::string("fcopy 'link\\secret.txt','copy.txt';"),
          std::string("fread 'link\\secret.txt';")}) {
        // Drops what earlier commands sent, so that after the loop only the answer to the last
        // command, the fread, is left.
        engine.takeSent();
        engine.feed(command);
        // rfind with position 0 tests for a prefix. The rest of the notice, the path, differs from
        // case to case.
        EXPECT_EQ(engine.takeNotice().text.rfind("Path outside the Storage Card refused : ", 0), 0u)
            << command;
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(engine.root() / "escape.txt"));
    EXPECT_FALSE(fs::exists(engine.root() / "outside" / "x.txt"));
    EXPECT_FALSE(fs::exists(engine.card("copy.txt")));
    // The refused read still answers, with no data.
    EXPECT_EQ(engine.takeSent(), BuildEventPacket(kEventFileRead, "000", 13, false));
}

TEST_F(FileCommandsTest, ADanglingLinkOutOfTheCardCreatesNothingOutside) {
    fs::create_directories(engine.root() / "outside");
    const fs::path target = engine.root() / "outside" / "made.txt";
    // The target does not exist yet, so an existence test that follows the link says no, as for a
    // plain new file. Opening the link for writing would then create the file outside the card.
    fs::create_symlink(target, engine.card("dangling"));
    testing::writeFile(engine.card("a.txt"), "AAA");
    for (const char* command :
         {"fcreate 'dangling','x';", "fappend 'dangling','x';", "fcopy 'a.txt','dangling';"}) {
        engine.feed(command);
        // The notice names the path in the card as the command gave it, not where the link leads.
        EXPECT_EQ(engine.takeNotice().text, "Path outside the Storage Card refused : " + cardName("dangling"))
            << command;
        EXPECT_FALSE(fs::exists(target)) << command;
    }
}

TEST_F(FileCommandsTest, FreadAnswersWithItsDataInBothModes) {
    testing::writeFile(engine.card("ten.bin"), std::string("0123456789"));
    // Offset 4, length 100 and id 7. Only "456789" is left, and a short read at the end of the
    // file is still a success: "07", then "1", then the six bytes in hex. The packet is 25 long,
    // 10 for the frame and 15 for this payload.
    engine.feed("fread 'ten.bin',4,100,7;");
    EXPECT_EQ(engine.takeSent(), BuildEventPacket(kEventFileRead, "071343536373839", 25, false));
    // Starting exactly at the end gives no data and the flag 0, the same answer as for a missing
    // file. The 13 is the frame of 10 plus "000".
    engine.feed("fread 'ten.bin',10;");
    EXPECT_EQ(engine.takeSent(), BuildEventPacket(kEventFileRead, "000", 13, false));
    engine.feed("fread 'missing.bin';");
    EXPECT_EQ(engine.takeSent(), BuildEventPacket(kEventFileRead, "000", 13, false));

    engine.settings.recvmode = 2;
    engine.feed("fread 'ten.bin',0,2,1;");
    const std::string packet = engine.takeSent();
    // In binary the id, the flag and the data are raw bytes. The length of 10 is passed to the
    // string because the packet holds a zero byte, at which a plain literal would end.
    EXPECT_EQ(packet, std::string("\x02\xFF\x00\x0A\x41\x01\x01"
                                  "01\x03",
                                  10));
}

TEST_F(FileCommandsTest, ALargeReadNeverOverflowsTheLengthField) {
    // In text mode each byte takes two hex digits, so this file would need 200000 characters,
    // while the four-digit length field ends at 65535.
    testing::writeFile(engine.card("big.bin"), std::string(100000, 'z'));
    engine.feed("fread 'big.bin';");
    const std::string text = engine.takeSent();
    ASSERT_GT(text.size(), 10u);
    // Skips the 02 and the "FF" to reach the four digits of the length.
    const unsigned declared = static_cast<unsigned>(std::stoul(text.substr(3, 4), nullptr, 16));
    EXPECT_EQ(declared, text.size());
    EXPECT_LE(text.size(), 0xFFFFu);
    EXPECT_EQ(text.substr(7, 5), "41000") << "data cut short is no success";
    EXPECT_EQ(text.substr(12, 4), "7A7A"); // what fits is still there

    engine.settings.recvmode = 2;
    engine.feed("fread 'big.bin';");
    const std::string binary = engine.takeSent();
    // The length is two bytes, the high one first. Without the casts a char of 0x80 or more could
    // turn negative and spoil the sum.
    EXPECT_EQ((static_cast<unsigned char>(binary[2]) << 8 | static_cast<unsigned char>(binary[3])),
              binary.size());
    EXPECT_EQ(binary.substr(4, 3), std::string("\x41\x00\x00", 3));
    // The largest packet is 65535 bytes. The start byte, FF, two length bytes, the code, the id,
    // the flag and the end byte take 8, which leaves 65527 for data.
    EXPECT_EQ(binary.size() - 8, 65527u); // the data after the frame and the two leading bytes

    // A read that fits whole is a success.
    engine.feed("fread 'big.bin',0,65527;");
    EXPECT_EQ(engine.takeSent().substr(4, 3), std::string("\x41\x00\x01", 3));
}

TEST_F(FileCommandsTest, FreadtovarKeepsTheTextUpToItsFirstZero) {
    // The length is given so that the zero and "def" really get into the file.
    testing::writeFile(engine.card("v.txt"), std::string("abc\0def", 7));
    // The variable is written as #Text and read back below as #text, so names are kept in lower
    // case. The second read starts at offset 4, behind the zero, and so gets "de".
    engine.feed("freadtovar 'v.txt',#Text;freadtovar 'v.txt',#tail,4,2;freadtovar 'none.txt',#none;");
    EXPECT_EQ(engine.variables["#text"], "abc");
    EXPECT_EQ(engine.variables["#tail"], "de");
    EXPECT_EQ(engine.variables["#none"], "");
}

TEST_F(FileCommandsTest, FilecmdRunsTheFileAheadOfWhatWaits) {
    std::vector<std::string> order;
    engine.SetExecutor(kCmdBox, [&](CQlwHCCommand&) {
        order.push_back("box");
        return true;
    });
    engine.SetExecutor(kCmdLine, [&](CQlwHCCommand&) {
        order.push_back("line");
        return true;
    });
    testing::writeFile(engine.card("cmds.txt"), "line 0,0,1,1;");
    // The file's text must be put in front of the waiting box command. Added at the end of the
    // ring, it would run after it.
    engine.stream.receiveRing.AppendText("filecmd 'cmds.txt';box 0,0,1,1;");
    engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"line", "box"}));

    // Larger than the receive buffer may hold: ignored.
    engine.stream.overflowBytes = 10;
    engine.feed("filecmd 'cmds.txt';");
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 0);
}

// Mounted text that mounts itself again, directly, through another file, through a file event or
// through a variable, ends at the depth limit with a notice, and what was received after it runs.
TEST_F(FileCommandsTest, MountingThatNeverEndsStopsAtTheDepthLimit) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        const char* start;
        const char* named; // the text the notice names
    } cases[] = {
        {"a file that mounts itself",
         {{"self.txt", "filecmd 'self.txt';"}},
         "filecmd 'self.txt';",
         "self.txt"},
        {"two files in a folder that mount each other",
         {{"sub/a.txt", "filecmd 'sub\\b.txt';\r\n"}, {"sub/b.txt", "filecmd 'sub\\a.txt';"}},
         "filecmd 'sub\\a.txt';",
         "sub/"},
        {"a file that mounts itself twice",
         {{"twice.txt", "filecmd 'twice.txt';filecmd 'twice.txt';"}},
         "filecmd 'twice.txt';",
         "twice.txt"},
        {"a file event whose file raises the event again",
         {{"date.txt", "getdate;"}},
         "fileeventon $on_date,'date.txt';getdate;",
         "date.txt"},
        {"a variable that runs itself", {}, "varcmd #loop;", "#loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new engine, so no depth, file event or notice is carried over from the
        // one before.
        testing::PanelTestEngine e;
        fs::create_directories(e.card("sub"));
        for (const auto& [name, text] : c.files)
            testing::writeFile(e.card(name), text);
        e.SetVariable("#loop", "varcmd #loop;");
        // Each command that mounts takes a little of the drain's time, so that an endless mounting
        // shows as a ring that never empties rather than as a drain that never returns.
        int runs = 0;
        for (int id : {kCmdFileCmd, kCmdVarCmd, kCmdGetDate}) {
            // The executor is copied, not referenced, because the next line replaces the one it
            // points to. The wrapper then calls the copy, so the command still does its real work.
            const CQlwPanelEngine::Executor original = *e.FindExecutor(id);
            e.SetExecutor(id, [&e, &runs, original](CQlwHCCommand& command) {
                ++runs;
                e.testClock().advance(1);
                return original(command);
            });
        }
        // The closing getlcdstate shows that the text received after the mounting still runs once
        // the limit has stopped it.
        e.stream.receiveRing.AppendText(std::string(c.start) + "getlcdstate;");
        // The bound on the ticks turns an endless mounting into a failed check on the ring's count
        // instead of a test that never ends.
        for (int tick = 0; tick < 5000 && e.stream.receiveRing.GetCount() > 0; ++tick)
            e.SHCMParseMBCSTimeOut(e.stream.receiveRing, 1);
        EXPECT_EQ(e.stream.receiveRing.GetCount(), 0);
        // The limit may only act once that many levels have really run. A refusal at the first
        // repetition would fail here.
        EXPECT_GT(runs, MountedText::kMaxDepth);
        const std::string notice = e.takeNotice().text;
        // Only the start of the name is compared. For the two files in a folder that is "sub/", so
        // it does not matter which of them reaches the limit.
        EXPECT_EQ(notice.rfind(std::string("Commands Nested Too Deep : ") + c.named, 0), 0u) << notice;
        EXPECT_NE(notice.find(" (more than 8 levels)"), std::string::npos) << notice;
        const std::string lcd = BuildEventPacket(kEventLcdState, LcdStatePayload(false), 0, false);
        const std::string sent = e.takeSent();
        ASSERT_GE(sent.size(), lcd.size());
        // Only the end is compared, since the commands before it may have sent packets of their
        // own.
        EXPECT_EQ(sent.substr(sent.size() - lcd.size()), lcd);
    }
}

TEST_F(FileCommandsTest, FilesNestedAFewLevelsDeepAllRun) {
    std::vector<std::string> order;
    // One lambda serves the three commands. It captures the id by value because the loop variable
    // is gone when the commands run.
    for (int id : {kCmdLine, kCmdBox, kCmdPset})
        engine.SetExecutor(id, [&order, id](CQlwHCCommand&) {
            order.push_back(id == kCmdLine ? "line" : id == kCmdBox ? "box" : "pset");
            return true;
        });
    // Four levels: l1 mounts l2, l2 mounts l3 and l3 runs #v. Each mounts before its own drawing
    // command, so the innermost text runs first.
    testing::writeFile(engine.card("l1.txt"), "filecmd 'l2.txt';line 0,0,1,1;");
    testing::writeFile(engine.card("l2.txt"), "filecmd 'l3.txt';box 0,0,1,1;");
    testing::writeFile(engine.card("l3.txt"), "varcmd #v;pset 1,1;");
    engine.SetVariable("#v", "pset 0,0;");
    // Nesting counts levels inside one another, not files run one after the other.
    std::string received;
    // Twice the limit in files one after another. If a level were not given back when its text
    // ends, the later ones would be refused.
    for (int i = 0; i < 2 * MountedText::kMaxDepth; ++i)
        received += "filecmd 'l1.txt';";
    engine.stream.receiveRing.AppendText(received);
    engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, 1);
    EXPECT_EQ(engine.takeNotice().text, "");
    // Each pass through l1 runs four commands: the pset of #v, the pset of l3, the box of l2 and
    // the line of l1.
    ASSERT_EQ(order.size(), 4u * 2 * MountedText::kMaxDepth);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"pset", "pset", "box", "line"}));
}

TEST_F(FileCommandsTest, ACommandThatThrowsDeepInsideMountedTextLeavesNoDepthBehind) {
    testing::writeFile(engine.card("s.txt"), "line 0,0,1,1;filecmd 's.txt';");
    testing::writeFile(engine.card("key.txt"), "box 0,0,1,1;");
    engine.feed("fileeventon $on_key_press,'key.txt';");
    int lines = 0;
    engine.SetExecutor(kCmdLine, [&lines](CQlwHCCommand&) -> bool {
        // Each level of s.txt runs its line before mounting the next, so the throw comes when the
        // nesting has reached the limit, the worst moment for a depth that is not restored.
        if (++lines == MountedText::kMaxDepth)
            throw std::runtime_error("out of memory");
        return true;
    });
    engine.stream.receiveRing.AppendText("filecmd 's.txt';");
    EXPECT_THROW(engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, 1), std::runtime_error);
    // Removes what the broken parse left waiting, so that the last check sees nothing but the text
    // of key.txt.
    engine.stream.receiveRing.Clear();
    engine.OnKeyChar('A'); // outside any parsing: mounted at the first level
    EXPECT_EQ(engine.takeNotice().text, "");
    // The key event only puts the text in the ring, where it waits for the next drain. With a
    // depth left over from the throw it would have been refused with a notice.
    EXPECT_EQ(engine.stream.receiveRing.ToBytes(), "box 0,0,1,1;");
}

TEST(PanelConditions, ComparisonsAndTheirJoins) {
    const EngineVariableMap vars{{"#count", "5"}, {"#a", "1"}, {"#b", "2"}};
    // Blanks and upper or lower case do not matter, neither in names nor in the joining words. An
    // unknown variable makes its comparison false, even against 0. Text without a comparison and a
    // mix of "and" with "or" are false with an error, since no precedence is defined between the
    // two words.
    struct Case {
        const char* condition;
        bool result;
        const char* error;
    } cases[] = {
        {"#count>=5", true, ""},
        {"#count<>5", false, ""},
        {"#count<=4", false, ""},
        {" #COUNT = 5 ", true, ""},
        {"#a=1 OR #b=3", true, ""},
        {"#a=2 or #b=2", true, ""},
        {"#a=1 and #b=2", true, ""},
        {"#a=1 and #b=3", false, ""},
        {"#nosuchvar=0", false, ""},
        {"-1<0", false, ""},
        {"5", false, "No symbol found : 5"},
        {"#a=1 and #b=2 or #c=3", false, "'and' and 'or' cannot be mixed together : #a=1 and #b=2 or #c=3"},
    };
    for (const Case& c : cases) {
        // Starting from "stale" shows that a condition without a fault clears the error text
        // instead of leaving it as it was.
        std::string error = "stale";
        EXPECT_EQ(IsConditionFulfillMulti(c.condition, vars, &error), c.result) << c.condition;
        EXPECT_EQ(error, c.error) << c.condition;
    }
    int index = 0;
    int length = 0;
    std::string matched;
    // The order of the list decides, not the place in the text: ">" stands at index 1, but "=" is
    // listed first and is found at index 2.
    EXPECT_EQ(FxFindAnyOf("x>=y", "=|>|<", &matched, &index, &length), 2);
    EXPECT_EQ(matched, "=");
}

TEST_F(FileCommandsTest, FileEventsRunTheirFileWhenTheConditionHolds) {
    testing::writeFile(engine.card("touch.txt"), "set #ran,1;");
    // The third argument is the condition. It decides about the packet as well as the file: while
    // it is false, neither the event nor the text goes anywhere.
    engine.feed("fileeventon $on_touch,'touch.txt','#armed=1';");
    engine.OnTouch(1, 10, 10);
    EXPECT_TRUE(engine.takeSent().empty()); // #armed missing: swallowed, no file
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 0);

    engine.SetVariable("#armed", "1");
    // The press that was swallowed leaves nothing behind, so the same press now goes out and its
    // file is mounted.
    engine.OnTouch(1, 10, 10);
    EXPECT_FALSE(engine.takeSent().empty());
    // Mounting alone runs nothing. The set command takes effect when the ring is drained.
    engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, 1);
    EXPECT_EQ(engine.variables["#ran"], "1");

    // 132 is 0x84, the code behind $on_touch, so this replaces the condition set before. Its mix
    // of "and" and "or" is faulty and counts as false.
    engine.feed("fileeventon 132,'touch.txt','#armed=1 and #x=1 or #y=2';");
    engine.OnTouch(0, 10, 10);
    EXPECT_TRUE(engine.takeSent().empty());
    EXPECT_EQ(engine.takeNotice().text.rfind("'and' and 'or' cannot be mixed together : ", 0), 0u);

    engine.feed("fileeventoff $on_touch;");
    // The release swallowed above did not close the pair, so a release is still due and goes out
    // now that the file event is gone.
    engine.OnTouch(0, 10, 10);
    EXPECT_FALSE(engine.takeSent().empty());
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 0);
}

TEST_F(FileCommandsTest, AMountedFileContinuesAHalfReceivedCommand) {
    testing::writeFile(engine.card("part.txt"), ",90");
    engine.feed("fileeventon $on_key_press,'part.txt';");
    std::vector<int> seen;
    engine.SetExecutor(kCmdLine, [&](CQlwHCCommand& c) {
        // Records the numbers as the parser assigned them, which shows where the mounted text was
        // inserted.
        seen = {c.x1, c.y1, c.x2, c.y2};
        return true;
    });
    engine.feed("line 1");                           // parsed so far
    engine.stream.receiveRing.AppendText(",2,3,4;"); // the rest, still waiting
    engine.OnKeyChar('A');
    engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, 1);
    EXPECT_EQ(seen, (std::vector<int>{1, 90, 2, 3}));
}

} // namespace
} // namespace kq
