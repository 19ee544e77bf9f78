// The modal boxes and file dialogs of the main window. The window asks them through this
// interface so that tests answer them; QtShellDialogs shows the real ones.
#pragma once

#include "ide/link/LinkHost.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>

class QDialog;
class QPrinter;
class QWidget;

namespace kq::shell {

class ShellDialogs {
public:
    virtual ~ShellDialogs() = default;
    // Texts are UTF-8.
    virtual link::MsgResult message(const std::string& text, const std::string& title, link::MsgIcon icon,
                                    link::MsgButtons buttons) = 0;
    virtual link::MsgResult askYesNoCancel(const std::string& text, const std::string& title) = 0;
    // `filter` is "caption|pattern|caption|pattern"; the result is the chosen file's path.
    virtual std::optional<std::string> openFile(const std::string& filter, const std::string& fileName) = 0;
    virtual std::optional<std::string> saveFile(const std::string& filter, const std::string& fileName) = 0;
    // The printer dialog of the File menu's Printer Setup; the printer it sets up is the one the
    // ladder printout uses. `pdfPath` is the file a PDF printout goes to unless the user changes
    // it. True when the user accepted the dialog.
    virtual bool printerSetup(const std::string& pdfPath) = 0;
    virtual QPrinter& printer() = 0;
    // A printer to print on without asking: one set up by the user, or the system's default.
    virtual bool printerChosen() = 0;
    // A job that could not start leaves its printer active for good: it is replaced by a fresh
    // one, which asks again where to print.
    virtual void resetPrinter() = 0;
    // Shows a window of the IDE modally.
    virtual void runModal(QDialog& dialog) = 0;
};

// "caption|pattern|..." as a Qt file-dialog filter: "caption (pattern);;...".
QString qtFileFilter(const std::string& filter);

class QtShellDialogs : public ShellDialogs {
public:
    explicit QtShellDialogs(QWidget* owner);
    ~QtShellDialogs() override;
    link::MsgResult message(const std::string& text, const std::string& title, link::MsgIcon icon,
                            link::MsgButtons buttons) override;
    link::MsgResult askYesNoCancel(const std::string& text, const std::string& title) override;
    std::optional<std::string> openFile(const std::string& filter, const std::string& fileName) override;
    std::optional<std::string> saveFile(const std::string& filter, const std::string& fileName) override;
    bool printerSetup(const std::string& pdfPath) override;
    QPrinter& printer() override;
    bool printerChosen() override;
    void resetPrinter() override;
    void runModal(QDialog& dialog) override;

private:
    QString startPath(const std::string& fileName) const;
    std::optional<std::string> remember(const QString& chosen);

    QWidget* owner_;
    std::unique_ptr<QPrinter> printer_;
    bool printerChosen_ = false;
    QString lastFolder_;
};

} // namespace kq::shell
