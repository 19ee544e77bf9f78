// The compiler listing.
#include <gtest/gtest.h>

#include "ide/compiler/NameListing.h"
#include "ide/compiler/tests/RecordingHost.h"
#include "testing/TempDir.h"

namespace kq {
namespace {

// Checks the compiler listing line by line: the name table, the temporaries, the link labels and a
// hex dump of the image. NameListingText builds the text from the state, and WriteNameListing puts
// the listing into vzcnametable.txt in the build folder or reports a failure to the host. This
// helper cuts the text at CR LF and relies on the last line ending with one too. Sections follow
// one another with two blank lines between them, so the tests can address lines by fixed indexes.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        out.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

TEST(NameListing, ListsTablesAndDumpsTheImage) {
    testing::TempDir dir;
    testing::RecordingHost host;
    CompilerState st(&host, dir.path());
    for (int i = 0; i < 13; ++i)
        st.names.append("N" + std::to_string(i));
    st.names.setName(12, "A_@_F");
    NameEntry& a = st.names[12];
    a.NTLEN = 1;
    a.NTAREA = "F";
    a.NTKIND = kKindVariable;
    a.NTADR = 9;
    st.temps.append();
    st.temps[0] = TempEntry{true, "F", 4, 4, false};
    st.linkLabels.append("L1", 0x0100C010);
    st.image.size = 26;
    st.image.bytes[16] = 0xD0;

    Compile::WriteNameListing(st);
    const auto l = lines(dir.read("vzcnametable.txt"));
    EXPECT_EQ(l[0], "No.  NTNAME  NTLEN  NTAREA  NTKIND   NTTYPE   NTINDEX   NTADR   NTARGN  NTLOCALSIZE");
    // The number behind ">" is NTADR, and the 2 in front of the zeros is NTKIND.
    EXPECT_EQ(l[13], "12...A_@_F:1 : F : 2 : 0 : 0 > 9 : 0 : 0 : 0 useFalse");
    EXPECT_EQ(l[14], "");
    EXPECT_EQ(l[15], "");
    EXPECT_EQ(l[16], "No. F TempVAREA  TempVadr TempVLEN  TempVSTR");
    EXPECT_EQ(l[17], "0...True F > 4 : 4 : False");
    EXPECT_EQ(l[20], "No.  Label Name ---- Label Address");
    EXPECT_EQ(l[21], "0...L1 --------- 100C010");
    EXPECT_EQ(l[24], "Adr.  +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F");
    EXPECT_EQ(l[25], "FC000 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ");
    // Offset 16 is the first byte of the second row, so the D0 set above opens it.
    EXPECT_EQ(l[26], "FC010 D0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ");
    EXPECT_EQ(l[27], "Total Size : 1A");
    EXPECT_EQ(l.size(), 28u);
}

TEST(NameListing, RowCountAndEmptySections) {
    testing::TempDir dir;
    CompilerState st(nullptr, dir.path());
    struct Case {
        int size;
        // The row count is size / 16 + 1. A size of 32 therefore gives 3 rows, not 2, and 0x4000
        // gives 1025.
        int rows;
    } cases[] = {{26, 2}, {32, 3}, {0x4000, 1025}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        st.image.size = c.size;
        const auto l = lines(Compile::NameListingText(st));
        // header, 2 blanks, temp header, 2 blanks, label header, 2 blanks, dump header, rows, total
        EXPECT_EQ(static_cast<int>(l.size()), 11 + c.rows);
        EXPECT_EQ(l[3], "No. F TempVAREA  TempVadr TempVLEN  TempVSTR");
        EXPECT_EQ(l[6], "No.  Label Name ---- Label Address");
    }
    // The size is still 0x4000 from the last case. Rows begin at FC000, so the last one lies past
    // FFFF0 and its address is shown with four digits.
    EXPECT_EQ(lines(Compile::NameListingText(st))[10 + 1024].substr(0, 5), "0000 ");
}

TEST(NameListing, AFolderThatCannotHoldItIsReported) {
    testing::TempDir dir;
    testing::RecordingHost host;
    // The folder does not exist and is not created by the listing, so the file cannot be opened.
    CompilerState st(&host, dir.path() / "missing");
    Compile::WriteNameListing(st);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Object File Open Error:");
    EXPECT_EQ(host.messages[0].title, "Keldar Studio  Error !");
}

} // namespace
} // namespace kq
