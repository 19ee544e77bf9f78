// main() for the tests that need a real X server: a private Xvfb (with a window manager unless
// KQ_TEST_NO_WM is set at build time), the xcb platform, one QApplication, then GoogleTest.
#include "testing/qt/XcbTestRun.h"

int main(int argc, char** argv) {
#ifdef KQ_TEST_NO_WM
    return kq::testing::runXcbTests(argc, argv, false);
#else
    return kq::testing::runXcbTests(argc, argv, true);
#endif
}
