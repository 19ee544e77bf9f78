// The store's binary image: the writer byte for byte, and the reader on short, corrupt and odd
// images built by hand.
#include "framework/CFxAssignGroup.h"

#include "testing/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace kq {
namespace {

// "08 01 61" -> the three bytes.
std::string hex(const std::string& text) {
    // Extraction splits at any run of blanks, so records can be joined with " " and an empty tail
    // adds nothing. Each pair is read in base 16: "6E" gives the byte 110.
    std::istringstream in(text);
    std::string out, pair;
    while (in >> pair)
        out += static_cast<char>(std::stoi(pair, nullptr, 16));
    return out;
}

// The text is taken by its length, not up to a zero byte; the integer records depend on that,
// since they contain 00 bytes.
CRevolver image(const std::string& bytes) {
    CRevolver r;
    r.AppendText(bytes);
    return r;
}

// Passes true as the fourth argument to get the variables in sorted order, so that the bytes can
// be compared without depending on the order in which the store holds them.
std::string write(const CFxAssignGroup& g, const AssignNameTable* table = nullptr) {
    CRevolver out;
    EXPECT_TRUE(g.ToRevolver(out, table, nullptr, true));
    return out.ToBytes();
}

// Layout of a short record: flags 08, name length 01, the name 61, value length 03, then the three
// bytes of the value.
const std::string kRecordA = "08 01 61 03 61 62 63"; // text a = "abc"
// An integer has no length field: after the name come four bytes, lowest first.
const std::string kRecordN = "23 01 6E 05 00 00 00"; // integer n = 5

TEST(AssignGroupFile, WorkedExampleRoundTrips) {
    CFxAssignGroup g;
    g.SetString("a", "abc");
    g.SetInt("n", 5);
    // Two records of 7 bytes each.
    EXPECT_EQ(g.GetSerializedSize(), 14);
    const std::string bytes = write(g);
    EXPECT_EQ(bytes, hex(kRecordA + " " + kRecordN));

    CFxAssignGroup back;
    ASSERT_TRUE(back.FromRevolver(image(bytes)));
    EXPECT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.Find("a")->GetKind(), kAssignText);
    EXPECT_EQ(back.GetString("a"), "abc");
    EXPECT_EQ(back.Find("n")->GetKind(), kAssignInt);
    EXPECT_EQ(back.GetInt("n", 0), 5);

    AssignNameTable table;
    // The table works in both directions, with the index kept as decimal text: the writer looks a
    // name up in nameToIndex and the reader turns the index back through indexToName, so both maps
    // must agree.
    table.nameToIndex["n"] = "7";
    table.indexToName["7"] = "n";
    CFxAssignGroup only;
    only.SetInt("n", 5);
    // Flags 63 are the integer's 23 with bit 40 set. That bit replaces the name length and the
    // name by a two-byte index, low byte first, so 7 is written as 07 00.
    EXPECT_EQ(write(only, &table), hex("63 07 00 05 00 00 00"));
    CFxAssignGroup viaTable;
    ASSERT_TRUE(viaTable.FromRevolver(image(hex("63 07 00 05 00 00 00")), &table));
    EXPECT_EQ(viaTable.GetInt("n", 0), 5);
}

