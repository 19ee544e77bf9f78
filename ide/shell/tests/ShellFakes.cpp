// The recording window and the in-memory editor of the shell's tests.
#include "ShellFakes.h"

#include "ide/ladder/LadderNotation.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

namespace kq::shell::test {

// Gives the shell's tests an editor whose text is a plain string and a window that answers from
// queues. Saving and loading still use real files, so tests can check the bytes on disk, while the
// fail flags force an error without touching the file. Each box or dialog is recorded first and
// then answered from the front of its queue.
bool FakeEditor::SaveText(const std::string&, const std::string& writeTo) {
    return !failSave && platform::writeFileAtomic(writeTo, text);
}

// Reads into a local string first, so a failed load leaves the old text in place; clearing it is
// up to the caller.
bool FakeEditor::LoadText(const std::string& path) {
    std::string bytes;
    if (failLoad || !platform::readFile(path, bytes))
        return false;
    text = bytes;
    return true;
}

// An Ok box takes no answer. A Yes/No box is noted twice, here and in askYesNoCancel, and Cancel
// or an empty queue comes back as No.
link::MsgResult FakeWindow::messageBox(const std::string& text, const std::string& title, link::MsgIcon,
                                       link::MsgButtons buttons) {
    boxes.push_back({text, title});
    if (buttons == link::MsgButtons::Ok)
        return link::MsgResult::Ok;
    return askYesNoCancel(text, title) == link::MsgResult::Yes ? link::MsgResult::Yes : link::MsgResult::No;
}

link::MsgResult FakeWindow::askYesNoCancel(const std::string& text, const std::string& title) {
    boxes.push_back({text, title});
    if (answers.empty())
        return link::MsgResult::Cancel;
    const auto answer = answers.front();
    answers.pop_front();
    return answer;
}

void FakeWindow::setStatusPanel(int panel, const std::string& text) {
    if (panel == 4)
        panel4 = text;
}

void FakeWindow::stopMonitoring() {
    calls.push_back("stopMonitoring");
    if (monitoring)
        *monitoring = false;
}

std::optional<std::string> FakeWindow::projectDialog(ProjectDialog kind, const std::string&) {
    dialogsShown.push_back(kind);
    if (files.empty())
        return std::nullopt;
    auto file = files.front();
    files.pop_front();
    return file;
}

std::string writeProject(IdeRecords& r, const testing::TempDir& dir, const std::string& name,
                         const std::string& ladderText, const std::string& basic) {
    const std::string path = (dir / (name + ".kql")).string();
    ladder::LadderGrid drawn;
    ladder::parseLadderNotation(drawn, ladderText);
    // The ladder check and the writer work on the grid in r, so the drawn one is swapped in and
    // the original put back afterwards.
    std::swap(r.grid, drawn);
    EXPECT_EQ(r.ladderCompile.FindLadderEnd(), 0);
    EXPECT_TRUE(r.ladderFile.WriteLadderFile(path));
    std::swap(r.grid, drawn);
    dir.write(name + ".KQb", basic);
    return path;
}

} // namespace kq::shell::test
