// New, Open, the recent entries, Save, Save As, Import, the open driver, the close question and
// the start-up's project, with the dialogs answered by the test.
#include "ShellFakes.h"

#include "ide/ladder/LadderNotation.h"
#include "ide/shell/IdeRecords.h"
#include "ide/shell/ProjectCommands.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace kq::shell::test {
namespace {

using link::MsgResult;

// Runs the project commands on real files in a temporary folder, with a window that only records
// what it is shown. The checks then look at the project's state in r, at the texts and calls the
// window noted, and at the bytes on disk. Answers go into w.answers and dialog results into
// w.files before the command that uses them; both are taken from the front, and an empty queue
// counts as Cancel. A project is a pair of files, the ladder and the BASIC text, so a refused or
// cancelled command is checked for leaving its files, path and flags alone.
class ProjectCommandsTest : public ::testing::Test {
protected:
    // Links the parts that the member initialisers leave apart. Without the monitoring pointer the
    // window's stopMonitoring would only note the call, and the test that Open stops the monitor
    // would fail.
    ProjectCommandsTest() {
        r.compiler.setHost(&w);
        w.monitoring = &r.linkState.monitoring;
    }

    // Only writes the two files; nothing is opened. A test then sets ProjectPath and calls doOpen,
    // or reaches the file through a command.
    std::string makeProject(const std::string& name, const std::string& ladderText,
                            const std::string& basic) {
        return writeProject(r, dir, name, ladderText, basic);
    }
    // The argument "none" counts as given and asks for a new project, so the recent slots play no
    // part.
    void startUntitled() { cmd.openAtStartup("none", true); }
    // Compares the whole text with every box so far, so a box from an earlier step of the same
    // test still counts. Where order or repetition matters, tests look at w.boxes directly.
    bool shown(const std::string& text) const {
        for (const Box& b : w.boxes)
            if (b.text == text)
                return true;
        return false;
    }