TEST(AssignGroupFile, RecordsOfEachKindAndLength) {
    CRevolver b12;
    b12.AppendText(hex("01 02"));
    const std::string t300(300, 'q');
    const std::string s255(255, 's');
    const std::string s256(256, 's');
    CRevolver b255, b256, empty;
    b255.AppendText(s255);
    b256.AppendText(s256);

    struct Case {
        const char* what;
        std::function<void(CFxAssignGroup&)> fill;
        std::string expected;
    };
    // A value of up to 255 bytes has a one-byte length. From 256 on, bit 04 is set in the flags
    // and the length takes four bytes, lowest first: 300 is 2C 01 00 00 and 256 is 00 01 00 00.
    // The cases at 255 and 256 hold both sides of that border for text and for bytes. Empty values
    // still write their length of 00.
    const Case cases[] = {
        {"bytes 01 02", [&](CFxAssignGroup& g) { g.SetRevolver("b", b12); }, hex("00 01 62 02 01 02")},
        {"empty text", [](CFxAssignGroup& g) { g.SetString("e", ""); }, hex("08 01 65 00")},
        {"empty bytes", [&](CFxAssignGroup& g) { g.SetRevolver("e", empty); }, hex("00 01 65 00")},
        {"text of 300", [&](CFxAssignGroup& g) { g.SetString("t", t300); },
         hex("0C 01 74 2C 01 00 00") + t300},
        {"integer -1", [](CFxAssignGroup& g) { g.SetInt("i", -1); }, hex("23 01 69 FF FF FF FF")},
        {"text of 255", [&](CFxAssignGroup& g) { g.SetString("s", s255); }, hex("08 01 73 FF") + s255},
        {"text of 256", [&](CFxAssignGroup& g) { g.SetString("s", s256); },
         hex("0C 01 73 00 01 00 00") + s256},
        {"bytes of 255", [&](CFxAssignGroup& g) { g.SetRevolver("s", b255); }, hex("00 01 73 FF") + s255},
        {"bytes of 256", [&](CFxAssignGroup& g) { g.SetRevolver("s", b256); },
         hex("04 01 73 00 01 00 00") + s256},
    };
    for (const auto& c : cases) {
        CFxAssignGroup g;
        c.fill(g);
        const std::string bytes = write(g);
        EXPECT_EQ(bytes, c.expected) << c.what;
        // The size is worked out apart from the writing, so the two must be kept in step whenever
        // the record layout changes.
        EXPECT_EQ(g.GetSerializedSize(), static_cast<int>(c.expected.size())) << c.what;

        // Each reads back as the same kind with the same value.
        CFxAssignGroup back;
        ASSERT_TRUE(back.FromRevolver(image(bytes))) << c.what;
        // Each case fills exactly one variable, so the first name is the one to compare.
        const std::string name = g.GetNames().front();
        const CFxAssignVar* was = g.Find(name);
        const CFxAssignVar* now = back.Find(name);
        ASSERT_NE(now, nullptr) << c.what;
        EXPECT_EQ(now->GetKind(), was->GetKind()) << c.what;
        EXPECT_EQ(now->GetText(), was->GetText()) << c.what;
        EXPECT_EQ(now->GetInteger(), was->GetInteger()) << c.what;
        EXPECT_EQ(now->GetBytes().ToBytes(), was->GetBytes().ToBytes()) << c.what;
    }
}

TEST(AssignGroupFile, LongNamesAndZeroBytes) {
    CFxAssignGroup g;
    const std::string n255(255, 'n');
    // The name length is a single byte, so 255 is the longest name that fits. The different last
    // letter makes the cut visible: what reads back is the name of 255 m's, and the full name is
    // not found.
    const std::string n256 = std::string(255, 'm') + "z";
    g.SetInt(n255, 1);
    g.SetInt(n256, 2);
    // The explicit length of 5 keeps the bytes after the zero; built from the literal alone, the
    // string would already end at "ab".
    g.SetString("z", std::string("ab\0cd", 5));
    CRevolver out;
    ASSERT_TRUE(g.ToRevolver(out));
    // A 256-byte name is counted whole in the size but written as its first 255 bytes.
    EXPECT_EQ(g.GetSerializedSize(), out.GetCount() + 1);

    CFxAssignGroup back;
    ASSERT_TRUE(back.FromRevolver(out));
    EXPECT_EQ(back.GetInt(n255, 0), 1);
    EXPECT_EQ(back.GetInt(std::string(255, 'm'), 0), 2);
    EXPECT_EQ(back.Find(n256), nullptr);
    EXPECT_EQ(back.GetString("z"), "ab"); // a text ends at its first zero byte
}

