// kqcharthost: hosts the time chart as a host program does (create, InitMainWnd, SetDeviceGroup,
// answer WM_TCT_EXIT and WM_TCT_FINISHED), for trying it by hand against a module.
#include "chart/CTctMainWnd.h"
#include "framework/qt/CFxMLEventWnd.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Runs the time chart in a small Qt program and plays the host's side of its closing handshake.
// main turns the options into an optional temporary port settings file, sets the chart up and
// enters the event loop. The chart's messages arrive at Host as Qt events: the exit request is
// answered with WantClose, and the finished message deletes the chart and quits the loop. Host and
// main share the chart pointer, which is null once the chart is gone.
class Host : public QObject {
public:
    kq::CTctMainWnd* chart = nullptr;

protected:
    bool event(QEvent* e) override {
        if (e->type() != kq::CTctMainWnd::HostMessageType())
            return QObject::event(e);
        const unsigned message = kq::FxWindowMessageEvent::received(e).m_message;
        if (message == kq::WM_TCT_EXIT && chart) {
            chart->WantClose();
        } else if (message == kq::WM_TCT_FINISHED) {
            delete chart;
            chart = nullptr;
            QApplication::quit();
        }
        return true;
    }
};

void usage() {
    std::puts("usage: kqcharthost [--port DEVICE] [--group 0..3]\n"
              "Shows the time chart. --port makes DEVICE the chart's COM1 (for example the port that\n"
              "kqfakemodule --chart prints); --group picks the device group.");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string device;
    int group = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last, without its value, falls through to the usage text and exit status
        // 2.
        if (a == "--port" && i + 1 < argc) {
            device = argv[++i];
        } else if (a == "--group" && i + 1 < argc) {
            group = std::atoi(argv[++i]);
        } else {
            usage();
            return a == "--help" ? 0 : 2;
        }
    }
    std::string portFile;
    if (!device.empty()) {
        portFile =
            (std::filesystem::temp_directory_path() / ("kqcharthost-" + std::to_string(getpid()) + ".ini"))
                .string();
        // The temporary stream closes at the end of this statement, so the settings are on disk
        // before the chart is given their path.
        std::ofstream(portFile) << "[Ports]\nCOM1=" << device << "\n";
    }
    Host host;
    host.chart = new kq::CTctMainWnd();
    if (!portFile.empty())
        host.chart->SetPortSettingsFile(portFile);
    host.chart->setWindowTitle("Time Chart");
    host.chart->resize(900, 560);
    host.chart->InitMainWnd();
    host.chart->SetDeviceGroup(group);
    host.chart->m_hHostWnd = &host;
    host.chart->show();
    const int rc = app.exec();
    // Host has already cleared the pointer if the chart reported that it finished, and this does
    // nothing; if the loop ended otherwise, the chart is deleted here, while the QApplication
    // still exists.
    delete host.chart;
    if (!portFile.empty())
        std::filesystem::remove(portFile);
    return rc;
}
