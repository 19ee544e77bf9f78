// main() for the tests of text entry through a real input method: a private Xvfb with a window
// manager, a private D-Bus session with ibus and the engine named by KQ_TEST_IBUS_ENGINE at build
// time, the xcb platform, one QApplication, then GoogleTest.
#include "testing/qt/IbusSession.h"
#include "testing/qt/XcbTestRun.h"

int main(int argc, char** argv) {
    return kq::testing::runXcbTests(argc, argv, true, [] {
        return std::static_pointer_cast<void>(
            std::make_shared<kq::testing::IbusSession>(KQ_TEST_IBUS_ENGINE));
    });
}
