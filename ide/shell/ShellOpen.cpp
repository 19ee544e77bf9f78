// Shell open through the desktop.
#include "ide/shell/ShellOpen.h"

#include "platform/qt/DesktopOpen.h"

namespace kq::shell::FileManage {

// Hands the document to the desktop; the show command, parameters and folder are accepted but have
// no effect.
int ShellOpen(const std::string& document, int, const std::string&, const std::string&,
              const std::string& verb) {
    // The comparison is exact: "Open" or an empty verb gives 0 and nothing is started.
    if (verb != "open")
        return 0;
    return platform::openWithDesktop(document) ? -1 : 0;
}

} // namespace kq::shell::FileManage
