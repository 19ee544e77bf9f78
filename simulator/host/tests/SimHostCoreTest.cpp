// The simulator host's options without windows: defaults, line settings, rates, port names, the
// start-up string, the version text, opening a link from the options, and the sample commands.
#include "simulator/host/SampleCommands.h"
#include "simulator/host/SimHostOptions.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <regex>

namespace kq {
namespace {

TEST(SimHostOptions, DefaultsAndTheirLineSettings) {
    testing::ScopedXdgHome home;
    CFxAssignGroup options;
    // A port set beforehand shows that the defaults replace existing values and do not merely fill
    // gaps.
    options.SetString(kOptPort, "COM7");
    SetHostOptionDefaults(options);
    EXPECT_EQ(options.GetString(kOptPort), "COM1");
    EXPECT_EQ(options.GetString(kOptBaud), "9600");
    EXPECT_EQ(options.GetString(kOptParity), "NoParity");
    EXPECT_EQ(options.GetString(kOptDataBits), "8");
    EXPECT_EQ(GetStorageFolderOption(options),
              (home.root() / "data/KeldarStudio/Lumiscreen Simulator/Storage Card").string());
    EXPECT_EQ(GetHostSettingsPath(),
              (home.root() / "data/KeldarStudio/Lumiscreen Simulator/settings.bin").string());
    EXPECT_EQ(LineSettingsText(options), "9600,N,8,1");
}

// Each value is trimmed and the parity shrinks to its first letter: " 19200 ", "Even" and "7" give
// "19200,E,7,1". If one value is empty or only white space, the whole text is empty, not a partial
// setting.
TEST(SimHostOptions, LineSettingsNeedAllThreeValues) {
    struct Case {
        const char* baud;
        const char* parity;
        const char* bits;
        const char* expected;
    } cases[] = {{" 19200 ", "Even", "7", "19200,E,7,1"},
                 {"9600", "Odd", " 8", "9600,O,8,1"},
                 {"  ", "NoParity", "8", ""},
                 {"9600", "", "8", ""},
                 {"9600", "NoParity", "\t", ""}};
    for (const Case& c : cases) {
        CFxAssignGroup options;
        options.SetString(kOptBaud, c.baud);
        options.SetString(kOptParity, c.parity);
        options.SetString(kOptDataBits, c.bits);
        EXPECT_EQ(LineSettingsText(options), c.expected) << c.baud << "/" << c.parity << "/" << c.bits;
    }
}

// The lookup takes exact texts only. Unlike the line settings it does not trim, so " 9600" gives
// 0, as does a number with a trailing letter.
TEST(SimHostOptions, RatesOfTheListThatTheLookupDoesNotKnowGiveZero) {
    EXPECT_EQ(BaudFromText("9600"), 9600);
    EXPECT_EQ(BaudFromText("115200"), 115200);
    EXPECT_EQ(BaudFromText("256000"), 256000);
    EXPECT_EQ(BaudFromText("110"), 110);
    for (const char* unknown : {"28800", "76800", "230400", "", " 9600", "9600x"})
        EXPECT_EQ(BaudFromText(unknown), 0) << unknown;
}

TEST(SimHostOptions, PortNamesAndTheirNumbers) {
    const StringArray names = HostPortNames();
    ASSERT_EQ(names.size(), 256u);
    EXPECT_EQ(names.front(), "COM1");
    EXPECT_EQ(names[11], "COM12");
    EXPECT_EQ(names.back(), "COM256");
    EXPECT_EQ(PortNumberFromName("COM12"), 12);
    // Reading stops at the first character after the digits that is no digit, so this gives 3 and
    // not 34. The prefix is not checked, as XYZ9 shows, and a name without digits gives 0.
    EXPECT_EQ(PortNumberFromName("COM3x4"), 3);
    EXPECT_EQ(PortNumberFromName("COM"), 0);
    EXPECT_EQ(PortNumberFromName("XYZ9"), 9);
    const StringArray lists = HostComboItemLists();
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[0].substr(0, 15), "COM1|COM2|COM3|");
    EXPECT_EQ(lists[3], "7|8");
}

TEST(SimHostOptions, StartupStringIsTrimmedLowerCasedAndSkipsBrokenItems) {
    // The entry already in the map must be gone after parsing: each call replaces the content, and
    // an empty string leaves the map empty.
    StringMap map{{"stale", "1"}};
    // Item by item: virtual=TRUE is stored as true; " Port = 3 " is trimmed to port and 3;
    // openport has no equals sign and baudrate has two, so both are dropped; PORT=4 is the same
    // key as port and overwrites the 3. The empty items at both ends are skipped.
    ParseSimulatorOptionString("&virtual=TRUE& Port = 3 &openport&baudrate=1200=5&PORT=4&", map);
    EXPECT_EQ(map, (StringMap{{"virtual", "true"}, {"port", "4"}}));
    ParseSimulatorOptionString("", map);
    EXPECT_TRUE(map.empty());
}

TEST(SimHostOptions, VersionText) {
    EXPECT_EQ(SimVersionText("2, 0, 0, 1"), "2.00");
    EXPECT_EQ(SimVersionText("1,2,3,4"), "1.23");
    // The first number keeps its last two digits and the second its last one: 112 becomes 12, 19
    // becomes 9, and the 5 follows, giving 12.95. The fourth number does not show, yet a text
    // without it gives 0.00.
    EXPECT_EQ(SimVersionText("112, 19, 5, 0"), "12.95");
    for (const char* bad : {"", "2, 0, 0", "2, x, 0, 1", "2,,0,1"})
        EXPECT_EQ(SimVersionText(bad), "0.00") << bad;
}

// Stands in for the serial link and records each open and close in order, so a test can check both
// the sequence and the arguments without a real port.
class FakeLink : public SimSerialLink {
public:
    bool OpenPort(int port, int baud) override {
        calls.push_back("open " + std::to_string(port) + " " + std::to_string(baud));
        if (port < 1)
            return false; // the control keeps its number
        // The number is stored before the outcome is known, so a failed open still changes what
        // GetPortNumber returns. Only a port below 1 leaves it as it was.
        number = port;
        open = succeed;
        return open;
    }
    void ClosePort() override {
        calls.push_back("close");
        open = false;
    }
    bool IsOpen() const override { return open; }
    int GetPortNumber() const override { return number; }

