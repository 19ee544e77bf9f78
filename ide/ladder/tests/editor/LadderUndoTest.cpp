// The undo ring: how many snapshots come back after runs of edits and undos, which rows a
// snapshot holds, and the message of an empty ring.
#include "EditorFixture.h"

namespace kq::ladder::test {
namespace {

// Edit k writes the text "Ek" into row 1, column 0 after a snapshot, so each state is known.
struct UndoBench : EditorBench {
    int edits = 0;
    UndoBench() { draw("[END]", 9); }
    void edit() {
        editor.SaveUndoSnapshot();
        cell(1, 0).Text = "E" + std::to_string(++edits);
    }
    // Undoes until the message comes; returns the texts seen after each successful undo.
    std::vector<std::string> undoAll() {
        std::vector<std::string> seen;
        while (editor.UndoLastEdit())
            seen.push_back(cell(1, 0).Text);
        return seen;
    }
};

std::vector<std::string> states(std::initializer_list<int> edits) {
    std::vector<std::string> out;
    for (const int e : edits)
        out.push_back(e == 0 ? "" : "E" + std::to_string(e));
    return out;
}

TEST(LadderUndo, CountsOfRestorableSnapshots) {
    struct Case {
        int firstEdits, undos, laterEdits;
        std::vector<std::string> expected; // the text after each further undo
    };
    const Case cases[] = {
        {1, 0, 0, states({0})},
        {19, 0, 0, states({18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0})},
        {20, 0, 0, states({19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1})},
        {25, 0, 0, states({24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6})},
        // After the undo the grid shows E24; the new edit's snapshot holds it.
        {25, 1, 1, states({24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7})},
        {10, 3, 1, states({7, 6, 5, 4, 3, 2, 1, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.firstEdits << " edits, " << c.undos << " undos");
        UndoBench b;
        for (int k = 0; k < c.firstEdits; ++k)
            b.edit();
        for (int k = 0; k < c.undos; ++k)
            ASSERT_TRUE(b.editor.UndoLastEdit());
        for (int k = 0; k < c.laterEdits; ++k)
            b.edit();
        EXPECT_EQ(b.undoAll(), c.expected);
        ASSERT_EQ(b.messages().size(), 1u);
        EXPECT_EQ(b.messages()[0].text, "There is no information for Undo");
        EXPECT_EQ(b.messages()[0].title, "Keldar Studio  Ladder Error !");
    }
}

TEST(LadderUndo, ASnapshotHoldsRowsUpToTheRowBelowEnd) {
    EditorBench b;
    b.draw("@10\n[END]");
    b.cell(11, 0).Text = "kept";
    b.cell(12, 0).Text = "after";
    b.editor.SaveUndoSnapshot();
    EXPECT_EQ(b.view.ScrollMax, 10);
    b.cell(11, 0).Text = "changed";
    b.cell(12, 0).Text = "changed too";
    b.cell(5, 3).Kind = Coil;
    b.cell(5, 3).Address = 7;
    b.editor.mnuLadderUndo_Click();
    EXPECT_EQ(b.cell(11, 0).Text, "kept");
    EXPECT_EQ(b.cell(12, 0).Text, "changed too");
    EXPECT_EQ(b.cell(5, 3).Kind, Empty);
    EXPECT_EQ(b.cell(5, 3).Address, 7); // the compiler's fields are not part of a snapshot
    EXPECT_EQ(b.board.modified, 1);
    EXPECT_EQ(b.board.redraws, 1);
}

TEST(LadderUndo, UndoToAnEmptyGridTakesBackWhatWasDrawnAnywhere) {
    EditorBench b;
    b.cell(40, 1).Text = "'note";
    b.at(300, 5);
    b.key(Key::F3);
    EXPECT_EQ(b.cell(300, 5).Kind, NoContact);
    b.editor.mnuLadderUndo_Click();
    EXPECT_EQ(b.kinds(300), "0000000000000000");
    EXPECT_EQ(b.cell(40, 1).Text, "'note");
}

TEST(LadderUndo, OpeningAProjectEmptiesTheRing) {
    EditorBench b;
    b.key(Key::F3);
    b.undo.clear();
    b.editor.mnuLadderUndo_Click();
    EXPECT_EQ(b.messageTexts(), std::vector<std::string>{"There is no information for Undo"});
    EXPECT_EQ(b.board.modified, 1); // from the key only
}

} // namespace
} // namespace kq::ladder::test
