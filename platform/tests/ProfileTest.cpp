// INI private-profile reads and writes: defaults, trimming, quotes, buffer cuts, case, atomic rewrites.
#include "platform/Profile.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

using namespace kq::platform;
using kq::testing::ScopedXdgHome;
using kq::testing::TempDir;

namespace {

// The code page is shared by the whole process, so each test sets 949 for its Korean bytes and
// hands the choice back to the environment afterwards. file() gives a full path inside the test's
// own folder; a bare name would go to the settings folder instead.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { setAnsiCodePage(949); }
    void TearDown() override { setAnsiCodePage(0); }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    ScopedXdgHome xdg;
    TempDir dir;
};

const std::string kGulim = "\xB1\xBC\xB8\xB2"; // 굴림 in CP949

} // namespace

TEST_F(ProfileTest, MissingFileGivesDefaultsAndFirstWriteCreatesFileAndSection) {
    const std::string ini = "qmstudio.ini"; // a bare name lives in the settings folder
    EXPECT_EQ(getPrivateProfileString("LastOpen", "File1", "none", 150, ini), "none");
    EXPECT_EQ(getPrivateProfileInt("Setup", "Csai", 400, ini), 400);
    EXPECT_TRUE(getPrivateProfileSection("Setup", ini).empty());

    ASSERT_TRUE(writePrivateProfileString("Setup", "PortNum", "2", ini));
    EXPECT_EQ(kq::testing::readFile(settingsDir() / ini), "[Setup]\r\nPortNum=2\r\n");
    ASSERT_TRUE(writePrivateProfileString("Screen", "Top", "105", ini));
    // Setup is no longer the last section here, so the new key has to be inserted at the end of
    // its section, ahead of the blank line that parts it from [Screen]. Appending to the file
    // would put Csai under Screen.
    ASSERT_TRUE(writePrivateProfileString("Setup", "Csai", "400", ini));
    EXPECT_EQ(kq::testing::readFile(settingsDir() / ini),
              "[Setup]\r\nPortNum=2\r\nCsai=400\r\n\r\n[Screen]\r\nTop=105\r\n");
    EXPECT_EQ(getPrivateProfileInt("Setup", "PortNum", 0, ini), 2);
    EXPECT_EQ(profilePath(ini), settingsDir() / ini);
    // A name with a folder part is not joined to the settings folder; only its backslash is turned
    // round.
    EXPECT_EQ(profilePath("sub\\a.ini"), std::filesystem::path("sub/a.ini"));
}

TEST_F(ProfileTest, NamesAreCaseInsensitiveAndKeepTheirFirstSpelling) {
    const std::string ini = file("a.ini");
    ASSERT_TRUE(writePrivateProfileString("Setup", "Autosave", "1", ini));
    ASSERT_TRUE(writePrivateProfileString("SETUP", "AutoSave", "0", ini));
    EXPECT_EQ(kq::testing::readFile(ini), "[Setup]\r\nAutosave=0\r\n");
    EXPECT_EQ(getPrivateProfileInt("setup", "AUTOSAVE", 7, ini), 0);
    // Korean names: a lower-case fold never merges two different double-byte characters.
    const std::string a = "\x81\x41", b = "\x81\x61"; // two CP949 characters differing in a trail byte
    // The trail bytes are 'A' and 'a'. A fold that went byte by byte would turn 81 41 into 81 61,
    // the second write would then replace the first, and reading the first name would give
    // "second".
    ASSERT_TRUE(writePrivateProfileString("K", a, "first", ini));
    ASSERT_TRUE(writePrivateProfileString("K", b, "second", ini));
    EXPECT_EQ(getPrivateProfileString("K", a, "", 100, ini), "first");
    EXPECT_EQ(getPrivateProfileString("K", b, "", 100, ini), "second");
}

