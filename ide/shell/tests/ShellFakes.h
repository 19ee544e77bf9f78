// What the shell's tests share: an editor control that keeps its text in memory, and a main
// window that records what the project commands show and answers their boxes and dialogs.
#pragma once

#include "ide/compiler/CompilerHost.h"
#include "ide/ladder/LadderHost.h"
#include "ide/shell/IdeRecords.h"
#include "ide/shell/ShellHost.h"
#include "ide/shell/SrcEditDispatch.h"

#include "testing/TempDir.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kq::shell::test {

// Keeps the shell's window and editor in memory so that project commands can run without a screen.
// Commands reach the editor through FakeWindow's editor(), and the tests read its text directly.
// What a test needs to see is recorded in public fields, and what it needs to decide is queued or
// flagged in them before the command runs. The remaining overrides do nothing or return a fixed
// value.
class FakeEditor : public SrcEditDispatch {
public:
    QWidget* widget() override { return nullptr; }
    void Find() override {}
    void Replace() override {}
    void Preference() override {}
    long SavePreference() override { return 1; }
    long LoadPreference() override { return 1; }
    long GetCurrentLine() override { return 0; }
    void Copy() override {}
    void Cut() override {}
    void Paste() override {}
    void Undo() override {}
    void Redo() override {}
    void SelectAll() override {}
    // Writes to writeTo; the first path is ignored.
    bool SaveText(const std::string& path, const std::string& writeTo) override;
    bool LoadText(const std::string& path) override;
    bool GotoLine(long) override { return true; }
    bool GotoLineAsk() override { return true; }
    void SetTextFocus() override {}
    void SetKeywordList(const std::string&) override {}
    void PrintText() override {}
    void ClearText() override { text.clear(); }
    void SetHelpTooltip(const std::string&, const std::string&) override {}
    bool SetDevice(const std::string&) override { return true; }
    void SetUserWordList(const std::string&) override {}
    void RefreshScreen() override {}
    std::string Preprocess(const std::string&, const std::string&) override { return {}; }
    void SetIconLink(const std::string&, const std::string&, const std::string&) override {}
    // Replaces the whole text, as a load does, but touches no file and cannot fail.
    long MakeText(const std::string& program) override {
        text = program;
        return 1;
    }

    std::string text;
    // Each flag makes its call return false before any file is read or written, and stays set
    // until the test clears it.
    bool failLoad = false;
    bool failSave = false;
};

// One noted message or question, compared by its exact text and title.
struct Box {
    std::string text;
    std::string title;
};

// One object stands for the shell's, the compiler's and the ladder's host, so messages from all
// three end up in the same list in the order they came.
class FakeWindow : public ShellHost, public SilentCompilerHost, public ladder::LadderHost {
public:
    // Boxes and questions.
    link::MsgResult messageBox(const std::string& text, const std::string& title, link::MsgIcon,
                               link::MsgButtons buttons) override;
    link::MsgResult askYesNoCancel(const std::string& text, const std::string& title) override;
    // The ladder's messages have their own icon type and no buttons, so they are noted once and
    // take no answer. The using line after this keeps the compiler host's overloads visible, which
    // the ones declared here would otherwise hide.
    void messageBox(const std::string& text, const std::string& title, ladder::MessageIcon) override {
        boxes.push_back({text, title});
    }
    using SilentCompilerHost::messageBox;
    void setStatusPanel(int panel, const std::string& text) override;
    void progress(int, int) override {}
    void stopMonitoring() override;
    void closeDebugTerminal() override {}
    void downloadAndRun() override {}
    void setRunEnabled(bool) override {}
    // Does nothing: a save requested through the window writes no file. Tests call mnuSave_Click
    // on the commands object instead.
    void mnuSave_Click() override {}
    std::optional<std::string> saveObjectDialog(const std::string&, const std::string&) override {
        return {};
    }
    std::optional<std::string> openObjectDialog(const std::string&) override { return {}; }
    void focusEditor() override {}
    void refreshEditor() override {}
    void showDebugTerminal() override {}
    SrcEditDispatch& editor() override { return edit; }
    std::optional<std::string> projectDialog(ProjectDialog kind, const std::string& filter) override;
    void setCaption(const std::string& text) override { caption = text; }
    // Only a few calls are noted by name, those whose order or presence a test may check; others
    // such as focusEditor leave no trace.
    void resetGotoBoxes() override { calls.push_back("resetGotoBoxes"); }
    void selectBasicTab() override { calls.push_back("selectBasicTab"); }
    void recentFilesChanged() override {}
    void clearBoardAndRails() override {}
    void clearLadderUndo() override {}
    void clearBookmarks() override {}
    void focusBoard() override { calls.push_back("focusBoard"); }
    // The board.
    void selectLadderTab() override {}
    void setScrollMax(int) override {}
    void setScrollValue(int) override {}
    void redrawLadder() override {}
    void printErrorMark(int, int) override {}
    void drawCursor() override {}
    void setMnemonicText(const std::string&) override {}
    void rebuildRamMap() override {}

    FakeEditor edit;
    // A Yes/No box adds two equal entries and any other box one, so a count of 2 can mean a single
    // question.
    std::vector<Box> boxes; // messages and questions, in order
    std::vector<std::string> calls;
    std::vector<ProjectDialog> dialogsShown;
    std::string caption;
    // The last text sent to status panel 4; texts for other panels are dropped.
    std::string panel4;
    // Answers, taken in order; an empty queue answers Cancel and a cancelled dialog.
    std::deque<link::MsgResult> answers;
    std::deque<std::optional<std::string>> files;
    // Points at the records' monitoring flag once a test has set it, and is not owned. While it is
    // null, stopMonitoring only notes the call.
    bool* monitoring = nullptr;
};

// A project in `dir`: the ladder drawn in the test notation (written through the records' ladder
// file, which leaves their grid as it was) and the BASIC text. Returns the ".kql" path.
std::string writeProject(IdeRecords& r, const testing::TempDir& dir, const std::string& name,
                         const std::string& ladderText, const std::string& basic);

} // namespace kq::shell::test