TEST(AssignGroupFile, EmptyNamesCannotBeWritten) {
    CFxAssignGroup g;
    g.SetString("ok", "1");
    g.SetString("", "nameless");
    CRevolver out;
    // Filled beforehand to show that a refused write leaves the target buffer alone instead of
    // clearing it or writing half an image.
    out.AppendText("untouched");
    EXPECT_EQ(g.GetSerializedSize(), -1);
    EXPECT_FALSE(g.ToRevolver(out));
    EXPECT_EQ(out.ToBytes(), "untouched");

    testing::TempDir dir;
    // No file may appear when the image cannot be built, so a failed save leaves nothing behind
    // under that name.
    EXPECT_FALSE(g.SaveToFile((dir / "s.bin").string()));
    EXPECT_FALSE(dir.exists("s.bin"));

    // Excluding the empty name removes the only obstacle, and the remaining variable is written.
    // The new image replaces the buffer's old text rather than being added to it.
    const NameSet exclude{""};
    ASSERT_TRUE(g.ToRevolver(out, nullptr, nullptr, false, &exclude));
    EXPECT_EQ(out.ToBytes(), hex("08 02 6F 6B 01 31"));
}

TEST(AssignGroupFile, EmptyImagesAndMerging) {
    CFxAssignGroup empty;
    CRevolver out;
    // An empty store is a valid image of no bytes, so writing it succeeds and must clear what the
    // buffer held.
    out.AppendText("x");
    ASSERT_TRUE(empty.ToRevolver(out));
    EXPECT_EQ(out.GetCount(), 0);

    CFxAssignGroup g;
    g.SetInt("n", 9);
    g.SetString("other", "o");
    // The image holds a text n = "7" while the store has an integer n = 9. The last argument asks
    // for a merge, so "other", which the image does not mention, stays.
    ASSERT_TRUE(g.FromRevolver(image(hex("08 01 6E 01 37")), nullptr, true));
    EXPECT_EQ(g.Find("n")->GetKind(), kAssignInt); // the image's text does not change its kind
    EXPECT_EQ(g.GetInt("n", 0), 9);                // and keeps its old value
    EXPECT_EQ(g.GetString("other"), "o");
    // Without merging, the store is emptied first, so an empty image leaves no variables.
    ASSERT_TRUE(g.FromRevolver(CRevolver(), nullptr, false));
    EXPECT_EQ(g.GetCount(), 0);
}

TEST(AssignGroupFile, SkippedAndReservedRecords) {
    CFxAssignGroup g;
    // A kind-4 and a kind-5 record (names only) between two variables are skipped.
    ASSERT_TRUE(g.FromRevolver(image(hex(kRecordA + " 21 01 78 20 01 79 " + kRecordN))));
    EXPECT_EQ(g.GetCount(), 2);
    EXPECT_EQ(g.GetInt("n", 0), 5);
    // Kind 6 has no case of its own: it reads as a short bytes value.
    ASSERT_TRUE(g.FromRevolver(image(hex("10 01 6B 01 AA"))));
    EXPECT_EQ(g.Find("k")->GetKind(), kAssignBytes);
    // Extension bytes after the name are skipped, 255 of them at most.
    std::string ext = "88 01 78";
    for (int i = 0; i < 254; ++i)
        ext += " 80";
    ASSERT_TRUE(g.FromRevolver(image(hex(ext + " 00 01 41"))));
    EXPECT_EQ(g.GetString("x"), "A");
}

