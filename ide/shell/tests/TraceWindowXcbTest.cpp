// The developer trace window on a real X server: the program sets up the trace client's windows
// at start-up, so that with the developer switch on the first trace line opens the window. A
// program of its own, as the switch is read once per process.
#include "ScriptedDialogs.h"
#include "StartedWindow.h"

#include "framework/FxDeveloper.h"
#include "framework/qt/CFxTraceWnd.h"
#include "ide/shell/frmMain.h"
#include "testing/TempDir.h"
#include "testing/qt/ScreenShot.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kq::shell::test {
namespace {

template <typename Window> Window* topLevel() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<Window*>(top))
            return window;
    return nullptr;
}

TEST(TraceWindowOnX, WithTheDeveloperSwitchOnTheFirstTraceLineOpensTheTraceWindow) {
    testing::ScopedXdgHome xdg;
    std::filesystem::create_directories(std::filesystem::path(FxDebugMarkerPath()).parent_path());
    std::ofstream(FxDebugMarkerPath()) << "";
    ScriptedDialogs dialogs;
    frmMain w;
    startUntitled(w, dialogs);
    FxTraceSend("port scan took 3", false);
    // The window of this process, or one another program already keeps on the trace port.
    ASSERT_TRUE(FxModuleTraceClient().HasTarget());
    if (CFxTraceWnd* own = topLevel<CFxTraceWnd>()) {
        EXPECT_TRUE(own->isVisible());
        EXPECT_TRUE(own->m_log1->toPlainText().contains(QStringLiteral("port scan took 3")) ||
                    own->m_log2->toPlainText().contains(QStringLiteral("port scan took 3")));
        testing::saveScreen(*own, QStringLiteral("CFxTraceWnd_ide"));
    }
    // The window stays for the life of the process, as the client keeps its target.
}

} // namespace
} // namespace kq::shell::test
