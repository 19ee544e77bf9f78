// main() for the tests that need a real X server: a private Xvfb (with a window manager unless
// KQ_TEST_NO_WM is set at build time), the xcb platform, one QApplication, then GoogleTest.
#include "testing/qt/XServer.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

namespace {

bool onlyListing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // CTest lists the cases before each run: no server is needed for that.
    if (onlyListing(argc, argv))
        return RUN_ALL_TESTS();
    std::unique_ptr<kq::testing::XServer> server;
    try {
#ifdef KQ_TEST_NO_WM
        server = std::make_unique<kq::testing::XServer>(false);
#else
        server = std::make_unique<kq::testing::XServer>(true);
#endif
    } catch (const std::exception& e) {
        std::fprintf(stderr, "no X server for the test: %s\n", e.what());
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int rc = 0;
    {
        QApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    }
    return rc;
}
