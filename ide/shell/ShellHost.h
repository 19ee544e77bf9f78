// What the project commands show and ask of the main window beyond the build road's host: the
// editor control, the project file dialogs, the caption, the goto boxes, the tabs and the board.
#pragma once

#include "ide/link/RoadHost.h"
#include "ide/shell/SrcEditDispatch.h"

#include <optional>
#include <string>

namespace kq::shell {

enum class ProjectDialog { Open, SaveAs, Import };

class ShellHost : public link::RoadHost {
public:
    virtual SrcEditDispatch& editor() = 0;
    // The chosen file (bytes of the file system), nothing when cancelled. `filter` is
    // "caption|pattern|..." (UTF-8); the file name starts empty.
    virtual std::optional<std::string> projectDialog(ProjectDialog kind, const std::string& filter) = 0;
    virtual void setCaption(const std::string& caption) = 0;
    // The goto boxes: lists marked not filled, boxes hidden and emptied with their captions
    // "Function", "Sub" and "Label"; the editor takes their room.
    virtual void resetGotoBoxes() = 0;
    virtual void selectBasicTab() = 0;
    // The recent-file entries of the File menu follow the list.
    virtual void recentFilesChanged() = 0;
    // The ladder board: blank with its rails, undo ring and bookmark list emptied, focus.
    virtual void clearBoardAndRails() = 0;
    virtual void clearLadderUndo() = 0;
    virtual void clearBookmarks() = 0;
    virtual void focusBoard() = 0;
};

} // namespace kq::shell
