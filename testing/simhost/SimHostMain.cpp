// kqsimhost: a small host program of the simulator library, for trying the panel simulation by
// hand through the library's five exports.
#include "simulator/host/ZorvSim.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void usage() {
    std::puts("usage: kqsimhost [--virtual] [--port N [--baud RATE]]\n"
              "Shows the panel simulator in its own window until it is closed.\n"
              "--virtual starts on the virtual link (type commands into the TX box);\n"
              "--port opens serial port COMN at RATE (default 9600) through SimOpenPort.");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int virtualMode = 0;
    int port = 0;
    int baud = 9600;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--virtual")
            virtualMode = 1;
        else if (a == "--port" && hasValue)
            port = std::atoi(argv[++i]);
        else if (a == "--baud" && hasValue)
            baud = std::atoi(argv[++i]);
        else {
            usage();
            return a == "--help" ? 0 : 2;
        }
    }
    if (CreateSimulator(nullptr, virtualMode) != 1)
        return 1;
    if (port > 0)
        SimOpenPort(port, baud);
    // The simulator's window is modeless: the program keeps its loop until the window is gone.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!IsSimulatorActive())
            app.quit();
    });
    watch.start(200);
    const int status = app.exec();
    SimClosePort();
    SimExit();
    return status;
}
