// A private X server, the services a test program asks for, one QApplication, then GoogleTest.
#include "testing/qt/XcbTestRun.h"

#include "testing/qt/XServer.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace kq::testing {
namespace {

bool onlyListing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

} // namespace

int runXcbTests(int argc, char** argv, bool withWindowManager,
                const std::function<std::shared_ptr<void>()>& prepare) {
    ::testing::InitGoogleTest(&argc, argv);
    // CTest lists the cases before each run: no server is needed for that.
    if (onlyListing(argc, argv))
        return RUN_ALL_TESTS();
    // Without a session bus address, Qt's D-Bus thread tries to autolaunch one and libdbus keeps the
    // failed launcher's output for ever, which LeakSanitizer reports at exit. A private bus that a test
    // asks for (the input method's) sets its own address below.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kq-test-no-session-bus", 0);
    std::unique_ptr<XServer> server;
    std::shared_ptr<void> services;
    try {
        server = std::make_unique<XServer>(withWindowManager);
        if (prepare)
            services = prepare();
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

} // namespace kq::testing
