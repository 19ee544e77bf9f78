// The five exports over the library's one state object.
#include "simulator/host/ZorvSim.h"

#include "simulator/host/CSimLibrary.h"

#include <exception>

namespace {

kq::CSimLibrary& library() {
    static kq::CSimLibrary state;
    return state;
}

// No exception leaves the library: a host written in another language could not catch it.
template <typename F> auto guarded(F work, decltype(work()) failed) noexcept {
    try {
        return work();
    } catch (const std::exception&) {
        return failed;
    }
}

} // namespace

extern "C" {

int CreateSimulator(QWidget* parent, int virtualMode) {
    return guarded([&] { return library().CreateSimulator(parent, virtualMode); }, 0);
}

int IsSimulatorActive() {
    return library().IsSimulatorActive();
}

void SimOpenPort(int port, int baudRate) {
    guarded(
        [&] {
            library().SimOpenPort(port, baudRate);
            return 0;
        },
        0);
}

void SimClosePort() {
    guarded(
        [&] {
            library().SimClosePort();
            return 0;
        },
        0);
}

int SimExit() {
    return guarded([&] { return library().SimExit(); }, 0);
}
}
