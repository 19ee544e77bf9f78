// The project commands of the File menu and the open driver.
#include "ide/shell/ProjectCommands.h"

#include "ide/shell/ProjectNames.h"
#include "ide/texts/FileQuestions.h"
#include "platform/CodePage.h"

#include <filesystem>
#include <system_error>

namespace kq::shell {

namespace {

bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// What a failed open must leave as it was: the ladder, the view over it, the model and options.
struct LadderSnapshot {
    explicit LadderSnapshot(const IdeRecords& r)
        : grid(r.grid), view(r.view), model(r.compiler.target.ModelName), code(r.compiler.target.DeviceCode),
          options(r.options) {}
    void restore(IdeRecords& r) const {
        r.grid = grid;
        r.view = view;
        r.compiler.target.ModelName = model;
        r.compiler.target.DeviceCode = code;
        r.options = options;
    }
    ladder::LadderGrid grid;
    ladder::LadderViewState view;
    std::string model;
    std::int16_t code;
    ladder::LadderOptions options;
};

} // namespace

ProjectCommands::ProjectCommands(IdeRecords& records, ShellHost& host, ladder::LadderHost& board)
    : r_(records), host_(host), board_(board) {
    r_.ladderFile.saveBasicText = [this](const std::filesystem::path& path,
                                         const std::filesystem::path& writeTo) {
        return saveBasicText(path.string(), writeTo.string());
    };
    r_.ladderFile.projectSaved = [this] { markSaved(); };
    r_.ladderFile.saveWithoutRows = [this](const ladder::RowSpan& leftOut) {
        return saveWithoutRows(leftOut);
    };
}

std::string ProjectCommands::projectFilter() const {
    return r_.profile.ShortName + " Source file(*.kql)|*.kql|All file(*.*)|*.*";
}

std::string ProjectCommands::importFilter() {
    return " KELDAR File(*.kql)|*.kql| QRBlogic/QXP File(*.qxl)|*.qxl| All file(*.*)|*.*";
}

void ProjectCommands::message(const std::string& english, const std::string& korean,
                              const std::string& titleSuffix) {
    host_.messageBox(r_.profile.pick(english, korean), r_.profile.Title + titleSuffix,
                     link::MsgIcon::Information, link::MsgButtons::Ok);
}

void ProjectCommands::markSaved() {
    r_.project.Saved = true;
    host_.setStatusPanel(4, "");
}

void ProjectCommands::clearBuildPanels() {
    // The activity, firmware and memory figures were the previous project's build.
    host_.setStatusPanel(2, "");
    host_.setStatusPanel(5, "");
}

bool ProjectCommands::monitorRefuses() {
    if (!r_.linkState.monitoring)
        return false;
    message("You can't use Monitoring mode ! ", "모니터링 상태에서는 사용할 수 없습니다.", " Message");
    return true;
}

link::MsgResult ProjectCommands::askSaveChanges() {
    return host_.askYesNoCancel(r_.profile.pick("The source has changed.\r\nDo you want to save the change ?",
                                                "소스의 변경사항을 저장하시겠습니까?"),
                                r_.profile.Title + " ");
}

bool ProjectCommands::askToSave() {
    if (r_.project.Saved)
        return true;
    const auto answer = askSaveChanges();
    if (answer == link::MsgResult::Cancel)
        return false;
    if (answer != link::MsgResult::Yes)
        return true;
    if (isUntitled(r_.project.ProjectPath))
        mnuSaveAs_Click();
    else
        r_.ladderFile.SaveProject(r_.project.ProjectPath);
    // The user asked to keep the changes: a cancelled name or a save that failed stops the
    // command instead of discarding them.
    return r_.project.Saved;
}

bool ProjectCommands::saveBasicText(const std::string& path, const std::string& writeTo) {
    if (host_.editor().SaveText(path, writeTo))
        return true;
    message("File Save Error :" + path, "파일 세이브도중 에러가 발생했습니다. " + path, " Error !");
    return false;
}

bool ProjectCommands::saveWithoutRows(const ladder::RowSpan& leftOut) {
    // A project unchanged since its last save stores what the user agreed to then: the build
    // road's second save and a repeated Save do not ask again.
    if (r_.project.Saved)
        return true;
    const bool one = leftOut.first == leftOut.last;
    const std::string rows =
        std::to_string(leftOut.first) + (one ? "" : " - " + std::to_string(leftOut.last));
    const std::string text = r_.profile.pick(
        "The ladder after END (" + std::string(one ? "row " : "rows ") + rows +
            ") will not be saved.\r\nDo you want to save without it ?",
        "END 뒤의 레더(" + rows + " 행)는 저장되지 않습니다.\r\n그 부분을 빼고 저장하시겠습니까?");
    return host_.messageBox(text, r_.profile.Title + " Message", link::MsgIcon::Warning,
                            link::MsgButtons::YesNo) == link::MsgResult::Yes;
}

void ProjectCommands::mnuNew_Click() {
    r_.view.ColumnMode = 1;
    host_.resetGotoBoxes();
    if (monitorRefuses())
        return;
    if (!askToSave())
        return;
    r_.project.ProjectPath = untitledName(r_.profile.FilePrefix);
    r_.view.EndRow = 1;
    host_.setCaption(r_.profile.Title + "[ " + platform::lowerAnsi(r_.project.ProjectPath) + " ]");
    boardToTop();
    host_.clearBookmarks();
    r_.usage.clear();
    host_.clearBoardAndRails();
    board_.drawCursor();
    r_.ladderCompile.ClearLadderGrid();
    host_.editor().ClearText();
    markSaved();
    clearBuildPanels();
    r_.compiler.resetForNewProject();
}

// The top row is the scroll bar's value: set apart, the bar's next click would scroll from the
// previous project's place.
void ProjectCommands::boardToTop() {
    board_.setScrollValue(0);
    ladder::placeCursor(r_.view, 1, 0);
    r_.view.TopRow = 0;
}

bool ProjectCommands::doOpen() {
    const LadderSnapshot before(r_);
    if (!r_.ladderFile.ReadLadderFile(r_.project.ProjectPath)) {
        before.restore(r_);
        board_.redrawLadder();
        return false;
    }
    r_.ladderCompile.UpdateColumnMode();
    boardToTop();
    r_.project.BasicChanged = true;
    r_.compiler.resetForNewProject();
    r_.view.BlockSelected = 0;
    host_.resetGotoBoxes();
    r_.usage.clear();

    r_.project.ProjectPath = trimBlanks(r_.project.ProjectPath);
    const std::string basic = basicFileName(r_.project.ProjectPath, r_.profile.FilePrefix);
    // The editor never keeps the previous project's text under the new project's name.
    if (!fileExists(basic)) {
        host_.editor().ClearText();
        message(r_.profile.FilePrefix + "B file not found. ",
                r_.profile.FilePrefix + "B 파일을 찾을 수 없습니다.", " Message");
    } else if (!host_.editor().LoadText(basic)) {
        host_.editor().ClearText();
        message("Open Error:" + basic, "파일 오픈 에러 :" + basic, " Error !");
    }
    host_.clearLadderUndo();
    r_.ladderCompile.FindLadderEnd();
    board_.redrawLadder();
    board_.drawCursor();
    return true;
}

void ProjectCommands::showOpened(const std::string& path) {
    // The caption names the file as it is on disk: on a case-sensitive file system a lower-cased
    // name would be another file.
    host_.setCaption(windowCaption(r_.profile.Title, path));
    markSaved();
    clearBuildPanels();
}

bool ProjectCommands::openProject(const std::string& path) {
    const std::string previous = r_.project.ProjectPath;
    r_.project.ProjectPath = path;
    // A ladder file that cannot be read leaves the previous project open: its next save must
    // never overwrite the file that failed.
    if (!doOpen()) {
        r_.project.ProjectPath = previous;
        return false;
    }
    showOpened(r_.project.ProjectPath);
    return true;
}

void ProjectCommands::mnuOpen_Click() {
    if (r_.linkState.monitoring)
        host_.stopMonitoring();
    if (!askToSave())
        return;
    const auto chosen = host_.projectDialog(ProjectDialog::Open, projectFilter());
    if (!chosen || chosen->empty())
        return;
    if (!hasProjectExtension(*chosen, r_.profile.FilePrefix)) {
        message("You can't read this format ! ",
                "읽어들일 수 없는 파일 포맷입니다. 확장자가 KQL로 되어 있는 파일만 읽을 수 있습니다.",
                " Message");
        return;
    }
    if (!openProject(*chosen))
        return;
    host_.selectBasicTab();
    host_.editor().SetTextFocus();
    r_.recent.UpdateRecentFiles(r_.project.ProjectPath);
    host_.recentFilesChanged();
}

void ProjectCommands::mnuLastOpen_Click(int index) {
    if (index < 1 || index > 4)
        return;
    if (r_.linkState.monitoring)
        host_.stopMonitoring();
    if (!askToSave())
        return;
    const std::string path = r_.recent.caption(index);
    if (!fileExists(path)) {
        message("Open Error:" + path, "파일 오픈 에러 :" + path, " Error !");
        return;
    }
    if (isSisterProductFile(path)) {
        message("Can't Open this format:" + path, "Can't Open this format:" + path, " Error !");
        return;
    }
    if (!openProject(path))
        return;
    host_.selectBasicTab();
    host_.editor().SetTextFocus();
    if (path != r_.recent.caption(1)) {
        r_.recent.chooseEntry(index);
        host_.recentFilesChanged();
    }
}

void ProjectCommands::mnuSave_Click() {
    // The save driver finds the END cell itself and refuses a ladder without one.
    if (isUntitled(r_.project.ProjectPath))
        mnuSaveAs_Click();
    else if (!r_.ladderFile.SaveProject(r_.project.ProjectPath))
        r_.project.SaveCancelled = true; // a command that saves first must not go on unsaved
}

void ProjectCommands::mnuSaveAs_Click() {
    r_.project.SaveCancelled = true;
    const auto chosen = host_.projectDialog(ProjectDialog::SaveAs, projectFilter());
    if (!chosen || chosen->empty())
        return;
    std::string name = *chosen;
    if (!hasProjectExtension(name, r_.profile.FilePrefix))
        name += "." + r_.profile.FilePrefix + "l";
    if (fileExists(name)) {
        const auto answer = host_.askYesNoCancel(texts::overwriteQuestion(name), r_.profile.Title);
        if (answer != link::MsgResult::Yes) {
            if (answer == link::MsgResult::No)
                host_.focusBoard();
            return;
        }
    }
    // The project takes the new name only once its files are written there: a save that was
    // refused (no END cell, a file that cannot be written) leaves the project, its caption and
    // the recent list as they were, and the command counts as cancelled.
    const std::string previous = r_.project.ProjectPath;
    r_.project.ProjectPath = name;
    if (!r_.ladderFile.SaveProject(name)) {
        r_.project.ProjectPath = previous;
        return;
    }
    r_.project.SaveCancelled = false;
    host_.setCaption(windowCaption(r_.profile.Title, name));
    r_.recent.UpdateRecentFiles(name);
    host_.recentFilesChanged();
}

void ProjectCommands::mnuImport_Click() {
    if (monitorRefuses())
        return;
    const auto chosen = host_.projectDialog(ProjectDialog::Import, importFilter());
    if (!chosen || chosen->empty())
        return;
    if (!r_.ladderFile.ImportLadderFile(*chosen, r_.undo))
        return;
    r_.ladderCompile.UpdateColumnMode();
    board_.redrawLadder();
    board_.drawCursor();
    r_.project.Saved = false;
    host_.setStatusPanel(4, "Modified");
}

bool ProjectCommands::QueryUnload() {
    if (r_.project.Saved)
        return true;
    const auto answer = askSaveChanges();
    if (answer == link::MsgResult::Cancel)
        return false;
    if (answer != link::MsgResult::Yes)
        return true;
    if (r_.project.ProjectPath == untitledName(r_.profile.FilePrefix)) {
        mnuSaveAs_Click();
        return false;
    }
    if (r_.ladderCompile.FindLadderEnd() == -1) {
        host_.messageBox(r_.profile.pick("END Command Not Found at Ladder Section!",
                                         "Ladder에서 END명령을 찾을 수 없습니다."),
                         r_.profile.ShortName + " Ladder Error !", link::MsgIcon::Information,
                         link::MsgButtons::Ok);
        return false;
    }
    r_.ladderFile.SaveProject(r_.project.ProjectPath);
    // A save that failed has been reported; closing now would lose the changes.
    return r_.project.Saved;
}

void ProjectCommands::openAtStartup(const std::string& argument, bool hasArgument) {
    std::string path = startupProjectPath(argument, hasArgument, r_.settings.recentSlot(1));
    markSaved();
    if (startsNewProject(path)) {
        mnuNew_Click();
        return;
    }
    if (!fileExists(path)) {
        message("File not found : " + path, "파일을 찾을 수 없습니다. : " + path, " Error !");
        mnuNew_Click();
        return;
    }
    path = cleanStartupPath(path);
    // An unreadable ladder file starts an untitled project rather than one saved over it.
    if (!openProject(path))
        mnuNew_Click();
}

} // namespace kq::shell
