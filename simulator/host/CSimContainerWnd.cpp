// The simulator's own top-level window and its icon.
#include "simulator/host/CSimContainerWnd.h"

#include "framework/qt/FxQtText.h"
#include "simulator/host/SimDialogLook.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace kq {

namespace {

// A small panel: a dark bezel around a light screen with one button on it.
QIcon simulatorIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.fillRect(2, 6, 28, 20, QColor(60, 60, 70));
    p.fillRect(4, 8, 24, 16, QColor(235, 245, 255));
    p.fillRect(7, 15, 10, 6, QColor(70, 120, 200));
    p.fillRect(12, 26, 8, 3, QColor(60, 60, 70));
    return QIcon(pixmap);
}

} // namespace

CSimContainerWnd::CSimContainerWnd() : QWidget(nullptr, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(simulatorIcon());
    setAutoFillBackground(false);
}

CSimContainerWnd::~CSimContainerWnd() = default;

void CSimContainerWnd::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), FxQColor(kSimBackColor));
}

} // namespace kq
