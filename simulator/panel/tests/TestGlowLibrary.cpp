// A stand-in for the optional backlight library: it remembers its last call for the tests.
#include <cstdio>

namespace {
char lastCall[64] = "";
}

extern "C" {

__attribute__((visibility("default"))) int Backlight_Control(int level) {
    std::snprintf(lastCall, sizeof lastCall, "Backlight_Control %d", level);
    return 1;
}

__attribute__((visibility("default"))) int Backlight_TouchOnEnable(int on) {
    std::snprintf(lastCall, sizeof lastCall, "Backlight_TouchOnEnable %d", on);
    return 1;
}

__attribute__((visibility("default"))) const char* GlowLastCall() {
    return lastCall;
}
}
