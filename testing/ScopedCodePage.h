// The ANSI code page a test runs in, given back to the environment's choice however the test ends.
#pragma once

#include "platform/CodePage.h"

namespace kq::testing {

// Sets the ANSI code page for the object's lifetime.
class ScopedCodePage {
public:
    explicit ScopedCodePage(int codePage) { platform::setAnsiCodePage(codePage); }
    ~ScopedCodePage() { platform::setAnsiCodePage(0); }
    ScopedCodePage(const ScopedCodePage&) = delete;
    ScopedCodePage& operator=(const ScopedCodePage&) = delete;
};

} // namespace kq::testing
