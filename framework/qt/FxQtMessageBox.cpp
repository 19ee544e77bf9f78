// Message boxes owned by the active window, with an OK button and no icon, as wide as their title
// needs.
#include "framework/qt/FxQtMessageBox.h"

#include "framework/qt/FxQtText.h"
#include "platform/qt/TitleWidth.h"

#include <QApplication>
#include <QMessageBox>

namespace kq {

void FxQtMessageBoxHost::showMessage(const std::string& text, const std::string& caption, unsigned) {
    QMessageBox box(QMessageBox::NoIcon, FxToQString(caption), FxToQString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    platform::fitMessageBoxToTitle(box);
    box.exec();
}

} // namespace kq
