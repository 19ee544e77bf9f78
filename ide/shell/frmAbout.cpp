// The about box.
#include "ide/shell/frmAbout.h"

#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace kq::shell {

// Shows a fixed-size, frameless box that paints its own background, title and subtitle, with the
// version as a child label on top. The constructor trims the title and places the label once,
// which is enough because the size cannot change; paintEvent draws the rest afresh each time.
// Without a frame there is no close button, so a mouse press closes it.
frmAbout::frmAbout(const std::string& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), title_(QString::fromStdString(title).trimmed()) {
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(420, 260);
    lblVersion = new QLabel(QStringLiteral("Version 4.5"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(14.25);
    font.setBold(true);
    lblVersion->setFont(font);
    lblVersion->setAttribute(Qt::WA_TranslucentBackground);
    lblVersion->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblVersion->adjustSize();
    // Needs the size that adjustSize has just set. A label 100 by 22 pixels goes to x 420 - 100 -
    // 24 = 296 and y 260 - 22 - 20 = 218.
    lblVersion->move(width() - lblVersion->width() - 24, height() - lblVersion->height() - 20);
}

void frmAbout::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(20, 60, 120));
    sky.setColorAt(1, QColor(10, 25, 50));
    p.fillRect(rect(), sky);
    p.setPen(QColor(255, 255, 255));
    QFont big(QStringLiteral("Arial"), 24, QFont::Bold);
    p.setFont(big);
    p.drawText(QRect(0, 60, width(), 50), Qt::AlignCenter, title_);
    p.setFont(QFont(QStringLiteral("Arial"), 10));
    p.drawText(QRect(0, 115, width(), 30), Qt::AlignCenter,
               QStringLiteral("BASIC and Ladder Logic for the Keldar and Mirelka modules"));
}

// A press on the version label arrives here too, since a plain label passes it on to its parent.
void frmAbout::mousePressEvent(QMouseEvent*) {
    close();
}

} // namespace kq::shell