// Each bad tail follows a good record and a variable the store held before: the result is the
// one the format gives that spot, the good record is read, and the held variable stays.
TEST(AssignGroupFile, TruncatedAndCorruptImages) {
    // All 256 bytes say that another follows, so the reader must give up at its limit instead of
    // searching for the end.
    std::string tooManyExtensions = "88 01 78";
    for (int i = 0; i < 256; ++i)
        tooManyExtensions += " 80";
    // The result does not simply mean "complete". An image ending at a record boundary, in the
    // name length, name or index, in a value's length field or within a text gives true; one
    // ending among the extension bytes, in an integer or within a bytes value gives false. Names
    // that are empty, start with a zero byte or have an unknown index also give false. The
    // oversized lengths follow the same split: the bytes value is refused and the text is
    // tolerated.
    const struct {
        const char* where;
        std::string tail;
        bool expected;
    } cases[] = {
        {"before a flags byte", "", true},
        {"name length missing", "08", true},
        {"name bytes missing", "08 05 61 62", true},
        {"index bytes missing", "48 07", true},
        {"index not in the table", "48 09 00 01 41", false},
        {"empty name", "08 00 03 61 62 63", false},
        {"name of a zero byte", "08 01 00 01 41", false},
        {"extension byte missing", "88 01 78", false},
        {"more than 255 extension bytes", tooManyExtensions, false},
        {"fixed form 0x02 alone", "22 01 78 00 00 00 00", false},
        {"inside an integer", "23 01 78 05 00", false},
        {"inside a 1-byte length", "08 01 78", true},
        {"inside a 4-byte length", "0C 01 78 2C 01", true},
        {"inside a text value", "08 01 78 05 61 62", true},
        {"inside a bytes value", "00 01 78 05 01 02", false},
        {"long bytes length beyond the image", "04 01 78 FF FF FF FF 01 02", false},
        {"long text length beyond the image", "0C 01 78 FF FF FF 7F 61", true},
    };
    // Index 7 is known, so the tail "48 07" tests the missing second index byte, while index 9
    // tests a complete index that the table lacks.
    AssignNameTable table;
    table.indexToName["7"] = "seven";
    for (const auto& c : cases) {
        CFxAssignGroup g;
        g.SetString("held", "h");
        // Reading straight from an image is not all or nothing: the record before the bad tail is
        // already stored when false comes back. A caller that needs the old contents after a
        // failure must keep a copy or read through LoadFromFile.
        const bool result = g.FromRevolver(image(hex(kRecordA + " " + c.tail)), &table, true);
        EXPECT_EQ(result, c.expected) << c.where;
        EXPECT_EQ(g.GetString("a"), "abc") << c.where;
        EXPECT_EQ(g.GetString("held"), "h") << c.where;
        // Holds for the tolerated tails too: true may be returned although the cut record was
        // dropped.
        EXPECT_EQ(g.Find("x"), nullptr) << c.where;
    }

    CFxAssignGroup g;
    EXPECT_FALSE(g.FromRevolver(image(hex(kRecordA + " 48 07 00 01 41")), nullptr)); // index without a table
    EXPECT_EQ(g.GetString("a"), "abc");
}

TEST(AssignGroupFile, SortedOrderAndFilters) {
    CFxAssignGroup g;
    for (const char* n : {"b", "B", "a", "ab", "A"})
        g.SetInt(n, 0);
    CRevolver out;
    ASSERT_TRUE(g.ToRevolver(out, nullptr, nullptr, true));
    std::string names;
    // Steps from record to record: flags and name length take 2 bytes, the name takes len and the
    // integer 4, so the record for "ab" is 8 bytes long. The body sets len before the loop's
    // increment uses it.
    for (std::size_t pos = 0, len; pos < out.ToBytes().size(); pos += 2 + len + 4) {
        len = static_cast<unsigned char>(out.ToBytes()[pos + 1]);
        names += out.ToBytes().substr(pos + 2, len) + ",";
    }
    // Byte order puts capitals before small letters, and a name before a longer one that starts
    // with it.
    EXPECT_EQ(names, "A,B,a,ab,b,");

    CFxAssignGroup mixed;
    mixed.SetInt("i", 1);
    mixed.SetRevolver("keepBytes", image("k"));
    mixed.SetRevolver("dropBytes", image("d"));
    const NameSet bytesInclude{"keepBytes"};
    // The list of bytes names restricts only bytes variables: the integer "i" is not in it and is
    // written all the same, while "dropBytes" is left out.
    ASSERT_TRUE(mixed.ToRevolver(out, nullptr, nullptr, true, nullptr, true, &bytesInclude));
    CFxAssignGroup back;
    ASSERT_TRUE(back.FromRevolver(out));
    EXPECT_NE(back.Find("i"), nullptr);
    EXPECT_NE(back.Find("keepBytes"), nullptr);
    EXPECT_EQ(back.Find("dropBytes"), nullptr);
}

