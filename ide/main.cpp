// Keldar Studio: starts the main window, opening the project named on the command line.
#include "ide/shell/frmMain.h"
#include "platform/Folders.h"
#include "platform/qt/QtMessagePump.h"

#include <QApplication>
#include <QFile>

#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The project's path is one argument, blanks and all.
    const bool hasArgument = argc > 1;
    std::string argument = hasArgument ? argv[1] : "";
    // Relative to where the user started the program; the build files then go to the build folder.
    std::error_code ec;
    if (hasArgument && !argument.empty() && argument.front() != '"') {
        const auto absolute = std::filesystem::absolute(argument, ec);
        if (!ec)
            argument = absolute.string();
    }
    std::filesystem::current_path(kq::platform::buildDir(), ec);

    kq::shell::frmMain window;
    kq::platform::bindMessagePumpToQt(window.records().pump);
    window.Form_Load(argument, hasArgument);
    window.show();
    return app.exec();
}
