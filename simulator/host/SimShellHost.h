// What the simulator host asks of the desktop: a folder browser and opening a folder in the file
// manager. The library uses the desktop's own; tests answer themselves. Folders are in the disk's
// form (UTF-8): they pass from the disk to the disk and never through the code page, where a
// character it lacks would become '?'. The browser's title is code-page text.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace kq {

class SimShellHost {
public:
    virtual ~SimShellHost() = default;
    // The chosen folder, or nothing when the user cancels.
    virtual std::optional<std::string> BrowseForFolder(QWidget* owner, const std::string& title,
                                                       const std::string& start) = 0;
    virtual void OpenFolder(const std::string& path) = 0;
};

class SimDesktopShell : public SimShellHost {
public:
    std::optional<std::string> BrowseForFolder(QWidget* owner, const std::string& title,
                                               const std::string& start) override;
    void OpenFolder(const std::string& path) override;
};

} // namespace kq