    // Members are built in this order and destroyed in reverse: r and cmd hold on to w, so it has
    // to come before them, and xdg is in place for as long as they exist.
    testing::ScopedXdgHome xdg;
    testing::TempDir dir;
    FakeWindow w;
    IdeRecords r{w, w, w};
    ProjectCommands cmd{r, w, w};
};

// An empty argument with false means that none was given, and the fresh settings name no recent
// file. The untitled caption is in lower case with one space before the bracket, while a named
// project gets two.
TEST_F(ProjectCommandsTest, StartupWithoutARecentFileIsUntitled) {
    cmd.openAtStartup({}, false);
    EXPECT_EQ(r.project.ProjectPath, "Untitled.KQl");
    EXPECT_EQ(w.caption, "Keldar Studio [ untitled.kql ]");
    EXPECT_TRUE(r.project.Saved);
    EXPECT_TRUE(w.boxes.empty());
}

TEST_F(ProjectCommandsTest, StartupOpensTheRecentFileOrSaysItIsGone) {
    const std::string path = makeProject("recent", "|P0| - (M0)\n[END]", "PRINT 1\r\n");
    r.settings.setRecentSlot(1, path);
    cmd.openAtStartup({}, false);
    EXPECT_EQ(r.project.ProjectPath, path);
    EXPECT_EQ(w.caption, "Keldar Studio  [ " + path + " ]"); // in its own letter case
    EXPECT_EQ(w.edit.text, "PRINT 1\r\n");
    EXPECT_EQ(r.grid.at(0, 0).Kind, ladder::NoContact);

    // The second start reuses the same records, so the emptied editor shows that the text of the
    // first project does not survive a failed start. The pair of quotes round the argument is gone
    // from the message.
    const std::string gone = (dir / "gone.kql").string();
    cmd.openAtStartup("\"" + gone + "\"", true);
    EXPECT_TRUE(shown("File not found : " + gone));
    EXPECT_EQ(r.project.ProjectPath, "Untitled.KQl");
    EXPECT_TRUE(w.edit.text.empty());
}

// At start-up there is no earlier project to fall back on, so a ladder that fails to load ends in
// the untitled one, unlike the same failure from the Open command.
TEST_F(ProjectCommandsTest, UnreadableLadderAtStartupStartsAnUntitledProject) {
    dir.write("bad.kql", "VRLD1000");
    dir.write("bad.KQb", "PRINT 2\r\n");
    cmd.openAtStartup((dir / "bad.kql").string(), true);
    EXPECT_TRUE(shown("This is old version File Format :" + (dir / "bad.kql").string()));
    EXPECT_EQ(r.project.ProjectPath, "Untitled.KQl");
    // A save now can never overwrite the file that failed.
    w.files.push_back(std::nullopt);
    // The project is untitled, so Save asks for a name; the dialog is cancelled and nothing is
    // written.
    cmd.mnuSave_Click();
    EXPECT_EQ(dir.read("bad.kql"), "VRLD1000");
}

TEST_F(ProjectCommandsTest, UnreadableLadderLeavesThePreviousProjectOpenAndUntouched) {
    const std::string good = makeProject("good", "|P0| - (M0)\n[END]", "PRINT 1\r\n");
    // doOpen loads whatever ProjectPath names, so the path has to be set first. It leaves the
    // recent slots alone, which is why slot 1 is still "none" at the end.
    r.project.ProjectPath = good;
    ASSERT_TRUE(cmd.doOpen());
    const std::string caption = w.caption;
    dir.write("bad.kql", "VRLD3000\x01"); // cut off inside its first cell
    // The extension is right, so the file passes the name check and fails only while its cells are
    // read. Grid, text, path and caption must all still be those of the good project.
    w.files.push_back((dir / "bad.kql").string());
    cmd.mnuOpen_Click();
    EXPECT_TRUE(shown("File Format Error :" + (dir / "bad.kql").string()));
    EXPECT_EQ(r.project.ProjectPath, good);
    EXPECT_EQ(w.caption, caption);
    EXPECT_EQ(r.grid.at(0, 0).Kind, ladder::NoContact);
    EXPECT_EQ(r.grid.at(1, 0).Text, "END");
    EXPECT_EQ(w.edit.text, "PRINT 1\r\n");
    EXPECT_EQ(r.settings.recentSlot(1), "none");
}

TEST_F(ProjectCommandsTest, OpenRefusesAnotherExtensionAndLoadsBothFiles) {
    startUntitled();
    // This file is never created: the name alone is enough for the refusal.
    w.files.push_back((dir / "notes.txt").string());
    cmd.mnuOpen_Click();
    EXPECT_TRUE(shown("You can't read this format ! "));
    EXPECT_EQ(r.project.ProjectPath, "Untitled.KQl");

    const std::string path = makeProject("Prog", "|P1| - (M1)\n[END]", "A = 1\r\n");
    // An unsaved project makes Open ask first. The No discards the change, and only then is the
    // path taken from w.files.
    r.project.Saved = false;
    w.answers = {MsgResult::No};
    w.files.push_back(path);
    cmd.mnuOpen_Click();
    EXPECT_EQ(r.project.ProjectPath, path);
    // The caption names the file as it is on disk, "Prog" and all.
    EXPECT_EQ(w.caption, "Keldar Studio  [ " + path + " ]");
    EXPECT_EQ(w.edit.text, "A = 1\r\n");
    EXPECT_TRUE(r.project.Saved);
    // Opening leaves the project saved but its BASIC marked as changed; the two flags are
    // independent.
    EXPECT_TRUE(r.project.BasicChanged);
    EXPECT_EQ(r.settings.recentSlot(1), path);
    EXPECT_EQ(w.calls.back(), "selectBasicTab");
}

// The ladder opens in both halves of this test and only the BASIC text is lacking. The stale text
// is put in beforehand because leaving it would let a later save write one project's program into
// another's file.
TEST_F(ProjectCommandsTest, MissingOrUnreadableBasicTextLeavesTheEditorEmpty) {
    const std::string path = makeProject("p", "[END]", "OLD\r\n");
    std::filesystem::remove(dir / "p.KQb");
    w.edit.text = "previous project's text";
    w.files.push_back(path);
    cmd.mnuOpen_Click();
    EXPECT_TRUE(shown("KQB file not found. "));
    EXPECT_TRUE(w.edit.text.empty());

    dir.write("p.KQb", "NEW\r\n");
    w.edit.text = "previous project's text";
    // The file exists this time but the editor refuses it, which gives another message than the
    // missing file. The fake keeps its old text on a failed load, so the emptying has to come from
    // the command.
    w.edit.failLoad = true;
    w.files.push_back(path);
    cmd.mnuOpen_Click();
    EXPECT_TRUE(shown("Open Error:" + (dir / "p.KQb").string()));
    EXPECT_TRUE(w.edit.text.empty());
}

TEST_F(ProjectCommandsTest, SaveOnAnUntitledProjectAsksForANameAndWritesBothFiles) {
    startUntitled();
    w.edit.text = "PRINT 5\r\n";
    // The name is given without an extension; Save adds ".KQl" for the ladder and derives "a.KQb"
    // from it.
    w.files.push_back((dir / "a").string());
    cmd.mnuSave_Click();
    const std::string path = (dir / "a.KQl").string();
    EXPECT_EQ(r.project.ProjectPath, path);
    // An empty ladder is written as this one character. It needs no END, unlike a ladder that has
    // cells.
    EXPECT_EQ(dir.read("a.KQl"), "X");
    EXPECT_EQ(dir.read("a.KQb"), "PRINT 5\r\n");
    EXPECT_EQ(w.caption, "Keldar Studio  [ " + path + " ]");
    EXPECT_TRUE(r.project.Saved);
    EXPECT_FALSE(r.project.SaveCancelled);
    EXPECT_EQ(r.settings.recentSlot(1), path);
}

TEST_F(ProjectCommandsTest, SaveAsOntoAnExistingFileAnsweredNoKeepsThePath) {
    const std::string mine = makeProject("mine", "[END]", "");
    const std::string other = makeProject("other", "|P0| - (M0)\n[END]", "KEEP\r\n");
    r.project.ProjectPath = mine;
    w.files.push_back(other);
    // The No is for the overwrite question, which comes after the file is chosen and before the
    // path changes. The plain Save that follows therefore goes to "mine" and leaves the other
    // project's text alone.
    w.answers = {MsgResult::No};
    cmd.mnuSaveAs_Click();
    EXPECT_EQ(w.boxes.back().text, "Overwrite ? [" + other + "] ");
    EXPECT_EQ(r.project.ProjectPath, mine);
    EXPECT_TRUE(r.project.SaveCancelled);
    EXPECT_EQ(w.calls.back(), "focusBoard");
    cmd.mnuSave_Click();
    EXPECT_EQ(dir.read("other.KQb"), "KEEP\r\n");
}

TEST_F(ProjectCommandsTest, RefusedSaveAsLeavesTheProjectAndCountsAsCancelled) {
    const std::string mine = makeProject("mine", "[END]", "MINE\r\n");
    cmd.openAtStartup(mine, true);
    // Puts the project in the first recent entry, so that a refused Save As that had already
    // recorded the new name would be noticed.
    r.recent.UpdateRecentFiles(mine);
    // A ladder without its END cell: the save driver refuses to write it.
    ladder::parseLadderNotation(r.grid, "|P0| - (M0)");
    // A marker rather than a real caption: any call to setCaption during the refused save would
    // replace it.
    w.caption = "unchanged";
    w.files.push_back((dir / "first").string());
    cmd.mnuSaveAs_Click();
    EXPECT_TRUE(shown("END Command Not Found !"));
    EXPECT_FALSE(std::filesystem::exists(dir / "first.KQl"));
    EXPECT_EQ(r.project.ProjectPath, mine);
    EXPECT_EQ(w.caption, "unchanged");
    EXPECT_EQ(r.recent.caption(1), mine);
    EXPECT_TRUE(r.project.SaveCancelled);
    // Save refused in the same way also counts as cancelled.
    r.project.SaveCancelled = false;
    cmd.mnuSave_Click();
    EXPECT_TRUE(r.project.SaveCancelled);
}

// New asks about unsaved work, and Yes on an untitled project leads to the Save As dialog.
// Cancelling there has to stop New as well, or the text would be cleared without having been
// saved.
TEST_F(ProjectCommandsTest, NewStopsWhenTheAskedForSaveAsIsCancelled) {
    startUntitled();
    w.edit.text = "unsaved work";
    r.project.Saved = false;
    w.answers = {MsgResult::Yes};
    w.files.push_back(std::nullopt);
    cmd.mnuNew_Click();
    ASSERT_EQ(w.dialogsShown, std::vector<ProjectDialog>{ProjectDialog::SaveAs});
    EXPECT_EQ(w.edit.text, "unsaved work");
    EXPECT_FALSE(r.project.Saved);

    // Cancel at the question stops as well; No goes on and discards.
    w.answers = {MsgResult::Cancel};
    cmd.mnuNew_Click();
    EXPECT_EQ(w.edit.text, "unsaved work");
    w.answers = {MsgResult::No};
    cmd.mnuNew_Click();
    EXPECT_TRUE(w.edit.text.empty());
    EXPECT_TRUE(r.project.Saved);
}

// New and Import refuse while monitoring and change nothing; Import does so before its dialog
// appears. Open stops the monitor instead, even here, where the empty queue cancels its dialog.
TEST_F(ProjectCommandsTest, NewAndImportRefuseWhileMonitoringOpenStopsTheMonitor) {
    startUntitled();
    r.linkState.monitoring = true;
    w.edit.text = "x";
    cmd.mnuNew_Click();
    EXPECT_TRUE(shown("You can't use Monitoring mode ! "));
    EXPECT_EQ(w.edit.text, "x");
    cmd.mnuImport_Click();
    EXPECT_TRUE(w.dialogsShown.empty());
    cmd.mnuOpen_Click();
    EXPECT_FALSE(r.linkState.monitoring);
}

TEST_F(ProjectCommandsTest, FailedBasicSaveIsReportedAndTheProjectStaysUnsaved) {
    const std::string path = makeProject("p", "[END]", "");
    r.project.ProjectPath = path;
    r.project.Saved = false;
    // Only the BASIC half fails. The project as a whole must still count as unsaved, or a later
    // close would not ask and the text would be lost.
    w.edit.failSave = true;
    cmd.mnuSave_Click();
    EXPECT_TRUE(shown("File Save Error :" + (dir / "p.KQb").string()));
    EXPECT_FALSE(r.project.Saved);
    // Closing then keeps the window open rather than losing the text.
    w.answers = {MsgResult::Yes};
    EXPECT_FALSE(cmd.QueryUnload());
}

// QueryUnload returns true when the window may close. It asks nothing for a saved project, and a
// false result alone does not say whether a save took place.
TEST_F(ProjectCommandsTest, CloseQuestion) {
    startUntitled();
    EXPECT_TRUE(cmd.QueryUnload());
    EXPECT_TRUE(w.boxes.empty());
    r.project.Saved = false;
    w.answers = {MsgResult::Cancel};
    EXPECT_FALSE(cmd.QueryUnload());
    w.answers = {MsgResult::No};
    EXPECT_TRUE(cmd.QueryUnload());
    // Yes on the untitled project shows the save dialog and keeps the window open.
    w.answers = {MsgResult::Yes};
    // The save succeeds, yet this close is still refused; the next call finds the project saved
    // and lets it go.
    w.files.push_back((dir / "named").string());
    EXPECT_FALSE(cmd.QueryUnload());
    EXPECT_TRUE(r.project.Saved);
    EXPECT_TRUE(cmd.QueryUnload());
    // A ladder without END keeps it open too.
    ladder::parseLadderNotation(r.grid, "|P0| - (M0)");
    r.project.Saved = false;
    w.answers = {MsgResult::Yes};
    EXPECT_FALSE(cmd.QueryUnload());
    EXPECT_EQ(w.boxes.back().text, "END Command Not Found at Ladder Section!");
    EXPECT_EQ(w.boxes.back().title, "KELDAR  Ladder Error !");
}

// The file ends at END: before a save that leaves out rows below it the user is told which and may
// cancel, on every road that saves; a cancelled save writes nothing and the project stays changed.
TEST_F(ProjectCommandsTest, ASaveThatLeavesOutRowsBelowEndAsksFirst) {
    const std::string path = makeProject("p", "|P0| - (M0)\n[END]", "OLD\r\n");
    cmd.openAtStartup(path, true);
    // Draws from row 3 on, and the blank line counts as a row: P1 is in row 3, row 4 is empty and
    // P2 is in row 5. END stays in row 1, hence "rows 3 - 5" in the question.
    ladder::parseLadderNotation(r.grid, "|P1| - (M1)\n\n|P2| - (M2)", 3);
    r.project.Saved = false;
    w.edit.text = "NEW\r\n";
    const std::string ladderBefore = dir.read("p.kql");
    const std::string question = "The ladder after END (rows 3 - 5) will not be saved.\r\n"
                                 "Do you want to save without it ?";
    // A cancelled save has to leave both files as they were, since writing just one would pair a
    // new ladder with old text or the reverse. The project must also stay marked as changed.
    const auto untouched = [&] {
        EXPECT_EQ(dir.read("p.kql"), ladderBefore);
        EXPECT_EQ(dir.read("p.KQb"), "OLD\r\n");
        EXPECT_FALSE(r.project.Saved);
    };

    w.answers = {MsgResult::No};
    cmd.mnuSave_Click();
    ASSERT_EQ(w.boxes.size(), 2u); // the fake window notes a Yes/No box and its answer
    EXPECT_EQ(w.boxes[0].text, question);
    EXPECT_EQ(w.boxes[0].title, "Keldar Studio  Message");
    EXPECT_TRUE(r.project.SaveCancelled); // Download and Run's AutoSave stops here
    untouched();

    w.files.push_back((dir / "copy").string());
    w.answers = {MsgResult::No};
    cmd.mnuSaveAs_Click();
    EXPECT_EQ(w.boxes.back().text, question);
    EXPECT_FALSE(std::filesystem::exists(dir / "copy.KQl"));
    EXPECT_EQ(r.project.ProjectPath, path);
    untouched();

    // The close question and New: Yes to saving the change, then No keeps the window and the work.
    w.answers = {MsgResult::Yes, MsgResult::No};
    EXPECT_FALSE(cmd.QueryUnload());
    w.answers = {MsgResult::Yes, MsgResult::No};
    cmd.mnuNew_Click();
    EXPECT_EQ(w.edit.text, "NEW\r\n");
    EXPECT_EQ(r.grid.at(5, 0).Text, "P2");
    untouched();

    // Language -1 gives the Korean wording with the same row numbers. It is set back to 0 below
    // before the test goes on.
    r.setLanguage(-1);
    w.boxes.clear();
    w.answers = {MsgResult::No};
    cmd.mnuSave_Click();
    EXPECT_EQ(w.boxes.at(0).text,
              "END 뒤의 레더(3 - 5 행)는 저장되지 않습니다.\r\n그 부분을 빼고 저장하시겠습니까?");
    untouched();
    r.setLanguage(0);

    // Yes saves as before: the file ends at END. A project saved since then is not asked again,
    // as Download and Run's second save after the ladder build.
    w.boxes.clear();
    w.answers = {MsgResult::Yes};
    cmd.mnuSave_Click();
    EXPECT_TRUE(r.project.Saved);
    EXPECT_EQ(dir.read("p.KQb"), "NEW\r\n");
    const std::string saved = dir.read("p.kql");
    EXPECT_NE(saved.find("END"), std::string::npos);
    EXPECT_EQ(saved.find("P1"), std::string::npos);
    cmd.mnuSave_Click();
    // Still the two entries of the one question above, so the second save asked nothing.
    EXPECT_EQ(w.boxes.size(), 2u);
}

TEST_F(ProjectCommandsTest, RecentEntries) {
    const std::string a = makeProject("a", "[END]", "A\r\n");
    const std::string b = makeProject("b", "[END]", "B\r\n");
    const std::string c = makeProject("c", "[END]", "C\r\n");
    r.settings.setRecentSlot(1, a);
    r.settings.setRecentSlot(2, b);
    r.settings.setRecentSlot(3, c);
    r.settings.setRecentSlot(4, (dir / "gone.kql").string());
    // The entries are held in memory, so slots written straight to the settings show up only after
    // a load.
    r.recent.load();
    startUntitled();

    cmd.mnuLastOpen_Click(3);
    EXPECT_EQ(r.project.ProjectPath, c);
    EXPECT_EQ(w.edit.text, "C\r\n");
    EXPECT_EQ(r.recent.caption(1), c);
    // The opened entry trades places with the first one: a, b, c becomes c, b, a. Moving the
    // others down would have put b in the third place.
    EXPECT_EQ(r.recent.caption(3), a);
    EXPECT_EQ(r.settings.recentSlot(3), a);

    cmd.mnuLastOpen_Click(4);
    EXPECT_TRUE(shown("Open Error:" + (dir / "gone.kql").string()));
    EXPECT_EQ(r.project.ProjectPath, c);

    // The extension decides here: this file exists, but it is refused by its name and the open
    // project stays.
    dir.write("sister.qxl", "VRLD3000");
    r.settings.setRecentSlot(4, (dir / "sister.qxl").string());
    r.recent.load();
    cmd.mnuLastOpen_Click(4);
    EXPECT_TRUE(shown("Can't Open this format:" + (dir / "sister.qxl").string()));
    EXPECT_EQ(r.project.ProjectPath, c);
}

TEST_F(ProjectCommandsTest, ImportMarksTheProjectChangedButKeepsItsPath) {
    const std::string path = makeProject("p", "[END]", "");
    const std::string more = makeProject("more", "|P5| - (M5)\n[END]", "");
    r.project.ProjectPath = path;
    ASSERT_TRUE(cmd.doOpen());
    w.caption = "before";
    w.files.push_back(more);
    cmd.mnuImport_Click();
    EXPECT_EQ(r.project.ProjectPath, path);
    EXPECT_EQ(w.caption, "before");
    EXPECT_FALSE(r.project.Saved);
    EXPECT_EQ(w.panel4, "Modified");
    // The project's own ladder has END in row 0, so the imported row arrives below it in row 1.
    EXPECT_EQ(r.grid.at(1, 0).Kind, ladder::NoContact);
    EXPECT_EQ(r.grid.at(1, 0).Text, "P5");
}

} // namespace
} // namespace kq::shell::test
