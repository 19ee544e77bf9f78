// The upgrade history window.
#include "ide/shell/frmUpgrade.h"

#include "platform/CodePage.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <fstream>
#include <system_error>

namespace kq::shell {

// Builds a fixed-size window around a read-only text box and fills it from one of two history
// files in the program folder, all within the constructor. A file that is not there leaves the box
// empty without a word, while one that exists but cannot be opened is reported through `dialogs`.
// Either way the window stays usable, because its widgets are in place before the file is touched.
frmUpgrade::frmUpgrade(const std::filesystem::path& programFolder, bool koreanUser, const std::string& title,
                       ShellDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("Upgrade History"));
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);
    txtUpgrade = new QPlainTextEdit(this);
    txtUpgrade->setObjectName(QStringLiteral("txtUpgrade"));
    txtUpgrade->setReadOnly(true); // typing is discarded; scrolling and selecting still work
    // Long history lines wrap at the window's width: a line is read without scrolling sideways.
    txtUpgrade->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtUpgrade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtUpgrade->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont font = txtUpgrade->font();
    font.setPointSize(10);
    txtUpgrade->setFont(font);
    layout->addWidget(txtUpgrade);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    layout->addWidget(cmdClose, 0, Qt::AlignHCenter);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    const std::filesystem::path file = programFolder / (koreanUser ? "upgrade.txt" : "upgrade_eng.txt");
    // With the error code, a failing lookup counts as a missing file instead of throwing out of
    // the constructor.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        dialogs.message("Open Error: upgrade history File", title + " Error !", link::MsgIcon::Information,
                        link::MsgButtons::Ok);
        return;
    }
    QString text;
    for (std::string line; std::getline(in, line);) {
        // Binary reading keeps the CR of a CR LF end, so it is dropped here; "4.4\r\n" and "4.4\n"
        // both give "4.4".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += QString::fromStdString(koreanUser ? platform::toUtf8(949, line) : platform::toUtf8(line)) +
                QLatin1Char('\n');
    }
    txtUpgrade->setPlainText(text);
    // Also scrolls the box, so the window opens at the end of the text.
    txtUpgrade->moveCursor(QTextCursor::End);
}

} // namespace kq::shell