TEST_F(ProfileTest, ReadsTrimBlanksStripQuotesAndCutToTheBuffer) {
    const std::string ini = file("b.ini");
    kq::testing::writeFile(ini, "[Font]\r\n"
                                "  FontName =   " +
                                    kGulim +
                                    "  \t\r\n"
                                    "Quoted=\"  spaced  \"\r\n"
                                    "Single='x'\r\n"
                                    "Half=\"abc\r\n"
                                    "Lone=\"\r\n"
                                    "Empty=\r\n"
                                    "NoEquals\r\n"
                                    "Long=abcdef\r\n"
                                    "Mixed=A"
                                    "\xC7\xD1\xB1\xDB"
                                    "\r\n");
    struct Case {
        const char* key;
        const char* def;
        std::size_t size;
        std::string expected;
    };
    // The size counts a terminating NUL, as in the Windows call, so 4 leaves room for three bytes
    // and both 1 and 0 give nothing. "Mixed" at size 3 has room for two bytes, but the second
    // would be the lead byte of a pair, so only "A" is returned; at 4 the pair fits. Blanks are
    // trimmed before quotes are stripped, which keeps those inside the quotes, and a quote without
    // a partner stays. Defaults lose their trailing blanks and are cut in the same way.
    const Case cases[] = {
        {"FontName", "", 100, kGulim},
        {"fontname", "", 3, "\xB1\xBC"}, // two bytes fit in a buffer of 3
        {"Quoted", "", 100, "  spaced  "},
        {"Single", "", 100, "x"},
        {"Half", "", 100, "\"abc"},
        {"Lone", "", 100, "\""},
        {"Empty", "dflt", 100, ""},        // present but empty is not missing
        {"NoEquals", "dflt", 100, "dflt"}, // a line without "=" holds no value
        {"Missing", "none   ", 100, "none"},
        {"Missing", "abcdef", 4, "abc"},
        {"Long", "", 4, "abc"},
        {"Long", "", 7, "abcdef"},
        {"Long", "", 1, ""},
        {"Long", "", 0, ""},
        {"Mixed", "", 3, "A"}, // never half of 한
        {"Mixed", "", 4, "A\xC7\xD1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getPrivateProfileString("font", c.key, c.def, c.size, ini), c.expected)
            << c.key << " " << c.size;
}

TEST_F(ProfileTest, IntegersReadTheLeadingNumberOrTheDefault) {
    const std::string ini = file("c.ini");
    kq::testing::writeFile(ini, "[S]\nA=12\nB= -60 \nC=+7\nD=12abc\nE=abc\nF=\nG=\"5\"\nH=4294967306\nI=-\n");
    struct Case {
        const char* key;
        int expected;
    };
    // A number ends at the first character that is not a digit, so D gives 12, and quotes are
    // stripped first, so G gives 5. H is 4294967306, which is 2^32 + 10 and wraps to 10. An empty
    // value or a lone sign has no digits and yields the default, whereas the string call returns a
    // present but empty value as it is.
    const Case cases[] = {{"A", 12}, {"B", -60}, {"C", 7},  {"D", 12},    {"E", 99},
                          {"F", 99}, {"G", 5},   {"H", 10}, {"Nope", 99}, {"I", 99}};
    for (const Case& c : cases)
        EXPECT_EQ(getPrivateProfileInt("S", c.key, 99, ini), c.expected) << c.key;
}

TEST_F(ProfileTest, WritesKeepEveryOtherByteOfTheFile) {
    const std::string ini = file("d.ini");
    // LF line ends, a comment, a key before any section, Korean bytes and no end on the last line.
    const std::string original = "orphan=1\n"
                                 "[Font]\n"
                                 "; chosen by hand\n"
                                 "FontName=" +
                                 kGulim +
                                 "\n"
                                 "FontSize = 9\n"
                                 "\n"
                                 "[LastOpen]\n"
                                 "File1=/home/u/a b.kql";
    kq::testing::writeFile(ini, original);
    // The line is replaced where it stands: the key keeps the file's spelling, but the blanks
    // around "=" go, so "FontSize = 9" becomes "FontSize=12".
    ASSERT_TRUE(writePrivateProfileString("font", "fontsize", "12", ini));
    ASSERT_TRUE(writePrivateProfileString("Font", "FontBold", "True", ini));
    // The last line has no line end, so one must be added first or the new key would run into the
    // value of File1. Added lines take the file's own LF rather than the CRLF of a newly created
    // file.
    ASSERT_TRUE(writePrivateProfileString("LastOpen", "File2", "  /x\xC7\xD1  ", ini));
    EXPECT_EQ(kq::testing::readFile(ini), "orphan=1\n"
                                          "[Font]\n"
                                          "; chosen by hand\n"
                                          "FontName=" +
                                              kGulim +
                                              "\n"
                                              "FontSize=12\n"
                                              "FontBold=True\n"
                                              "\n"
                                              "[LastOpen]\n"
                                              "File1=/home/u/a b.kql\n"
                                              "File2=  /x\xC7\xD1  \n");
    // The blanks around a value are written as given and trimmed when read, as ever.
    EXPECT_EQ(getPrivateProfileString("LastOpen", "File2", "", 150, ini), "/x\xC7\xD1");
    // A key outside every section is not found in any.
    EXPECT_EQ(getPrivateProfileString("Font", "orphan", "no", 10, ini), "no");
    // Writing the same value again changes nothing.
    std::string before = kq::testing::readFile(ini);
    ASSERT_TRUE(writePrivateProfileString("FONT", "FontBold", "True", ini));
    EXPECT_EQ(kq::testing::readFile(ini), before);
}

TEST_F(ProfileTest, TextThatWouldBreakTheFileIsRefusedAndTheFileKept) {
    const std::string ini = file("e.ini");
    const std::string original = "[LastOpen]\r\nFile1=/a.kql\r\n";
    kq::testing::writeFile(ini, original);
    // Written as given, this value would end its line and start a [Setup] section of its own with
    // a PortNum key; the last check of this test looks for exactly that key.
    EXPECT_FALSE(writePrivateProfileString("LastOpen", "File1", "/b.kql\r\n[Setup]\r\nPortNum=9", ini));
    // The explicit length is what gets the NUL into the string; a plain literal would stop at "a"
    // and be accepted. A value with a NUL could not be read back whole, since reads cut there.
    EXPECT_FALSE(writePrivateProfileString("LastOpen", "File1", std::string("a\0b", 3), ini));
    // A line is split at its first "=", so this key would come back as "File" with the value
    // "1=x". In the same way a "]" would close a section header early, and a key such as "[Setup]"
    // would look like a header.
    EXPECT_FALSE(writePrivateProfileString("LastOpen", "File=1", "x", ini));
    EXPECT_FALSE(writePrivateProfileString("LastOpen", "", "x", ini));
    EXPECT_FALSE(writePrivateProfileString("Last]Open", "File1", "x", ini));
    EXPECT_FALSE(writePrivateProfileString("LastOpen", "[Setup]", "x", ini));
    // One bad line refuses the whole call: "File1=a" is fine by itself but is not written either.
    EXPECT_FALSE(writePrivateProfileSection("LastOpen", {"File1=a", "x\ny=1"}, ini));
    EXPECT_EQ(kq::testing::readFile(ini), original);
    EXPECT_EQ(getPrivateProfileInt("Setup", "PortNum", -1, ini), -1);
}

TEST_F(ProfileTest, BrokenOrBinaryFilesAreReadSafelyAndStillWritable) {
    const std::string ini = file("f.ini");
    const char head[] = "\x00\xFF[\x81\n=\r\r[Setup\nPortNum=3\n[Setup]\nPortNum=4\0tail\n\xC7";
    // The array's size keeps the NUL in the middle and drops only the literal's own terminator.
    std::string junk(head, sizeof head - 1);
    junk += std::string(100000, 'x');      // one very long line
    junk += "\n[]\n=\n[Setup]\nPortNum=5"; // a later section of the same name does not count
    kq::testing::writeFile(ini, junk);
    // "[Setup" without its bracket opens no section, so the 3 below it is passed over; the first
    // complete [Setup] holds 4, and the 5 further down is never reached.
    EXPECT_EQ(getPrivateProfileInt("Setup", "PortNum", -1, ini), 4);
    EXPECT_EQ(getPrivateProfileString("Setup", "PortNum", "", 100, ini), "4"); // cut at the NUL
    // The junk holds "[]" followed by "=", a section and a key that both have empty names. The
    // lookup finds them and returns the empty value, not the default "d".
    EXPECT_EQ(getPrivateProfileString("", "", "d", 100, ini), "");
    ASSERT_TRUE(writePrivateProfileString("Setup", "Csai", "150", ini));
    std::string after = kq::testing::readFile(ini);
    // The first 40 bytes end just after "PortNum" in the first complete [Setup], so the stray CRs,
    // the NUL and the broken header ahead of it must all survive the write.
    EXPECT_EQ(after.substr(0, 40), junk.substr(0, 40));
    EXPECT_EQ(getPrivateProfileInt("Setup", "Csai", 0, ini), 150);

    // Truncated in the middle of a key: what is there is read.
    kq::testing::writeFile(ini, "[Setup]\r\nPortNum=1");
    EXPECT_EQ(getPrivateProfileInt("Setup", "PortNum", -1, ini), 1);
    ASSERT_TRUE(writePrivateProfileString("Setup", "Color", "0", ini));
    EXPECT_EQ(kq::testing::readFile(ini), "[Setup]\r\nPortNum=1\r\nColor=0\r\n");

    // Random bytes never crash the reader (the sanitizers watch every read).
    std::uint32_t seed = 12345;
    // The fixed seed produces the same 200 files on each run, so a failing round can be repeated.
    // The alphabet is the characters that matter to the parser, plus A and B, so that the section
    // and key asked for can turn up by chance, even twice.
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        for (int i = 0; i < 64; ++i) {
            seed = seed * 1103515245u + 12345u;
            const char alphabet[] = "[]=;\r\n \"'AB\x81\xC7\x00";
            // The upper bits are used because the low bits of such a generator repeat after short
            // cycles. Subtracting 1 drops the implicit terminator but keeps the NUL written in the
            // alphabet.
            bytes.push_back(alphabet[(seed >> 16) % (sizeof alphabet - 1)]);
        }
        kq::testing::writeFile(ini, bytes);
        (void)getPrivateProfileString("A", "B", "", 8, ini);
        (void)getPrivateProfileSection("A", ini);
        ASSERT_TRUE(writePrivateProfileString("A", "B", "v", ini));
        // The write has to change the same line that a read finds, whatever sections and
        // duplicates the random bytes happened to form.
        EXPECT_EQ(getPrivateProfileString("A", "B", "", 8, ini), "v") << round;
    }
}

TEST_F(ProfileTest, AnUnreadableFileIsNeverReplaced) {
    std::filesystem::create_directory(dir / "g.ini"); // a folder where the file should be
    // A missing file counts as empty and is created, but one that exists and cannot be read must
    // make the write fail; treating it as empty would lose its contents.
    EXPECT_FALSE(writePrivateProfileString("S", "K", "V", file("g.ini")));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "g.ini"));
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(writePrivateProfileString("S", "K", "V", file("nofolder/h.ini")));
    // Writes leave no temporary files behind.
    ASSERT_TRUE(writePrivateProfileString("S", "K", "V", file("i.ini")));
    ASSERT_TRUE(writePrivateProfileString("S", "K", "W", file("i.ini")));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"g.ini", "i.ini"}));
}

