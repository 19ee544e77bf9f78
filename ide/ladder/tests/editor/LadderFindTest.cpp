// Goto and Search: the row that comes to the top, the cursor, the resume column, the restart
// after a search that found nothing, and the box staying open or closing.
#include "EditorFixture.h"

namespace kq::ladder::test {
namespace {

TEST(LadderGoto, NumbersMoveTheViewOrKeepTheBoxOpen) {
    struct Case {
        const char* text;
        GotoOutcome outcome;
        int topRow; // -1: unchanged
    };
    const Case cases[] = {
        {"12", GotoOutcome::Close, 11},    {"0", GotoOutcome::Close, -1},
        {"", GotoOutcome::Close, -1},      {"abc", GotoOutcome::Close, -1},
        {"2.5", GotoOutcome::Close, 1},    {"3.5", GotoOutcome::Close, 3},
        {" 7x", GotoOutcome::Close, 6},    {"40", GotoOutcome::StayOpen, -1},
        {"-3", GotoOutcome::StayOpen, -1}, {"99999", GotoOutcome::Close, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EditorBench b;
        b.editor.setScrollMax(40);
        b.at(5, 4);
        EXPECT_EQ(b.editor.gotoLine(c.text), c.outcome);
        if (c.topRow < 0) {
            EXPECT_EQ(b.view.TopRow, 0);
            EXPECT_EQ(b.view.CursorRow, 5);
            continue;
        }
        EXPECT_EQ(b.view.TopRow, c.topRow);
        EXPECT_EQ(b.view.CursorRow, c.topRow);
        EXPECT_EQ(b.view.CursorCol, 0);
        EXPECT_EQ(b.view.CursorY, b.view.SymbolHeight);
        EXPECT_EQ(b.board.scrollValue, c.topRow);
        EXPECT_GE(b.board.redraws, 1);
    }
}

TEST(LadderSearch, FindsSubstringsCaseInsensitivelyAndResumesInTheRow) {
    EditorBench b;
    b.draw("@40\n- - - [MOV D0,D1] . |d1|\n@60\n[END]\n|MOV|");
    b.at(30, 0);
    b.editor.search("mov");
    EXPECT_EQ(b.view.CursorRow, 40);
    EXPECT_EQ(b.view.CursorCol, 3);
    EXPECT_EQ(b.view.TopRow, 39);
    EXPECT_EQ(b.view.CursorY, 2 * b.view.SymbolHeight + b.view.Csai);
    EXPECT_EQ(b.view.SearchResumeColumn, 4);
    b.editor.search("D1");
    EXPECT_EQ(b.view.CursorCol, 5);
    // Nothing after the END cell is searched.
    b.editor.search("mov");
    ASSERT_EQ(b.messageTexts(), std::vector<std::string>{"Not Found [mov] "});
    EXPECT_EQ(b.messages()[0].title, "Keldar Studio  Error !");
    EXPECT_EQ(b.view.CursorRow, 40);
    EXPECT_TRUE(b.view.SearchRestart);
    // The next search starts again at row 0, column 0, wherever the cursor is.
    b.at(50, 0);
    b.editor.search("MOV");
    EXPECT_EQ(b.view.CursorRow, 40);
    EXPECT_EQ(b.view.LastSearchText, "MOV");
    // The END cell itself matches.
    b.editor.search("end");
    EXPECT_EQ(b.view.CursorRow, 60);
}

TEST(LadderSearch, RowZeroStaysOnTopAndBelowEndRunsToTheLastRow) {
    EditorBench b;
    b.draw("- |X1|\n[END]");
    b.at(0, 0);
    b.editor.search("x1");
    EXPECT_EQ(b.view.TopRow, 0);
    EXPECT_EQ(b.view.CursorRow, 0);
    EXPECT_EQ(b.view.CursorY, b.view.SymbolHeight);

    b.product.LanguageFlag = -1;
    b.at(2, 0);
    const int cursorDraws = b.board.cursorDraws;
    b.editor.search("zz");
    ASSERT_EQ(b.messages().size(), 1u);
    EXPECT_EQ(
        utf8FromKorean(b.messages()[0].text),
        "문서의 끝까지 zz을 찾을 수 없습니다. \r\n\r\n다음 검색부터는 문서의 맨처음부터 검색을 시작합니다.");
    EXPECT_EQ(b.view.CursorRow, 2);
    EXPECT_EQ(b.board.cursorDraws, cursorDraws + 1);
}

} // namespace
} // namespace kq::ladder::test
