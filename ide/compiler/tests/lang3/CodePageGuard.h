// Puts a code page in force for one test and gives the environment's choice back at its end.
#pragma once

#include "platform/CodePage.h"

namespace kq::testing {

struct CodePageGuard {
    explicit CodePageGuard(int codePage) { platform::setAnsiCodePage(codePage); }
    ~CodePageGuard() { platform::setAnsiCodePage(0); }
    CodePageGuard(const CodePageGuard&) = delete;
    CodePageGuard& operator=(const CodePageGuard&) = delete;
};

} // namespace kq::testing
