// The File menu's project commands: New, Open, the recent entries, Save, Save As and Import
// LADDER; the open driver; the close question; and the project the start-up opens.
#pragma once

#include "ide/shell/IdeRecords.h"
#include "ide/shell/ShellHost.h"

#include <string>

namespace kq::shell {

class ProjectCommands {
public:
    // Takes over the ladder file's save callbacks: the BASIC text goes through the editor.
    ProjectCommands(IdeRecords& records, ShellHost& host, ladder::LadderHost& board);

    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuLastOpen_Click(int index);
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuImport_Click();

    // Loads the project at the project path. False when its ladder file could not be read: the
    // grid, the target and the options are then as they were before.
    bool doOpen();

    // The close question; true when the window may close.
    bool QueryUnload();

    // The start-up's project: the command-line argument, else the most recent file.
    void openAtStartup(const std::string& argument, bool hasArgument);

    // Filters of the file dialogs.
    std::string projectFilter() const;
    static std::string importFilter();

private:
    link::MsgResult askSaveChanges();
    bool askToSave();
    bool openProject(const std::string& path);
    void showOpened(const std::string& path);
    // Board back to row 0 with the cursor on row 1, the scroll bar with it.
    void boardToTop();
    void markSaved();
    void clearBuildPanels();
    void message(const std::string& english, const std::string& korean, const std::string& titleSuffix);
    // Writes the BASIC text of `path` into `writeTo`; a failure is reported under path's name.
    bool saveBasicText(const std::string& path, const std::string& writeTo);
    // Whether to save although the file cannot hold the board's rows after its END cell.
    bool saveWithoutRows(const ladder::RowSpan& leftOut);
    bool monitorRefuses();

    IdeRecords& r_;
    ShellHost& host_;
    ladder::LadderHost& board_;
};

} // namespace kq::shell
