// kqsim_loading_host: a host program written outside this system, as the simulator library's users
// write theirs: it loads libZorvSim with dlopen, finds the five exports by name and drives them
// through the one scenario named on its command line. It knows nothing of the library's insides:
// it sees windows only as Qt shows them to any program. Exit status 0 when every check held.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

int failures = 0;

void check(bool held, const char* what) {
    if (!held) {
        ++failures;
        std::printf("FAILED: %s\n", what);
        std::fflush(stdout);
    }
}

struct Exports {
    void* library = nullptr;
    int (*create)(QWidget*, int) = nullptr;
    int (*active)() = nullptr;
    void (*openPort)(int, int) = nullptr;
    void (*closePort)() = nullptr;
    int (*exit)() = nullptr;

    bool load(const char* path) {
        library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            std::printf("FAILED: dlopen %s: %s\n", path, dlerror());
            return false;
        }
        create = reinterpret_cast<int (*)(QWidget*, int)>(dlsym(library, "CreateSimulator"));
        active = reinterpret_cast<int (*)()>(dlsym(library, "IsSimulatorActive"));
        openPort = reinterpret_cast<void (*)(int, int)>(dlsym(library, "SimOpenPort"));
        closePort = reinterpret_cast<void (*)()>(dlsym(library, "SimClosePort"));
        exit = reinterpret_cast<int (*)()>(dlsym(library, "SimExit"));
        return create && active && openPort && closePort && exit;
    }
    void unload() {
        check(dlclose(library) == 0, "the library unloads");
        library = nullptr;
    }
};

// A port number that no device answers to.
constexpr int kNoDevicePort = 200;

void pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

template <typename Condition> bool waitFor(Condition condition, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs `action` once, from a timer of this program, as soon as a modal dialog whose title starts
// with `title` is up (a box of the library runs its own loop, which serves this program's timers).
class WhenModalUp {
public:
    WhenModalUp(const QString& title, std::function<void()> action)
        : title_(title), action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || !modal->windowTitle().startsWith(title_))
                return;
            timer_.stop();
            seen = true;
            action_();
        });
        timer_.start(10);
    }
    bool seen = false;

private:
    QString title_;
    std::function<void()> action_;
    QTimer timer_;
};

bool modalDialogUp() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && w->isVisible() && w->isModal())
            return true;
    return false;
}

// Windows on screen: this program shows none of its own when it counts them.
int visibleWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->isVisible() ? 1 : 0;
    return n;
}

// A control on screen, by the name it carries (its control id: the same id may serve a hidden panel
// or a hidden window that belongs to the same one).
template <typename T> T* findInWindows(const char* objectName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            for (T* found : w->findChildren<T*>(QString::fromLatin1(objectName)))
                if (found->window() == w && found->isVisible())
                    return found;
    return nullptr;
}

// The trace window as this program last saw it; it must be gone before the application object is.
QPointer<QWidget> traceWindow;

bool traceWindowPresent() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->property("fxClassName").toString() == QStringLiteral("XTraceWindow")) {
            traceWindow = w;
            return true;
        }
    return false;
}

// After the scenario: the simulator is gone, the library unloads, and this program's own loop runs
// on and ends as any program's does.
int finish(QApplication& app, Exports& sim) {
    check(sim.active() == 0, "no simulator is active at the end");
    pump(100);
    sim.unload();
    check(!traceWindowPresent(), "no trace window is left once the library is unloaded");
    QTimer::singleShot(100, &app, &QApplication::quit);
    app.exec();
    return failures == 0 ? 0 : 1;
}

// The library's own "Communication Error" box is up (SimOpenPort runs it) when the host ends the
// simulator, `exits` times over; the simulator in its own window, or in the host's when given.
void exitInPortBox(Exports& sim, QWidget* parent, int exits) {
    check(sim.create(parent, 0) == 1, "the simulator is created");
    pump(50);
    int ended = 0;
    int again = -1;
    WhenModalUp when(QStringLiteral("Communication Error"), [&] {
        ended = sim.exit();
        for (int i = 1; i < exits; ++i)
            again = sim.exit();
        check(sim.active() == 0, "the simulator is no longer active once SimExit returns");
    });
    sim.openPort(kNoDevicePort, 9600);
    check(when.seen, "the Communication Error box was shown");
    check(ended == 1, "SimExit ends the simulator");
    if (exits > 1)
        check(again == 0, "a second SimExit finds nothing to end");
    check(!modalDialogUp(), "no box of the library is left up");
    check(sim.active() == 0, "IsSimulatorActive reports not active");
    sim.openPort(kNoDevicePort, 9600); // harmless now: there is no simulator
    sim.closePort();
    check(!modalDialogUp(), "port calls without a simulator show nothing");
}

// Ends the simulator from the loop of the box or dialog of the library that `opening` brings up.
void exitWhileUp(Exports& sim, const QString& title, const std::function<void()>& opening, const char* what) {
    int ended = 0;
    WhenModalUp when(title, [&] { ended = sim.exit(); });
    opening();
    check(when.seen && ended == 1, what);
    check(!modalDialogUp(), "no box of the library is left up");
}

