// Answers the message boxes a window shows modally while the test waits for them to close: each box's
// "caption: text" is kept and the box closed with the chosen button.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <string>
#include <vector>

namespace kq::testing {

class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer_(answer) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
                if (QAbstractButton* button = box->button(answer_))
                    button->click();
                else
                    box->accept();
            }
        });
        timer_.start(5);
    }
    void setAnswer(QMessageBox::StandardButton answer) { answer_ = answer; }
    std::vector<std::string> shown;

private:
    QMessageBox::StandardButton answer_;
    QTimer timer_;
};

} // namespace kq::testing