    bool succeed = true;
    bool open = false;
    int number = 1;
    std::vector<std::string> calls;
};

TEST(SimHostOptions, OpeningFromTheOptions) {
    CFxAssignGroup options;
    SetHostOptionDefaults(options);
    options.SetString(kOptPort, "COM12");
    options.SetString(kOptBaud, "19200");
    FakeLink link;
    EXPECT_EQ(OpenSerialFromOptions(options, link), "");
    EXPECT_EQ(link.calls, (std::vector<std::string>{"open 12 19200"}));

    // Open already: closed first, then opened again with the current options.
    options.SetString(kOptBaud, "28800");
    link.calls.clear();
    link.succeed = false;
    // The rate 28800 is unknown to the lookup, so the link is asked for rate 0; the open is
    // attempted all the same.
    EXPECT_EQ(OpenSerialFromOptions(options, link), "Cannot open COM12 port.");
    EXPECT_EQ(link.calls, (std::vector<std::string>{"close", "open 12 0"}));

    // The error names the number the control holds, not the one asked for.
    options.SetString(kOptPort, "COM");
    link.calls.clear();
    // The name "COM" gives port 0, which the fake refuses before storing it, so the number is
    // still 12. The open before this one failed, which is why no close is recorded this time.
    EXPECT_EQ(OpenSerialFromOptions(options, link), "Cannot open COM12 port.");
    EXPECT_EQ(link.calls, (std::vector<std::string>{"open 0 0"}));

    options.SetString(kOptDataBits, " ");
    link.calls.clear();
    // Blank data bits make the line settings empty, and that is reported before the link is called
    // at all.
    EXPECT_EQ(OpenSerialFromOptions(options, link), "Cannot modify settings");
    EXPECT_TRUE(link.calls.empty());
}

TEST(SimSampleCommands, FixedTexts) {
    EXPECT_EQ(ClearSample(), "Clear;");
    SampleRandom random(7);
    const std::string script = CreateCtrlsSample(random);
    // One script line: a word, a one-digit id, and the rest up to a semicolon with CR LF. A line
    // may hold further commands, as the XProgress line does with its SetCtrl.
    const std::regex line(R"(^(\w+) (\d),[^\r\n]*;\r\n)");
    std::string rest = script;
    std::vector<std::string> words;
    std::smatch m;
    int id = 1;
    while (std::regex_search(rest, m, line)) {
        words.push_back(m[1]);
        EXPECT_EQ(m[2], std::to_string(id++));
        // The match refers into rest, so its groups must be read before rest is replaced by what
        // follows the line.
        rest = m.suffix();
    }
    // Text that the pattern could not consume stays here and is printed on failure.
    EXPECT_TRUE(rest.empty()) << rest;
    EXPECT_EQ(words, (std::vector<std::string>{"Button", "Checkbox", "XSlider", "YSlider", "XProgress",
                                               "YProgress", "Toggle"}));
    EXPECT_NE(script.find("XProgress 5,400,40,500,65,1000;SetCtrl 5,$position,300;\r\n"), std::string::npos);
}

// Every number of a sample in its range, every colour of six upper-case digits, over many draws.
TEST(SimSampleCommands, RandomSamplesStayOnThePanel) {
    SampleRandom random(12345);
    // Finds a colour that is not exactly six upper-case hex digits: &H12AB3F passes, while
    // &H12ab3f, &H12AB3 and &H12AB3F0 are caught.
    const std::regex badColour("&H(?![0-9A-F]{6}(?![0-9A-Fa-f]))");
    // Group 1 is the command, groups 2 to 5 are the coordinates and group 6 is whatever follows
    // them. The coordinates match digits only, so a negative number fails here and the checks
    // below need only upper limits.
    const std::regex shape(
        R"(^Color &H[0-9A-F]{6};(Line|Box|BoxFill|Roundboxfill) (\d+),(\d+),(\d+),(\d+)(.*);$)");
    std::set<std::string> tails;
    // The set of tails is compared exactly at the end, so there must be enough draws for each of
    // the nine shapes to turn up at least once.
    for (int i = 0; i < 150; ++i) {
        for (const std::string& s :
             {LineSample(random), BoxSample(random), BoxFillSample(random), RoundBoxFillSample(random)}) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(s, m, shape)) << s;
            EXPECT_LT(std::stoi(m[2]), 800);
            EXPECT_LT(std::stoi(m[3]), 480);
            EXPECT_LT(std::stoi(m[4]), 800);
            EXPECT_LT(std::stoi(m[5]), 480);
            EXPECT_FALSE(std::regex_search(s, badColour)) << s;
            // Numbers and colours both become n, so that only the shape counts: ",&H12AB3F,5"
            // turns into ",n,n" and ",$pop,3,7" into ",$pop,n,n". A colour with two numbers would
            // show as ",n,n,n".
            if (m[1] == "BoxFill")
                tails.insert(std::regex_replace(std::string(m[6]), std::regex(R"(\d+|&H\w+)"), "n"));
        }
        const std::string print = PrintSample(random);
        std::smatch p;
        ASSERT_TRUE(std::regex_match(print, p,
                                     std::regex(R"(^Color &H[0-9A-F]{6};TextPos (\d+),(\d+)(,\d+,\d+)?;)"
                                                R"(TextColor &H[0-9A-F]{6},(&H[0-9A-F]{6}|\$transparent);)"
                                                R"(TextFont (\d+);Print 'BRANDEL';$)")))
            << print;
        // The text starts within the upper left quarter of the 800 x 480 panel. Group 5 is the
        // font number, since groups 3 and 4 are the optional second pair and the second colour.
        EXPECT_LT(std::stoi(p[1]), 400);
        EXPECT_LT(std::stoi(p[2]), 240);
        EXPECT_LT(std::stoi(p[5]), 160);
    }
    // The optional tail of a filled box in all its shapes: none, a fill, a fill and a number, and
    // a pushed or popped fill with two numbers; never a colour with two numbers.
    EXPECT_EQ(tails, (std::set<std::string>{"", ",$pop", ",$push", ",n", ",$pop,n", ",$push,n", ",n,n",
                                            ",$pop,n,n", ",$push,n,n"}));
}

} // namespace
} // namespace kq
