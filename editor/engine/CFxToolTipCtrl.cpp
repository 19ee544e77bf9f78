// The help tooltip window.
#include "editor/engine/CFxToolTipCtrl.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QScreen>

namespace kq::edt {

namespace {

// Shows a small text window that takes no focus and hides itself by a timer. CreateTip sets the
// font and starts the timer, and ShowTipAt does nothing until then; the text has to be set before
// showing, as the window is sized from it. Each showing stores its time, which OnTimer compares
// with the clock to decide when to hide. DestroyTip stops the timer and blocks further showing
// until the next CreateTip.
std::uint64_t nowMs() {
    return static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

CFxToolTipCtrl::CFxToolTipCtrl()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_back(QPalette().color(QPalette::ToolTipBase)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { OnTimer(nowMs(), QApplication::mouseButtons() & Qt::LeftButton); });
}

CFxToolTipCtrl::~CFxToolTipCtrl() = default;

// A size of -1 keeps the one used before.
int CFxToolTipCtrl::CreateTip(int points, int hideUnlessButton) {
    hide();
    if (points != -1)
        m_points = points;
    m_font = QFont(QStringLiteral("Tahoma"));
    m_font.setPointSize(m_points);
    m_hideUnlessButton = hideUnlessButton;
    m_timer.start();
    m_exists = true;
    return 1;
}

void CFxToolTipCtrl::DestroyTip() {
    hide();
    m_timer.stop();
    m_exists = false;
}

void CFxToolTipCtrl::SetTipText(const QString& text) {
    QString t = text;
    while (!t.isEmpty() && (t.back() == QLatin1Char(' ') || t.back() == QLatin1Char('\t') ||
                            t.back() == QLatin1Char('\r') || t.back() == QLatin1Char('\n')))
        t.chop(1);
    m_text = t;
}

int CFxToolTipCtrl::ShowTipAt(const QPoint* screenPoint, QRect* out, bool hideFirst, int inflate) {
    if (!m_exists)
        return 0;
    const QPoint at = screenPoint ? *screenPoint : QCursor::pos();
    const QRect textRect =
        QFontMetrics(m_font).boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, m_text);
    if (hideFirst)
        hide();
    // The extra 11 and 4 pixels leave room for the frame and for the text offset of 6 used in
    // paintEvent.
    QRect r(at.x(), at.y(), textRect.width() + 11, textRect.height() + 4);
    r.adjust(-inflate, -inflate, inflate, inflate);
    setGeometry(r);
    // With `out` given, the window is placed but not shown, and the caller receives its rectangle.
    if (!out)
        show();
    else
        *out = r;
    raise();
    update();
    m_shownAt = nowMs();
    return 1;
}

// A duration of 0 turns off both ways of hiding, the button test included. As the timer ticks
// every 500 ms, a tip may stay about half a second longer than its duration.
void CFxToolTipCtrl::OnTimer(std::uint64_t now, bool leftButton) {
    if (m_duration == 0)
        return;
    if (now - m_shownAt > static_cast<std::uint64_t>(m_duration))
        hide();
    else if (m_hideUnlessButton && !leftButton)
        hide();
}

void CFxToolTipCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_back);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(m_font);
    p.setPen(QPalette().color(QPalette::ToolTipText));
    const QRect textRect =
        QFontMetrics(m_font).boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, m_text);
    // Centres the text vertically: a text 16 high in a window inflated by 3 to 26 starts at 5.
    p.drawText(QRect(6, (height() - textRect.height()) / 2, width(), textRect.height()), Qt::TextExpandTabs,
               m_text);
}

} // namespace kq::edt
