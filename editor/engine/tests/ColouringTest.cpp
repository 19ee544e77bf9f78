// Word runs, colour classes per cell, canonical case, and the definition scan's tables and marks.
#include "editor/engine/DefinitionScan.h"
#include "editor/engine/tests/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace kq::edt::test {
namespace {

// One digit per character: the colour class of each cell of a line.
std::string classes(const Editor& e, int line) {
    // A missing line gives an empty string, so a comparison with the expected digits fails instead
    // of the test reading through a null pointer.
    std::string out;
    const CEdtXJChar* l = e.view.XJCIndexToXJChar_(line);
    for (int i = 0; l && i < l->GetCount(); ++i)
        out += static_cast<char>('0' + l->CellAt(i).cls);
    return out;
}

std::string runs(Editor& e, const std::string& text) {
    e.load(text);
    CEdtWDResume division(&e.view);
    division.WDivide(*e.view.XJCIndexToXJChar_(0), 1, nullptr, 0);
    return division.GetWDResumeExp();
}

// The tables are filled by hand in place of a definition scan, with lower-case keys and the
// spelling to show as values. "print" is both a keyword and a variable, so that a case can tell
// which of the two wins.
struct Coloured : Editor {
    Coloured() {
        options.AddKeywords({"Print", "Dim", "As", "Byte", "Integer", "Sub", "End", "REM", "Len(", "LEN"}, 0);
        view.m_functions["add"] = "Add";
        view.m_variables["count"] = "Count";
        view.m_variables["print"] = "print";
        view.m_labels["loop1"] = "loop1";
        view.m_defines["led_on"] = "LED_ON";
        view.m_variables["\xC7\xD1"] = "\xC7\xD1";
    }
    // RCIAssignByXJCIndex() sets the classes and also corrects the letter case in the line itself,
    // which is why the case test below calls this and then reads the line.
    std::string colour(const std::string& text) {
        load(text);
        view.RCIAssignByXJCIndex(view, 0);
        return classes(*this, 0);
    }
};

TEST(Colouring, DividesLinesIntoRuns) {
    Editor e;
    EXPECT_EQ(runs(e, ""), "");
    // A run reads kind/length/start/text. "it's" with its quotes takes 6 cells from cell 6, so the
    // apostrophe inside opens no remark; the one at cell 13 does, and the quotes after it stay
    // part of the remark.
    EXPECT_EQ(runs(e, "a_1 = \"it's\" ' \"x\""),
              "Alnum/3/0/a_1, Misc/3/3/ = , Quoted/6/6/\"it's\", Misc/1/12/ , "
              "Remarked/5/13/' \"x\"");
    // A quote that is never closed runs to the end of the line.
    EXPECT_EQ(runs(e, "s = \"open"), "Alnum/1/0/s, Misc/3/1/ = , Quoted/5/4/\"open");
    // Lengths and starts count cells, not bytes: the two Korean characters are four bytes but a
    // run of length 2.
    EXPECT_EQ(runs(e, "&H1F \xC7\xD1\xB1\xDB"),
              "Misc/1/0/&, Alnum/3/1/H1F, Misc/1/4/ , DBC/2/5/\xC7\xD1\xB1\xDB");
}

TEST(Colouring, GivesEveryCellItsClass) {
    struct Case {
        const char* text;
        const char* cells;
    };
    // The digits are 1 keyword, 2 remark, 3 quoted text, 4 function, 5 variable, 6 label, 7
    // define, 8 number and 0 the rest. REM is coloured as a keyword and does not turn what follows
    // into a remark; the digits in x2 and &H1F are not numbers.
    const Case cases[] = {
        {"Print Count", "11111055555"},
        {"x = \"a'b\" ' c \"d\"", "00003333302222222"},
        {"REM note", "11100000"},
        {"y = 42 + x2 + &H1F", "000088000000000000"},
        {"print", "11111"}, // a keyword wins over a declared name
        {"Add(LED_ON)", "44407777770"},
        {"loop1: ' top", "666660022222"},
        {"\xC7\xD1 = 1", "50008"},
    };
    for (const Case& c : cases) {
        Coloured e;
        EXPECT_EQ(e.colour(c.text), c.cells) << c.text;
    }
}

TEST(Colouring, CorrectsLetterCaseOutsideDeclarations) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Only whole words change, so "dim" inside "dimension" stays. The name after #define is left
    // as typed while its body is corrected. A label keeps its typed case too, and quoted text and
    // remarks are not touched.
    const Case cases[] = {
        {"print count", "Print Count"},
        {"  dim count as byte", "  Dim count As Byte"}, // the declared name keeps its case
        {"dimension = len(x)", "dimension = LEN(x)"},
        {"#define led_on print", "#define led_on Print"},
        {"#define X count", "#define X Count"},
        {"LOOP1:", "LOOP1:"},
        {"x = \"print\" ' print", "x = \"print\" ' print"},
    };
    for (const Case& c : cases) {
        Coloured e;
        e.colour(c.typed);
        EXPECT_EQ(e.line(0), c.shown) << c.typed;
    }
}