// Once ended, nothing of the simulator is left on screen, and a new one can be made and ended.
void madeAgain(Exports& sim, QWidget* parent) {
    pump(100);
    check(visibleWindows() == 0, "nothing of the ended simulator is left on screen");
    if (parent)
        check(parent->findChildren<QWidget*>().isEmpty(), "the simulator has left the host's window");
    check(sim.create(parent, 1) == 1, "CreateSimulator works again");
    pump(100);
    check(sim.exit() == 1, "and that simulator ends too");
}

// The developer switch is on (the test made the marker): a command typed into the virtual panel
// traces, which opens the trace window.
void openTraceWindow(Exports& sim) {
    check(sim.create(nullptr, 1) == 1, "the simulator is created");
    check(waitFor([] { return findInWindows<QPlainTextEdit>("1005") != nullptr; }),
          "the virtual panel is shown");
    auto* tx = findInWindows<QPlainTextEdit>("1005");
    auto* send = findInWindows<QAbstractButton>("1008");
    check(tx && send, "the virtual panel has its TX box and Send button");
    if (tx && send) {
        tx->setPlainText(QStringLiteral("fcreate 'trace.txt','abc';"));
        check(waitFor([send] { return send->isEnabled(); }), "Send can be pressed");
        send->click();
    }
    check(waitFor(traceWindowPresent), "the trace window opens");
}

int run(QApplication& app, Exports& sim, const std::string& scenario) {
    if (scenario == "exit-in-port-box" || scenario == "exit-twice-in-port-box") {
        exitInPortBox(sim, nullptr, scenario == "exit-in-port-box" ? 1 : 2);
        madeAgain(sim, nullptr);
    } else if (scenario == "exit-in-port-box-inside-own-window") {
        auto* own = new QWidget;
        exitInPortBox(sim, own, 1);
        madeAgain(sim, own);
        delete own;
    } else if (scenario == "exit-in-already-running-box") {
        check(sim.create(nullptr, 0) == 1, "the simulator is created");
        pump(50);
        exitWhileUp(
            sim, QStringLiteral("Lumiscreen Simulator"),
            [&] { check(sim.create(nullptr, 0) == 0, "a second simulator is refused"); },
            "SimExit during the Already Running box ends the first one");
        madeAgain(sim, nullptr);
    } else if (scenario == "exit-in-folder-browser") {
        check(sim.create(nullptr, 0) == 1, "the simulator is created");
        pump(50);
        auto* reset = findInWindows<QAbstractButton>("1012");
        check(reset != nullptr, "the simulator shows its Reset .. button");
        if (reset) // the user asks for another Storage Card folder
            exitWhileUp(
                sim, QStringLiteral("Specify Virtual"), [reset] { reset->click(); },
                "SimExit during the folder browser ends the simulator");
        madeAgain(sim, nullptr);
    } else if (scenario == "exit-in-save-failure-box") {
        // The settings cannot be saved (the test put a folder where the file goes): ending shows the
        // library's "Error" box, and the host ends the simulator again while it is up.
        check(sim.create(nullptr, 0) == 1, "the simulator is created");
        pump(50);
        int again = -1;
        WhenModalUp when(QStringLiteral("Error"), [&] { again = sim.exit(); });
        check(sim.exit() == 1, "SimExit ends the simulator");
        check(when.seen, "the save failure was reported");
        check(again == 0, "SimExit during that box finds nothing more to end");
        check(!modalDialogUp(), "no box of the library is left up");
        pump(100);
        check(visibleWindows() == 0, "the simulator's window is gone");
    } else if (scenario == "unload-with-trace-window") {
        openTraceWindow(sim);
        check(sim.exit() == 1, "the simulator ends");
    } else if (scenario == "unload-while-running") {
        // A host that unloads the library without ending the simulator first.
        openTraceWindow(sim);
        sim.unload();
        check(visibleWindows() == 0, "the simulator's windows went with the library");
        check(!traceWindowPresent(), "no trace window is left");
        QTimer::singleShot(100, &app, &QApplication::quit);
        app.exec();
        return failures == 0 ? 0 : 1;
    } else if (scenario == "exit-with-trace-window") {
        // A host that keeps the library to the end of the process: the application object goes
        // while the library's trace window is still open.
        openTraceWindow(sim);
        check(sim.exit() == 1, "the simulator ends");
        QTimer::singleShot(100, &app, &QApplication::quit);
        app.exec();
        return failures == 0 ? 0 : 1;
    } else {
        std::printf("unknown scenario %s\n", scenario.c_str());
        return 2;
    }
    return finish(app, sim);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::puts("usage: kqsim_loading_host LIBRARY SCENARIO");
        return 2;
    }
    // Whatever the sanitizers say goes where the test reads this program's output.
    dup2(STDOUT_FILENO, STDERR_FILENO);
    auto app = std::make_unique<QApplication>(argc, argv);
    Exports sim;
    if (!sim.load(argv[1]))
        return 1;
    const int status = run(*app, sim, argv[2]);
    app.reset();
    check(traceWindow.isNull(), "the trace window went before the application object");
    return failures == 0 ? status : 1;
}
