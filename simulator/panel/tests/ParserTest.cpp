// The command stream parser: names, parameters, raw bytes, checksum, resets and their limits.
#include "simulator/panel/CQlwHCParser.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kq {
namespace {

// One finished command as the parser handed it over: name, then each parameter as kind:text.
struct Finished {
    std::string name;
    std::vector<std::string> params;
    // Byte sum of the command modulo 256, with its terminator but without the blanks before it.
    int checksum;
    std::string raw;
};

// Copies a command out while the finish callback still runs, because the HCPInitialize at its end
// empties the name, the parameters and the running checksum.
class RecordingParser : public CQlwHCParser {
public:
    explicit RecordingParser(platform::Clock& clock) : CQlwHCParser(clock) {}
    // Feeds one byte at a time through unsigned char, so that bytes above 0x7F don't turn
    // negative. The parser has to return true even for a byte that makes it drop a half command.
    void feed(const std::string& text) {
        for (char c : text)
            EXPECT_TRUE(THCParseMBCS(static_cast<unsigned char>(c), 1));
    }
    std::vector<Finished> finished;

protected:
    void AsHCPFinish(int reset, int) override {
        Finished f{GetName(), {}, GetRunningChecksum(), GetRawBytes()};
        // In the cases below, kind 100 is a quoted string, 101 a bare token and 102 a parameter
        // left empty.
        for (int i = 0; i < GetParamCount(); ++i)
            f.params.push_back(std::to_string(GetParam(i).GetKind()) + ":" + GetParam(i).GetText());
        finished.push_back(f);
        // Has to come after the copy above; done first, it would leave nothing to record.
        if (reset)
            HCPInitialize();
    }
    // No name resolves to a variable here, and the table expects $a and #v to arrive as they were
    // written.
    const std::string* FindVariable(const std::string&) const override { return nullptr; }
};

struct ParseCase {
    std::string input;
    std::vector<std::string> expected; // "name|kind:text|kind:text" per finished command
};

std::string render(const Finished& f) {
    std::string out = f.name;
    for (const std::string& p : f.params)
        out += "|" + p;
    return out;
}

TEST(ParserTest, StreamsBecomeCommandsAndParameters) {
    const std::string longName(40, 'a');
    // A byte that can't continue a command drops what was read and is itself lost: in "cmd abc;"
    // the a resets the parser and "bc" becomes the next name. A name holds 32 bytes, so of 40
    // letters the 33rd resets and 7 remain. An empty parameter counts between commas or before the
    // first one, but not after the last.
    const std::vector<ParseCase> cases = {
        {"clear;", {"clear"}},
        {"Clear/", {"Clear"}},
        {"line 10,20,30,40;", {"line|101:10|101:20|101:30|101:40"}},
        {"line 10 ,20;", {"line|101:10 |101:20"}},
        {"print 'a;b/c,d';", {"print|100:a;b/c,d"}},
        {"cmd 1,,3;", {"cmd|101:1|102:|101:3"}},
        {"cmd ,5;", {"cmd|102:|101:5"}},
        {"cmd 1,;", {"cmd|101:1"}},
        {"cmd abc;", {"bc"}},
        {longName + ";", {std::string(7, 'a')}},
        {"cle\r\nar;", {"clear"}},
        {"print 'U::4100420043';", {"print|100:ABC"}},
        {"print 'U::41 00, 42 00';", {"print|100:AB"}},
        {"print 'U::4 100';", {"print|100:"}},
        {"print U::41;", {}},
        {"  ;;x_1 $a, 'q'  ,#v;", {"x_1|101:$a|100:q|101:#v"}},
        {"print 'a' b;clear;", {"clear"}},
        {"print 'x'  ;", {"print|100:x"}},
        {"a;b;c/", {"a", "b", "c"}},
        {"line 1,2;!box", {"line|101:1|101:2"}},
    };
    for (const ParseCase& c : cases) {
        // A new parser for each case, as some inputs end in the middle of a command that would run
        // into the next one.
        platform::FakeClock clock;
        RecordingParser parser(clock);
        parser.feed(c.input);
        std::vector<std::string> got;
        for (const Finished& f : parser.finished)
            got.push_back(render(f));
        EXPECT_EQ(got, c.expected) << c.input;
    }
}

TEST(ParserTest, TokensAndStringsStopAt1024Bytes) {
    platform::FakeClock clock;
    RecordingParser parser(clock);
    const std::string full(1024, 'x');
    parser.feed("print '" + full + "';");
    ASSERT_EQ(parser.finished.size(), 1u);
    EXPECT_EQ(parser.finished[0].params[0], "100:" + full);

    parser.feed("print '" + full + "y';");
    EXPECT_EQ(parser.finished.size(), 1u); // the 1025th byte reset the parser; "';" is not a command

    // Bare tokens have the same limit as strings: 1024 digits still finish a command, while one
    // more resets the parser and the ";" left over finishes nothing.
    parser.feed("line " + std::string(1024, '1') + ";");
    EXPECT_EQ(parser.finished.size(), 2u);
    parser.feed("line " + std::string(1025, '1') + ";");
    EXPECT_EQ(parser.finished.size(), 2u);
}

TEST(ParserTest, ChecksumSkipsLeadingBlanksAndCountsTheTerminator) {
    platform::FakeClock clock;
    RecordingParser parser(clock);
    parser.feed("clear;  clear;\r\n\tclear/");
    ASSERT_EQ(parser.finished.size(), 3u);
    // The letters of "clear" add up to 519 and ";" is 59, which makes 578, and 578 - 512 = 66.
    EXPECT_EQ(parser.finished[0].checksum, 66); // 578 modulo 256
    EXPECT_EQ(parser.finished[1].checksum, 66);
    // Ending in "/" (47) instead of ";" (59) gives 566, so 54; the line break and the tab before
    // the name add nothing.
    EXPECT_EQ(parser.finished[2].checksum, (578 - ';' + '/') % 256);
    EXPECT_EQ(parser.finished[1].raw, "clear;");
}

TEST(ParserTest, AQuietGapOf3500MsAbandonsAHalfCommand) {
    platform::FakeClock clock;
    RecordingParser parser(clock);
    parser.feed("clear");
    // The limit is inclusive: after exactly 3500 ms the ";" meets an idle parser and finishes
    // nothing, while after 3499 ms it still completes "clear".
    clock.advance(3500);
    parser.feed(";");
    EXPECT_TRUE(parser.finished.empty());
    EXPECT_EQ(parser.GetState(), CQlwHCParser::kIdle);

    parser.feed("clear");
    clock.advance(3499);
    parser.feed(";");
    ASSERT_EQ(parser.finished.size(), 1u);
    EXPECT_EQ(parser.finished[0].name, "clear");
}

TEST(ParserTest, RawCopyKeepsTheLast1000Bytes) {
    platform::FakeClock clock;
    RecordingParser parser(clock);
    // The command has 7 + 995 + 9 = 1011 bytes, so its first 11 fall out of the raw copy. The
    // string stays below 1024 bytes, or the parser would reset before the end.
    parser.feed("print '" + std::string(995, 'z') + "','abcd';");
    ASSERT_EQ(parser.finished.size(), 1u);
    const std::string& raw = parser.finished[0].raw;
    EXPECT_EQ(raw.size(), 1000u);
    EXPECT_EQ(raw.substr(raw.size() - 9), "','abcd';");
}

TEST(ParserTest, ResetKeepsRawBytesAndTheChecksumFlag) {
    platform::FakeClock clock;
    RecordingParser parser(clock);
    // The flag is set by one command and used by the next, so the reset between the two must leave
    // it alone.
    parser.checksumPending = 1;
    parser.feed("box 1,2");
    parser.HCPInitialize();
    EXPECT_EQ(parser.GetState(), CQlwHCParser::kIdle);
    EXPECT_EQ(parser.GetParamCount(), 0);
    EXPECT_EQ(parser.GetName(), "");
    EXPECT_EQ(parser.GetRunningChecksum(), 0);
    EXPECT_EQ(parser.GetRawBytes(), "box 1,2");
    EXPECT_EQ(parser.checksumPending, 1);
}

TEST(ParserTest, ParameterDescriptionsJoinWithSlash) {
    platform::FakeClock clock;
    class Keeper : public RecordingParser {
    public:
        using RecordingParser::RecordingParser;
        std::string text;

    protected:
        // Replaces the recording, so finished stays empty; the text is taken here while the
        // parameters are still held.
        void AsHCPFinish(int, int) override { text = GetRawCommandText(); }
    } parser(clock);
    parser.feed("line 100,,'a';");
    EXPECT_EQ(parser.text, "Naked[100]/Feeble[]/Braced[a]");
}

} // namespace
} // namespace kq
