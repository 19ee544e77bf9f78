// GoogleTest on a private X server: the common body of the test programs that need one.
#pragma once

#include <functional>
#include <memory>

namespace kq::testing {

// Starts Xvfb (with a window manager when asked), then `prepare` (which may start services the
// QApplication must find at its start and returns what keeps them alive, or null), then the xcb
// platform's QApplication and the tests. Returns the tests' result, or 1 when the server or the
// preparation failed (the reason on stderr). Listing the tests needs no server.
int runXcbTests(int argc, char** argv, bool withWindowManager,
                const std::function<std::shared_ptr<void>()>& prepare = {});

} // namespace kq::testing