TEST_F(ProfileTest, SectionsAreReadReplacedAndRemovedWhole) {
    const std::string ini = file("j.ini");
    kq::testing::writeFile(ini,
                           "[Ports]\r\nCOM1 = /dev/ttyUSB0\r\n; note\r\nCOM2=\"/dev/ttyS0\"\r\nBare\r\n\r\n"
                           "[Other]\r\nX=1\r\n");
    // Raw lines: trimmed around "=", quotes kept, comments left out.
    EXPECT_EQ(getPrivateProfileSection("ports", ini),
              (std::vector<std::string>{"COM1=/dev/ttyUSB0", "COM2=\"/dev/ttyS0\"", "Bare"}));
    // Replacing drops all the old lines, the comment among them, but leaves the blank line before
    // [Other] in place.
    ASSERT_TRUE(writePrivateProfileSection("Ports", {"COM3=/dev/ttyACM0"}, ini));
    EXPECT_EQ(kq::testing::readFile(ini), "[Ports]\r\nCOM3=/dev/ttyACM0\r\n\r\n[Other]\r\nX=1\r\n");
    ASSERT_TRUE(writePrivateProfileSection("New", {"A=1", "B=2"}, ini));
    EXPECT_EQ(getPrivateProfileSection("new", ini), (std::vector<std::string>{"A=1", "B=2"}));

    ASSERT_TRUE(deletePrivateProfileKey("Other", "x", ini));
    // Deleting what is not there succeeds, because the wanted state already holds. For a file that
    // does not exist, this must not create one.
    ASSERT_TRUE(deletePrivateProfileKey("Other", "missing", ini));
    EXPECT_EQ(getPrivateProfileInt("Other", "X", -1, ini), -1);
    ASSERT_TRUE(deletePrivateProfileSection("PORTS", ini));
    EXPECT_TRUE(getPrivateProfileSection("Ports", ini).empty());
    EXPECT_EQ(getPrivateProfileInt("New", "B", 0, ini), 2);
    EXPECT_TRUE(deletePrivateProfileKey("S", "K", file("absent.ini")));
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.ini"));
}