TEST(Colouring, KeywordListsOnlyAdd) {
    Editor e;
    // The key "len" gives LEN although "Len(" was added first; m_allWords holds both, since the
    // bracket is part of the key there.
    e.options.AddKeywords({"Len(", "LEN"}, 0);
    e.options.AddKeywords({"Print", "two words", "\xC7\xD1"}, 0);
    EXPECT_EQ(e.options.m_keywords.at("len"), "LEN");
    EXPECT_EQ(e.options.m_allWords.at("len("), "Len(");
    EXPECT_EQ(e.options.m_allWords.at("len"), "LEN");
    EXPECT_EQ(e.options.m_keywords.count("print"), 1u);
    // A phrase with a space is kept among all words but is no keyword, and neither is a
    // double-byte word.
    EXPECT_EQ(e.options.m_keywords.count("two words"), 0u);
    EXPECT_EQ(e.options.m_allWords.count("two words"), 1u);
    EXPECT_EQ(e.options.m_keywords.count("\xC7\xD1"), 0u);
}

TEST(DefinitionScan, RecordsNamesAndMarksProcedureBlocks) {
    Editor e;
    e.load("' main loop\r\n"
           "sub Main()\r\n"
           "x = 1\r\n"
           "end sub\r\n"
           "\r\n"
           "y = 2\r\n"
           "Function Add(a as byte, b as byte) as integer\r\n"
           "  dim buf (16) as byte, s as string\r\n"
           "dim x\r\n"
           "End Function\r\n"
           "#define LED_ON 1\r\n"
           "#define 9x 1\r\n"
           "loop1:\r\n"
           "loop2: ' remark\r\n"
           "a = b:\r\n"
           ":\r\n"
           "sub Init\r\n"
           "\xC7\xD1\xB1\xDB:");
    e.view.ResetSymbols();
    // The lines go in order from the top, because the mark of a line depends on the block opened
    // above it: "x = 1" gets 4 only because "sub Main()" came first.
    for (int i = 0; i < e.view.GetLineCount(); ++i)
        e.view.XJCIndexToXJChar_(i)->SKCheck(e.view, i);
    std::string marks;
    for (int i = 0; i < e.view.GetLineCount(); ++i)
        marks += static_cast<char>('0' + e.view.XJCIndexToXJChar_(i)->m_scopeMark);
    // 2 opens a block, 4 continues it, 3 ends it and 1 lies outside. The remark directly above
    // "sub Main()" takes the 2 and the sub line gets 4; "Function Add" has no remark above it and
    // takes the 2 itself.
    EXPECT_EQ(marks, "244311244311111111");
    EXPECT_EQ(e.view.m_subs.at("main"), "Main");
    EXPECT_EQ(e.view.m_functions.at("add"), "Add");
    EXPECT_EQ(e.view.m_nameLines.at("add"), 6);
    EXPECT_EQ(e.view.m_nameLines.at("b"), 6);
    for (const char* v : {"a", "b", "buf", "s"})
        EXPECT_EQ(e.view.m_variables.count(v), 1u) << v;
    // "dim x" names no type and is not recorded. The same goes for "sub Init" without brackets and
    // for "#define 9x", whose name starts with a digit.
    EXPECT_EQ(e.view.m_variables.count("x"), 0u);
    EXPECT_EQ(e.view.m_variables.count("integer"), 0u);
    EXPECT_EQ(e.view.m_defines.at("led_on"), "LED_ON");
    EXPECT_EQ(e.view.m_defines.size(), 1u);
    EXPECT_EQ(e.view.m_labels.count("loop1"), 1u);
    EXPECT_EQ(e.view.m_labels.count("loop2"), 1u);
    EXPECT_EQ(e.view.m_labels.count("\xC7\xD1\xB1\xDB"), 1u);
    EXPECT_EQ(e.view.m_labels.size(), 3u);
    EXPECT_EQ(e.view.m_subs.count("init"), 0u);
    EXPECT_EQ(e.view.m_scanState, kScanOutside);
}

