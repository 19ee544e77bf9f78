// The ladder toolbar's buttons and their pictures.
#include "ide/ladder/qt/LadderToolbar.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

namespace kq::ladder {

namespace {

bool isSeparator(int index) {
    return index == 2 || index == 14 || index == 17 || index == 20 || index == 22 || index == 25;
}
bool inMonitoringSet(int index) {
    return index == 1 || index == 18 || index == 19 || index == 21 || index == 23 || index == 24 ||
           index == 26;
}

// A 20-pixel picture: the wire level is y = 10.
QIcon picture(int index) {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    const auto wire = [&](int x1, int x2) { p.drawLine(x1, 10, x2, 10); };
    const auto bar = [&](int x) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(x, 5, x, 15);
        p.setPen(QPen(Qt::black, 1));
    };
    const auto letters = [&](const char* text) {
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QString::fromLatin1(text));
    };
    switch (index) {
    case 1: // search
        p.drawEllipse(3, 3, 9, 9);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(11, 11, 17, 17);
        break;
    case 3:
    case 4:
        wire(1, 7);
        wire(13, 19);
        bar(7);
        bar(13);
        if (index == 4)
            p.drawLine(12, 5, 8, 15);
        break;
    case 5:
        wire(1, 19);
        break;
    case 6:
        p.drawLine(10, 2, 10, 18);
        wire(1, 10);
        break;
    case 7:
        wire(1, 6);
        p.drawArc(5, 4, 6, 12, 90 * 16, 180 * 16);
        p.drawArc(9, 4, 6, 12, -90 * 16, 180 * 16);
        break;
    case 8:
        wire(1, 3);
        p.drawRect(3, 5, 15, 10);
        break;
    case 9:
        letters("C");
        p.drawRect(2, 3, 16, 14);
        break;
    case 10:
    case 11:
        wire(1, 19);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(10, 5, 10, 15);
        p.drawLine(index == 10 ? 6 : 10, index == 10 ? 15 : 5, index == 10 ? 10 : 14, index == 10 ? 15 : 5);
        break;
    case 12:
        wire(1, 8);
        wire(12, 19);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(12, 5, 8, 15);
        break;
    case 13:
        letters("END");
        break;
    case 15:
        letters("+R");
        break;
    case 16:
        letters("-R");
        break;
    case 18:
        letters("HEX");
        break;
    case 19:
        letters("DEC");
        break;
    case 21:
        letters("D=");
        break;
    case 23:
        p.setBrush(Qt::darkGreen);
        p.drawPolygon(QPolygon({QPoint(5, 3), QPoint(16, 10), QPoint(5, 17)}));
        break;
    case 24:
        p.fillRect(5, 5, 10, 10, Qt::darkRed);
        break;
    case 26:
        letters("OFF");
        break;
    default:
        break;
    }
    return QIcon(pm);
}

} // namespace

void buildLadderToolbar(QToolBar& bar, std::function<void(int)> click) {
    bar.setIconSize(QSize(20, 20));
    for (int index = 1; index <= kLadderToolbarButtons; ++index) {
        QAction* action = isSeparator(index) ? bar.addSeparator() : bar.addAction(picture(index), QString());
        action->setObjectName(QStringLiteral("tbrLadder%1").arg(index));
        action->setData(index);
        if (!isSeparator(index))
            QObject::connect(action, &QAction::triggered, &bar, [click, index] { click(index); });
    }
    showLadderToolbarSet(bar, false);
}

QAction* ladderToolbarButton(const QToolBar& bar, int index) {
    for (QAction* action : bar.actions())
        if (action->data().toInt() == index)
            return action;
    return nullptr;
}

void showLadderToolbarSet(QToolBar& bar, bool monitoring) {
    for (int index = 1; index <= kLadderToolbarButtons; ++index) {
        QAction* action = ladderToolbarButton(bar, index);
        if (!action || index == 17 || index == 20 || index == 22 || index == 25)
            continue;
        action->setVisible(index == 1 || (monitoring ? inMonitoringSet(index) : index <= 16));
    }
}

} // namespace kq::ladder
