// The help tooltip popup.
#include "editor/richengine/CFxToolTipCtrl.h"

#include "framework/qt/FxQtText.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>

namespace kq::qnt {

// Shows a help text in a small frameless window that takes no focus. CreateTip sets the font and
// starts a timer, SetTipText stores the text, and ShowTipAt sizes the window to it and notes the
// time. The timer then hides the window when its time is up or, if so set, once the left button is
// no longer down.
CFxToolTipCtrl::CFxToolTipCtrl()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_colour(FxColorRef(QApplication::palette().color(QPalette::ToolTipBase))) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

void CFxToolTipCtrl::CreateTip(int pointSize, bool hideOnButtonUp) {
    QFont f("Tahoma");
    f.setPointSize(pointSize);
    setFont(f);
    m_hideOnButtonUp = hideOnButtonUp;
    // The timer keeps running while the tip is hidden, and hiding can come about half a second
    // late.
    m_timer.start(500);
}

void CFxToolTipCtrl::SetTipText(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    m_text = end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

void CFxToolTipCtrl::SetTipColor(COLORREF colour) {
    m_colour = colour;
    update();
}

void CFxToolTipCtrl::ShowTipAt(const QPoint& screenPoint, QRect* placed, bool hideFirst, int inflate) {
    if (hideFirst)
        hide();
    const QFontMetrics fm(font());
    const QString text = FxToQString(m_text);
    // The text is painted 6 pixels in, so the 11 extra leave 5 on its right.
    QRect r(screenPoint, QSize(fm.horizontalAdvance(text) + 11, fm.height() + 4));
    r.adjust(-inflate, -inflate, inflate, inflate);
    setGeometry(r);
    // A caller that passes placed gets the rectangle, and the window is moved but not shown.
    if (placed) {
        *placed = r;
    } else {
        show();
        raise();
    }
    m_shownAt = QDateTime::currentMSecsSinceEpoch();
    update();
}

void CFxToolTipCtrl::OnTimer() {
    if (!isVisible())
        return;
    const qint64 shown = QDateTime::currentMSecsSinceEpoch() - m_shownAt;
    if (shown >= m_showTime || (m_hideOnButtonUp && !(QApplication::mouseButtons() & Qt::LeftButton)))
        hide();
}

void CFxToolTipCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), FxQColor(m_colour));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QApplication::palette().color(QPalette::ToolTipText));
    p.drawText(rect().adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, FxToQString(m_text));
}

} // namespace kq::qnt
