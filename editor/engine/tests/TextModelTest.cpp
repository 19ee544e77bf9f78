// Loading and saving by bytes, line limits, line lookup, positions and pixels, selections.
#include "editor/engine/CEdtLineSplitter.h"
#include "editor/engine/tests/EngineTestSupport.h"
#include "framework/CFxAssignGroup.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <random>

namespace kq::edt::test {
namespace {

std::string repeat(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

struct LoadCase {
    const char* name;
    int codePage;
    std::string bytes;
    std::vector<int> lineChars; // characters per loaded line
    bool roundTrip;             // saved back byte for byte
};

TEST(TextModel, LoadsBytesIntoLinesOfCells) {
    const std::vector<LoadCase> cases = {
        {"empty file", 949, "", {0}, true},
        {"a CR LF", 949, "a\r\n", {1, 0}, true},
        {"lone CR stays a character", 949, "a\rb\r\nab", {3, 2}, true},
        {"CR as last byte", 949, "ab\r", {3}, true},
        {"Korean syllables are one cell each", 949, "\xC7\xD1\xB1\xDB ok", {5}, true},
        {"lead byte as last byte is a one-byte cell", 949, "x\xB0", {2}, true},
        {"Japanese with half-width katakana", 932, "\x83\x41\xB1\xB2z", {4}, true},
        {"NUL byte is kept", 949, std::string("a\0b", 3), {3}, true},
        {"5000 characters", 949, repeat('q', 5000), {2048, 2048, 904}, false},
        {"exactly 2048 then CR LF x", 949, repeat('w', 2048) + "\r\nx", {2048, 0, 1}, false},
    };
    for (const LoadCase& c : cases) {
        Editor e(c.codePage);
        e.load(c.bytes);
        std::vector<int> counts;
        for (int i = 0; i < e.view.GetLineCount(); ++i)
            counts.push_back(e.view.XJCIndexToJCCount_(i, -1));
        EXPECT_EQ(counts, c.lineChars) << c.name;
        EXPECT_EQ(e.text() == c.bytes, c.roundTrip) << c.name;
        EXPECT_EQ(e.view.GetLoadNotes().Changes(), !c.roundTrip) << c.name;
    }
}

// Files written on Linux end their lines with LF: a lone LF ends a line as CR LF does, and the
// text is saved with CR LF.
TEST(TextModel, LoneLfEndsALineAndIsSavedAsCrLf) {
    struct Case {
        const char* name;
        int codePage;
        std::string bytes;
        std::vector<std::string> lines;
        std::string saved;
    };
    const std::vector<Case> cases = {
        {"LF ends", 949, "a = 1\nend\n", {"a = 1", "end", ""}, "a = 1\r\nend\r\n"},
        {"no LF after the last line", 949, "a\nb", {"a", "b"}, "a\r\nb"},
        {"empty lines", 949, "\n\n", {"", "", ""}, "\r\n\r\n"},
        {"mixed with CR LF", 949, "a\r\nb\nc", {"a", "b", "c"}, "a\r\nb\r\nc"},
        {"CR before CR LF stays a character", 949, "a\r\r\nb", {"a\r", "b"}, "a\r\r\nb"},
        {"LF then a lone CR", 949, "a\n\rb", {"a", "\rb"}, "a\r\n\rb"},
        {"after a double-byte character", 932, "\x83\x41\nx", {"\x83\x41", "x"}, "\x83\x41\r\nx"},
        // A lead byte pairs only with a byte that can be its second byte: before a line end it
        // stands alone, and the line end still ends the line.
        {"lead byte before CR LF", 949, "a\xB0\r\nb\r\n", {"a\xB0", "b", ""}, "a\xB0\r\nb\r\n"},
        {"lead byte before LF", 932, "\x83\nx", {"\x83", "x"}, "\x83\r\nx"},
        {"lead byte before a lone CR", 949, "\xB0\rb", {"\xB0\rb"}, "\xB0\rb"},
        {"UTF-8 under 949: the last byte of 표 is a lead byte",
         949,
         "' \xED\x91\x9C\nA = 5\n",
         {"' \xED\x91\x9C", "A = 5", ""},
         "' \xED\x91\x9C\r\nA = 5\r\n"},
    };
    for (const Case& c : cases) {
        Editor e(c.codePage);
        e.load(c.bytes);
        std::vector<std::string> lines;
        for (int i = 0; i < e.view.GetLineCount(); ++i)
            lines.push_back(e.line(i));
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(e.text(), c.saved) << c.name;
        EXPECT_FALSE(e.view.GetLoadNotes().Changes()) << c.name;
    }
}

// A lead byte before a byte that no character of the code page has second is a cell of its own,
// and that byte keeps its meaning.
TEST(TextModel, LeadByteBeforeAByteItCannotPairWithStandsAlone) {
    struct Case {
        int codePage;
        std::string bytes;
        std::vector<std::pair<int, int>> cells; // lead, code
    };
    const Case cases[] = {
        {949, "\xB0\\x", {{0, 0xB0}, {0, '\\'}, {0, 'x'}}},
        {949, "\xB0\tx", {{0, 0xB0}, {0, '\t'}, {0, 'x'}}},
        {949, "\xB0\xB0\xA1", {{0xB0, 0xB0}, {0, 0xA1}}},
        {932, "\x95\\/", {{0x95, '\\'}, {0, '/'}}},
        {950, "\xA4\x80", {{0, 0xA4}, {0, 0x80}}},
    };
    for (const Case& c : cases) {
        Editor e(c.codePage);
        e.load(c.bytes);
        ASSERT_EQ(e.view.GetLineCount(), 1);
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < e.view.XJCIndexToJCCount_(0, -1); ++i) {
            const EdtCharCell cell = e.view.XJCIndexToXJChar_(0)->CellAt(i);
            cells.emplace_back(cell.lead, cell.ch);
        }
        EXPECT_EQ(cells, c.cells) << c.codePage;
        EXPECT_EQ(e.text(), c.bytes) << c.codePage;
    }
}

// Any bytes, loaded and saved, come back as they were but for a lone LF, which is saved as CR LF.
TEST(TextModel, AnyBytesLoadedAndSavedComeBackButForLoneLf) {
    std::mt19937 random(20261218);
    for (int codePage : {932, 936, 949, 950, 1252}) {
        for (int round = 0; round < 40; ++round) {
            std::string bytes, expected;
            const int lines = 1 + static_cast<int>(random() % 30);
            for (int l = 0; l < lines; ++l) {
                // Lines stay well inside the line limit; the bytes are any but LF, whose lone
                // and CR LF forms are placed by the end of the line.
                const int length = static_cast<int>(random() % 120);
                for (int i = 0; i < length; ++i) {
                    char b = static_cast<char>(random() % 256);
                    if (b == '\n')
                        b = '\r';
                    bytes += b;
                    expected += b;
                }
                if (l + 1 == lines && random() % 2)
                    break;
                // An LF right after a CR of the line is a CR LF already.
                const bool lone = random() % 2 && (bytes.empty() || bytes.back() != '\r');
                bytes += lone ? "\n" : "\r\n";
                expected += "\r\n";
            }
            Editor e(codePage);
            e.load(bytes);
            ASSERT_EQ(e.text(), expected) << codePage << " round " << round;
        }
    }
}

TEST(TextModel, DoubleByteCharacterAcrossBlockBoundaryIsOneCell) {
    Editor e(949);
    // The lead byte is the last byte of the first 10240-byte block, its trail byte the first of
    // the next.
    std::string bytes;
    for (int i = 0; i < 102; ++i)
        bytes += repeat('a', 98) + "\r\n";
    bytes += repeat('b', kLoadBlockBytes - 1 - static_cast<int>(bytes.size())) + "\xB0\xA1";
    ASSERT_EQ(static_cast<unsigned char>(bytes[kLoadBlockBytes - 1]), 0xB0);
    e.load(bytes);
    const CEdtXJChar* last = e.view.XJCIndexToXJChar_(-1);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->GetCount(), 40);
    const EdtCharCell cell = last->CellAt(39);
    EXPECT_EQ(cell.lead, 0xB0);
    EXPECT_EQ(cell.ch, 0xA1);
    EXPECT_TRUE(e.text() == bytes);
}

TEST(TextModel, CutNeverSplitsADoubleByteCharacter) {
    Editor e(949);
    std::string syllables;
    for (int i = 0; i < 2100; ++i)
        syllables += "\xB0\xA1";
    e.load("x" + syllables);
    ASSERT_EQ(e.view.GetLineCount(), 2);
    EXPECT_EQ(e.view.XJCIndexToJCCount_(0, -1), 2048);
    EXPECT_EQ(e.line(1), syllables.substr(0, 53 * 2));
}

TEST(TextModel, FirstLineColumnShortensTheFirstLine) {
    Editor e;
    CEdtHGXJChar fragment;
    fragment.JFLoad(e.view, repeat('z', 5000), 0, 100, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(fragment.XJCIndexToJCCount_(0, -1), 1948);
    EXPECT_EQ(fragment.XJCIndexToJCCount_(1, -1), 2048);
}

TEST(TextModel, FileLoadTellsTheHostOfCutLinesAndSavesByBytes) {
    kq::testing::TempDir dir;
    Editor e;
    const std::string same = "sub Main()\r\n\t\xC7\xD1 = 1 ' \xB1\xDB\r\nend sub\r\n";
    dir.write("same.bas", same);
    ASSERT_EQ(e.view.LoadTextFile((dir / "same.bas").string()), 1);
    EXPECT_TRUE(e.ops.notes.empty());
    ASSERT_EQ(e.view.JFSave((dir / "out.bas").string()), 1);
    EXPECT_EQ(dir.read("out.bas"), same);

    dir.write("long.bas", "a\r\n" + repeat('L', 3000) + "\r\n");
    ASSERT_EQ(e.view.LoadTextFile((dir / "long.bas").string()), 1);
    ASSERT_EQ(e.ops.notes.size(), 1u);
    EXPECT_EQ(e.ops.notes[0].cutLines, 1);
    EXPECT_EQ(e.ops.notes[0].firstCutLine, 1);
}

TEST(TextModel, FailedLoadLeavesTextAndUndoAsTheyWere) {
    kq::testing::TempDir dir;
    Editor e;
    e.load("keep");
    e.caret(0, 4);
    e.type("!");
    ASSERT_EQ(e.view.IsYUndoable(), 1);
    EXPECT_EQ(e.view.LoadTextFile((dir / "missing.bas").string()), 0);
    EXPECT_EQ(e.view.LoadTextFile(dir.path().string()), 0); // opens, but cannot be read
    EXPECT_EQ(e.text(), "keep!");
    EXPECT_EQ(e.view.IsYUndoable(), 1);
    EXPECT_EQ(e.view.JFSave((dir / "no" / "such" / "folder.bas").string()), 0);
}

TEST(TextModel, LineLookupFollowsInsertsAndRemovals) {
    Editor e;
    e.load("0\r\n1\r\n2\r\n3\r\n4");
    int position = 1;
    e.view.AddTLine(position, std::string("\0N\0", 3));
    EXPECT_EQ(position, 2);
    EXPECT_EQ(e.line(2), "N");
    EXPECT_EQ(e.line(3), "2");
    EXPECT_EQ(e.view.RemoveTLines(0, 1), 1);
    EXPECT_EQ(e.line(0), "N");
    EXPECT_EQ(e.line(-1), "4");
    EXPECT_EQ(e.view.RemoveTLines(3, 9), 0);
    EXPECT_EQ(e.view.GetLineCount(), 3);
    EXPECT_EQ(e.view.XJCIndexToXJChar_(3), nullptr);
    EXPECT_EQ(e.view.XJCIndexToJCCount_(7, -5), -5);
}

TEST(TextModel, HitTestingAndCaretPoints) {
    Editor e;
    e.load("ab\xC7\xD1\tc\r\nxy");
    const CEdtXJChar& l = *e.view.XJCIndexToXJChar_(0);
    const CEdtDisplayStyle& s = e.options;
    // a, b: 8 each; the Korean cell 16; the tab stop is 3 spaces (24): from x 32 to 48.
    EXPECT_EQ(l.CalcFPWSum_(s, 3), 32);
    EXPECT_EQ(l.CalcFPWSum_(s, 4), 48);
    EXPECT_EQ(l.CalcFPWSum_(s, -1), 56);
    EXPECT_EQ(l.SBVRxToJCIndex_(s, 5, 1, nullptr), 1); // 60 % of "a" gives the index after it
    EXPECT_EQ(l.SBVRxToJCIndex_(s, 3, 1, nullptr), 0);
    EXPECT_EQ(l.SBVRxToJCIndex_(s, -20, 1, nullptr), 0);
    EXPECT_EQ(l.SBVRxToJCIndex_(s, 999, 1, nullptr), 5);
    int rest = -1;
    EXPECT_EQ(l.SBVRxToJCIndex_(s, 20, 0, &rest), 2);
    EXPECT_EQ(rest, 4);
    int x = 0, y = 0;
    e.view.NPositionToSBICPoint_(s, CEdtNPosition(1, 1), x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 16);
    e.caret(1, 1);
    EXPECT_TRUE(e.view.UpdateCaretPoint());
    EXPECT_EQ(e.view.m_caretX, 7);
    EXPECT_EQ(e.view.m_caretY, 16);
    EXPECT_FALSE(e.view.UpdateCaretPoint());
    CEdtNPosition p;
    e.view.SBVRPointToNPosition_(s, 9, 500, 0, p);
    EXPECT_EQ(p, CEdtNPosition(1, 1));
    EXPECT_EQ(CEdtGXJChar::XJCharToFSACount(*e.view.XJCIndexToXJChar_(0), 3, 0), 0);
}

TEST(TextModel, LeadingBlanksCountTabsByWeight) {
    Editor e;
    e.load("\t  \tx = 1");
    EXPECT_EQ(e.view.XJCIndexToFSACount(0, 3), 8);
    EXPECT_EQ(e.view.XJCIndexToFSACount(0, 1), 4);
    EXPECT_EQ(CEdtGXJChar::XJCharToFSACount(*e.view.XJCIndexToXJChar_(0), 3, 2), 4);
    EXPECT_EQ(e.view.XJCIndexToFSACount(4, 3), 0);
}

TEST(Positions, OrderEmptinessAndExtraction) {
    EXPECT_EQ(CEdtNPosition(3, 0).CompareNPosition(CEdtNPosition(2, 99)), 1);
    EXPECT_EQ(CEdtNPosition(2, 5).CompareNPosition(CEdtNPosition(2, 5)), 0);
    EXPECT_EQ(CEdtNPosition(2, 4).CompareNPosition(CEdtNPosition(2, 5)), -1);

    CEdtFCState s;
    s.m_caret.SetNPosition(1, 1);
    s.m_anchor = s.m_caret;
    EXPECT_EQ(s.IsEmpty(), 1);
    EXPECT_EQ(s.Contains(CEdtNPosition(1, 1)), 0);
    EXPECT_EQ(s.GetBegin(), s.m_caret);
    EXPECT_EQ(s.GetEnd(), s.m_caret);

    Editor e;
    e.load("l0\r\nl1 \xC7\xD1\xB1\xDB\r\nline2\r\nline3\r\nline4\r\nline5");
    e.select(3, 7, 5, 2);
    EXPECT_EQ(e.view.GetBegin(), CEdtNPosition(3, 7));
    EXPECT_EQ(e.view.GetEnd(), CEdtNPosition(5, 2));
    e.select(3, 2, 5, 2);
    EXPECT_EQ(e.view.GetSFCText(), "ne3\r\nline4\r\nli");
    e.select(1, 4, 2, 0); // after the first Korean syllable to the start of the next line
    CEdtHGXJChar fragment;
    ASSERT_EQ(e.view.ExtractText(e.view, fragment), 1);
    EXPECT_EQ(fragment.GetLineCount(), 2);
    EXPECT_EQ(fragment.GetSTLine(), "\xB1\xDB");
    e.select(1, 2, 1, 2);
    EXPECT_EQ(e.view.ExtractText(e.view, fragment), 0);
    e.select(1, 0, 9, 0);
    EXPECT_EQ(e.view.ExtractText(e.view, fragment), 0);
    EXPECT_EQ(fragment.GetLineCount(), 0);
}

TEST(Positions, StoreFormRoundTrips) {
    CFxAssignGroup store;
    CEdtNPosition p(12, 5);
    p.AGCacheNPosition("pos", store);
    EXPECT_EQ(store.GetString("pos"), "12,5");
    CEdtNPosition q;
    q.AGParseNPosition("pos", store);
    EXPECT_EQ(q, p);
    store.SetString("one", "7");
    q.AGParseNPosition("one", store);
    EXPECT_EQ(q, CEdtNPosition(7, -1));
    q.AGParseNPosition("absent", store);
    EXPECT_EQ(q, CEdtNPosition(-1, -1));
}

} // namespace
} // namespace kq::edt::test