TEST(AssignGroupFile, NestedStoreInABytesVariable) {
    CFxAssignGroup inner;
    // A store is nested by writing it to an image and keeping that image as a plain bytes value.
    // Reading goes the other way round: load the outer store, fetch the bytes, then parse them
    // into a second store.
    inner.SetString("port", "COM3");
    CRevolver innerImage;
    ASSERT_TRUE(inner.ToRevolver(innerImage));
    CFxAssignGroup outer;
    outer.SetRevolver("lane1", innerImage);
    outer.SetInt("count", 1);

    testing::TempDir dir;
    // The test does not create the "sub" folder before saving.
    const std::string path = (dir / "sub/options.dat").string();
    ASSERT_TRUE(outer.SaveToFile(path));
    CFxAssignGroup loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path, false));
    CRevolver bytes;
    ASSERT_TRUE(loaded.GetRevolverAt("lane1", bytes));
    CFxAssignGroup innerBack;
    ASSERT_TRUE(innerBack.FromRevolver(bytes));
    EXPECT_EQ(innerBack.GetString("port"), "COM3");
}

TEST(AssignGroupFile, FilesOnDisk) {
    testing::TempDir dir;
    CFxAssignGroup g;
    g.SetString("kept", "yes");
    EXPECT_FALSE(g.LoadFromFile((dir / "missing.bin").string(), false));
    EXPECT_EQ(g.GetString("kept"), "yes"); // also without merge

    dir.write("whole.bin", hex(kRecordA));
    ASSERT_TRUE(g.LoadFromFile((dir / "whole.bin").string(), true));
    EXPECT_EQ(g.GetString("a"), "abc");
    EXPECT_EQ(g.GetString("kept"), "yes");
}

// A preference file cut short or damaged anywhere is refused, and the store keeps every value it
// held, whether the file was to replace the store or to be merged into it; an empty file is a
// store without variables.
TEST(AssignGroupFile, ADamagedFileLeavesTheStoreAsItWas) {
    // Loading a file is stricter than FromRevolver: cuts in a name length, a name, a value length
    // or a text are tolerated there but refused here. No name table is passed when loading, so an
    // indexed name is refused too.
    const struct {
        const char* where;
        std::string bytes;
    } cases[] = {
        {"a lone integer record's name", "23 05"},
        {"name length missing", kRecordA + " 08"},
        {"inside a name", kRecordA + " 08 05 61 62"},
        {"inside an integer", kRecordA + " 23 01 78 05 00"},
        {"inside a 1-byte length", kRecordA + " 08 01 78"},
        {"inside a 4-byte length", kRecordA + " 0C 01 78 2C 01"},
        {"inside a text value", kRecordA + " 08 01 78 05 61 62"},
        {"inside a bytes value", kRecordA + " 00 01 62 09 01 02"},
        {"long text length beyond the file", kRecordA + " 0C 01 78 FF FF FF 7F 61"},
        {"an empty name", kRecordA + " 08 00 03 61 62 63"},
        {"an indexed name", kRecordA + " 48 07 00 01 41"},
    };
    testing::TempDir dir;
    for (const auto& c : cases) {
        dir.write("cut.bin", hex(c.bytes));
        // Both modes start from a fresh store, so a change made by one cannot hide in the other.
        for (bool merge : {false, true}) {
            CFxAssignGroup g;
            g.SetString("kept", "yes");
            g.SetInt("tab_size", 8);
            EXPECT_FALSE(g.LoadFromFile((dir / "cut.bin").string(), merge)) << c.where << merge;
            // A count of 2 also proves that the good record "a" in front of the damage was not
            // taken over.
            EXPECT_EQ(g.GetCount(), 2) << c.where << merge;
            EXPECT_EQ(g.GetString("kept"), "yes") << c.where << merge;
            EXPECT_EQ(g.GetInt("tab_size", 0), 8) << c.where << merge;
        }
    }

    // An empty file loads successfully, so its effect depends on the mode alone: merging adds
    // nothing, while replacing clears the store.
    dir.write("empty.bin", "");
    CFxAssignGroup g;
    g.SetString("kept", "yes");
    EXPECT_TRUE(g.LoadFromFile((dir / "empty.bin").string(), true));
    EXPECT_EQ(g.GetString("kept"), "yes");
    EXPECT_TRUE(g.LoadFromFile((dir / "empty.bin").string(), false));
    EXPECT_EQ(g.GetCount(), 0);
}

} // namespace
} // namespace kq