TEST(DefinitionScan, LabelAndDefineTests) {
    Editor e;
    std::string name, value;
    // `name` is read right after a call that succeeded; the test expects nothing of its content
    // after a refusal.
    EXPECT_EQ(IsLabelLine("loop1:", e.view, name), 1);
    EXPECT_EQ(name, "loop1");
    EXPECT_EQ(IsLabelLine("a = b:", e.view, name), 0);
    EXPECT_EQ(IsLabelLine(":", e.view, name), 0);
    EXPECT_EQ(ParseDefineLine("#define LED_ON  1 + 2", name, value), 1);
    EXPECT_EQ(name, "LED_ON");
    EXPECT_EQ(value, "1 + 2");
    EXPECT_EQ(ParseDefineLine("#define 9x 1", name, value), 0);
}

TEST(DefinitionScan, CompletionPrefixIsTheWordBeforeTheCaret) {
    Editor e;
    e.load("x = pri + 12 + \xC7\xD1\xB1\xDB");
    const CEdtXJChar& l = *e.view.XJCIndexToXJChar_(0);
    // The index is that of the last cell before the caret: 6 is the "i" of "pri". A number (11)
    // and a space (7) give no prefix.
    EXPECT_EQ(l.GetZSPString(6, e.view), "pri");
    EXPECT_EQ(l.GetZSPString(11, e.view), "");
    EXPECT_EQ(l.GetZSPString(7, e.view), "");
    EXPECT_EQ(l.GetZSPString(16, e.view), "\xC7\xD1\xB1\xDB");
}

TEST(DefinitionScan, BackgroundScanFillsTablesAndRests) {
    Editor e;
    e.load("sub A()\r\nend sub\r\nsub B()\r\nend sub");
    // A name that is not in the text shows that a pass drops old entries as well as adding new
    // ones.
    e.view.m_subs["gone"] = "gone";
    e.view.ScanStep(); // the fake clock stands still: the whole pass runs in one step
    EXPECT_EQ(e.view.m_subs.count("gone"), 0u);
    EXPECT_EQ(e.view.m_subs.size(), 2u);
    EXPECT_NE(e.view.m_lastPassEnd, 0u);
    // With the table emptied by hand, only a new pass can fill it. The rest lasts 4000 ms: at 3999
    // nothing happens, and one more starts the pass.
    e.view.m_subs.clear();
    e.clock.advance(3999);
    e.view.ScanStep();
    EXPECT_TRUE(e.view.m_subs.empty()); // resting
    e.clock.advance(1);
    e.view.ScanStep();
    EXPECT_EQ(e.view.m_subs.size(), 2u);
}

TEST(Colouring, TypedLineWaitsForTheLateRecolour) {
    Coloured e;
    e.load("x = 1");
    e.view.RCIAssignByXJCIndex(e.view, 0);
    e.caret(0, 5);
    e.type(" : print");
    EXPECT_TRUE(e.view.IsTimeRCIAEarly(e.view.Now()));
    EXPECT_EQ(classes(e, 0), "0000800000000"); // the new word has no class yet
    // The line is due 1800 ms after the typing, so the call at 1799 does nothing. The call that
    // recolours also turns "print" into "Print", and the next one returns false because nothing is
    // waiting any more.
    e.clock.advance(1799);
    EXPECT_FALSE(e.view.RecolourTypedLine());
    e.clock.advance(1);
    EXPECT_TRUE(e.view.RecolourTypedLine());
    EXPECT_FALSE(e.view.RecolourTypedLine());
    EXPECT_EQ(e.line(0), "x = 1 : Print");
    EXPECT_EQ(classes(e, 0), "0000800011111");
}

} // namespace
} // namespace kq::edt::test
