// The five exports through the shared library, as a host program calls them: each order of calls
// a host may make, with the library's own message boxes answered here.
#include "simulator/host/ZorvSim.h"

#include "testing/TempDir.h"
#include "testing/qt/MessageBoxAnswerer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace kq {
namespace {

using testing::MessageBoxAnswerer;

// Runs the event loop for at least ms milliseconds, 30 by default, so that the simulator's timers
// and posted events are handled. processEvents returns as soon as nothing is pending, so the loop
// calls it until the time is up.
void pump(int ms = 30) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

class SimExportTest : public ::testing::Test {
protected:
    // Ends a simulator that a failed assertion left running. gtest calls this before the fixture's
    // members are destroyed, so the settings home and the message box answers still exist while
    // the simulator closes.
    void TearDown() override { SimExit(); }
    testing::ScopedXdgHome home;
    MessageBoxAnswerer boxes;
};

TEST_F(SimExportTest, TheFiveNamesAreExportedUndecorated) {
    // A null name opens the program itself, and a lookup through that handle also searches the
    // shared libraries loaded with it.
    void* self = dlopen(nullptr, RTLD_NOW);
    ASSERT_NE(self, nullptr);
    for (const char* name :
         {"CreateSimulator", "IsSimulatorActive", "SimOpenPort", "SimClosePort", "SimExit"})
        EXPECT_NE(dlsym(self, name), nullptr) << name;
    // Nothing of what the library is built from is visible.
    EXPECT_EQ(dlsym(self, "_ZN2kq11CSimLibrary15CreateSimulatorEP7QWidgeti"), nullptr);
    dlclose(self);
}

TEST_F(SimExportTest, PortCallsBeforeAndAfterTheSimulatorAreHarmless) {
    SimOpenPort(1, 9600);
    SimClosePort();
    EXPECT_EQ(SimExit(), 0);
    EXPECT_EQ(IsSimulatorActive(), 0);
    ASSERT_EQ(CreateSimulator(nullptr, 0), 1);
    pump();
    // SimExit tells the two cases apart: 1 when it ended a simulator, 0 when there was none.
    EXPECT_EQ(SimExit(), 1);
    SimOpenPort(1, 9600);
    SimClosePort();
    EXPECT_EQ(SimExit(), 0);
    EXPECT_EQ(IsSimulatorActive(), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SimExportTest, TheUsualRoadAndItsRepeats) {
    // The second round proves that the library can start again after SimExit. Each round adds
    // three boxes: the refused second simulator and two failed opens.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(CreateSimulator(nullptr, round), 1);
        EXPECT_EQ(IsSimulatorActive(), 1);
        pump();
        EXPECT_EQ(CreateSimulator(nullptr, 0), 0);
        SimClosePort(); // closing a port that is not open
        SimOpenPort(200, 9600);
        // Port 0 keeps the port chosen before, so this error names COM200 again.
        SimOpenPort(0, 0);
        SimClosePort();
        SimClosePort();
        EXPECT_EQ(IsSimulatorActive(), 1);
        EXPECT_EQ(SimExit(), 1);
        EXPECT_EQ(IsSimulatorActive(), 0);
        EXPECT_EQ(SimExit(), 0);
    }
    EXPECT_EQ(boxes.shown,
              (std::vector<std::string>{"Lumiscreen Simulator: Simulator Window Already Running !",
                                        "Communication Error: Cannot open COM200 port.",
                                        "Communication Error: Cannot open COM200 port.",
                                        "Lumiscreen Simulator: Simulator Window Already Running !",
                                        "Communication Error: Cannot open COM200 port.",
                                        "Communication Error: Cannot open COM200 port."}));
}

TEST_F(SimExportTest, InsideTheCallersWindow) {
    QWidget own;
    int notAWindow = 0;
    // The address of an int stands for a parent that is no widget. The call has to return 0 and
    // leave no simulator active; its box has no title, so the recorded text begins with the colon.
    EXPECT_EQ(CreateSimulator(reinterpret_cast<QWidget*>(&notAWindow), 0), 0);
    EXPECT_EQ(IsSimulatorActive(), 0);
    ASSERT_EQ(CreateSimulator(&own, 1), 1);
    pump();
    EXPECT_TRUE(own.isVisible());
    EXPECT_GT(own.width(), 800);
    // The caller deletes its own window: the simulator goes with it.
    {
        QWidget gone;
        // The refused parent is destroyed at the end of this block. The running simulator belongs
        // to the other window, so the SimExit below still finds it and returns 1.
        EXPECT_EQ(CreateSimulator(&gone, 0), 0); // still one simulator
    }
    EXPECT_EQ(SimExit(), 1);
    EXPECT_EQ(IsSimulatorActive(), 0);
    auto* doomed = new QWidget;
    ASSERT_EQ(CreateSimulator(doomed, 0), 1);
    // No SimExit comes before this delete. The library has to notice that its host died with the
    // parent, or the two calls below would work on a destroyed window.
    delete doomed;
    EXPECT_EQ(IsSimulatorActive(), 0);
    EXPECT_EQ(SimExit(), 0);
    EXPECT_EQ(boxes.shown,
              (std::vector<std::string>{": Invalid Parent Window",
                                        "Lumiscreen Simulator: Simulator Window Already Running !"}));
}

} // namespace
} // namespace kq
