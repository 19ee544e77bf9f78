// Message boxes owned by the active window, with an OK button, as wide as their title needs.
#include "framework/qt/FxQtMessageBox.h"

#include "framework/qt/FxQtText.h"
#include "platform/qt/TitleWidth.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace kq {

void FxQtMessageBoxHost::showMessage(const std::string& text, const std::string& caption, unsigned type) {
    showText(FxToQString(text), FxToQString(caption), type);
}

void FxQtMessageBoxHost::showText(const QString& text, const QString& caption, unsigned type) {
    // On the heap: an owner that goes while the box is up takes the box with it and the box's loop
    // simply ends, where a box on the stack would be freed a second time on the way out.
    QPointer<QMessageBox> box =
        new QMessageBox((type & kMbIconInformation) ? QMessageBox::Information : QMessageBox::NoIcon, caption,
                        text, QMessageBox::Ok, QApplication::activeWindow());
    platform::fitMessageBoxToTitle(*box);
    box->exec();
    delete box.data();
}

} // namespace kq
