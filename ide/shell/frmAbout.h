// The about box: a borderless picture with the version; a click anywhere closes it.
#pragma once

#include <QDialog>

#include <string>

class QLabel;

namespace kq::shell {

class frmAbout : public QDialog {
public:
    explicit frmAbout(const std::string& title, QWidget* parent = nullptr);
    QLabel* lblVersion;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    QString title_;
};

} // namespace kq::shell
