// The upgrade history: the history text of the user's language, read-only, with a Close button.
#pragma once

#include "ide/shell/ShellDialogs.h"

#include <QDialog>

#include <filesystem>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace kq::shell {

class frmUpgrade : public QDialog {
public:
    // `koreanUser`: the user's language is Korean (not the menu language the user may have chosen).
    frmUpgrade(const std::filesystem::path& programFolder, bool koreanUser, const std::string& title,
               ShellDialogs& dialogs, QWidget* parent = nullptr);

    QPlainTextEdit* txtUpgrade;
    QPushButton* cmdClose;
};

} // namespace kq::shell
