// Keldar Studio: starts the main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Keldar Studio "));
    window.resize(1024, 720);
    window.show();
    return app.exec();
}
