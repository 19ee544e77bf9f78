// The splitter bar: hover cursor, drag with a drag line, clamping against the panes' minimums.
#include "terminal/CSplitterBar.h"

#include "framework/qt/CFxWindowsLayout.h"
#include "framework/qt/FxControls.h"
#include "framework/qt/FxQtText.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>
#include <climits>

namespace kq {

namespace {

// Lets the user drag a bar between two panes, either moving it live or showing a line until the
// button is released. A press looks up the panes and grabs the mouse, each move clamps the wanted
// position into m_cursor, and the release ends the grab. Moving the bar also makes the parent lay
// itself out again. The drag line and the hit band are siblings of the bar, so they are left out
// when panes are searched or measured, and the band must be placed again whenever the bar changes.
constexpr int kLineWidth = 3;
// Largest distance, in pixels, from the bar's middle to the facing edge of a pane that neighbour()
// accepts.
constexpr int kNeighbourReach = 100;
constexpr int kFreeWithoutPane = 30;
// Room demanded of a pane that is already well below its minimum; also how far below it must be.
constexpr int kSmallPaneRoom = 20;

class SplitterHitBand : public QWidget {
public:
    SplitterHitBand(QWidget* parent, QWidget* bar) : QWidget(parent), bar_(bar) {
        setMouseTracking(true);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { pass(e); }
    void mouseMoveEvent(QMouseEvent* e) override { pass(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { pass(e); }
    void paintEvent(QPaintEvent*) override {}

private:
    // Translates the event into the bar's coordinates by way of the global position, so a press
    // beside the bar gives a position just outside it, such as -1. The bar's verdict is copied
    // back, so an event it ignores stays ignored here too.
    void pass(QMouseEvent* e) {
        const QPointF local = bar_->mapFromGlobal(e->globalPosition());
        QMouseEvent onBar(e->type(), local, e->scenePosition(), e->globalPosition(), e->button(),
                          e->buttons(), e->modifiers());
        QCoreApplication::sendEvent(bar_, &onBar);
        e->setAccepted(onBar.isAccepted());
    }
    QWidget* bar_;
};

} // namespace

CSplitterBar::CSplitterBar(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);
}

// The line and the band belong to the parent, so they would outlive the bar if it did not dispose
// of them.
CSplitterBar::~CSplitterBar() {
    if (m_line)
        m_line->deleteLater();
    if (m_band)
        m_band->deleteLater();
}

int CSplitterBar::Attach(CFxWindowsLayout* layout, int vertical, int liveDrag, COLORREF lineColour) {
    m_pLayout = layout;
    m_bVertical = vertical;
    m_bLiveDrag = liveDrag;
    m_lineColour = lineColour;
    setCursor(vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    // The band is made once, and only if the bar has a parent by now; a child of the bar would be
    // clipped to the bar's own pixels.
    if (!m_band && parentWidget())
        m_band = new SplitterHitBand(parentWidget(), this);
    if (m_band)
        m_band->setCursor(cursor());
    placeHitBand();
    return 1;
}

// Clearing the automatic flag makes findPanes() keep this pane. If the pane is destroyed, the
// QPointer turns null and the search applies again.
void CSplitterBar::SetPaneBefore(QWidget* pane, int minimum) {
    m_hPaneBefore = pane;
    m_nMinBefore = minimum;
    m_bAutoPaneBefore = 0;
}

void CSplitterBar::SetPaneAfter(QWidget* pane, int minimum) {
    m_hPaneAfter = pane;
    m_nMinAfter = minimum;
    m_bAutoPaneAfter = 0;
}

// Returns the first visible sibling, in child order, that lies beside the bar along its length and
// whose facing edge is within reach. For a vertical bar covering x 200 to 203 the middle is 201: a
// pane starting at 204 has d = 3 and is the one after, a pane ending at 199 has d = -1 and is the
// one before.
QWidget* CSplitterBar::neighbour(bool after) const {
    QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    const QRect bar = geometry();
    const int middle = m_bVertical ? bar.center().x() : bar.center().y();
    for (QObject* o : parent->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child == this || isHelper(child) || !child->isVisible())
            continue;
        const QRect r = child->geometry();
        const bool overlaps = m_bVertical ? r.bottom() >= bar.top() && r.top() <= bar.bottom()
                                          : r.right() >= bar.left() && r.left() <= bar.right();
        if (!overlaps)
            continue;
        const int d = after ? (m_bVertical ? r.left() : r.top()) - middle
                            : (m_bVertical ? r.right() + 1 : r.bottom() + 1) - middle;
        if (after ? d > 0 && d < kNeighbourReach : d >= -kNeighbourReach && d < 0)
            return child;
    }
    return nullptr;
}

// Runs at each press, so automatically found panes follow changes in the layout. A search without
// a result keeps the earlier pane.
void CSplitterBar::findPanes() {
    if (!m_hPaneBefore || m_bAutoPaneBefore)
        if (QWidget* w = neighbour(false))
            m_hPaneBefore = w;
    if (!m_hPaneAfter || m_bAutoPaneAfter)
        if (QWidget* w = neighbour(true))
            m_hPaneAfter = w;
}

// The limits are the outer edges of the two panes, each moved inwards by the room that pane needs.
// With panes spanning 0 to 300 and 304 to 600 and minimums of 30, the range is 30 to 570, so a
// wanted 650 becomes 570.
int CSplitterBar::Clamp(int wanted) const {
    QWidget* parent = parentWidget();
    QRect children;
    if (parent)
        for (QObject* o : parent->children())
            if (auto* child = qobject_cast<QWidget*>(o); child && !isHelper(child))
                children |= child->geometry();
    // With a minimum of 60, a pane of 45 still demands 60, but one of 30 demands only 20, so a
    // pane squeezed by a small window does not block the bar.
    auto room = [](int size, int minimum) {
        return size < minimum - kSmallPaneRoom ? kSmallPaneRoom : minimum;
    };
    int low = INT_MIN, high = INT_MAX;
    if (m_hPaneBefore) {
        const QRect r = m_hPaneBefore->geometry();
        low = (m_bVertical ? r.left() : r.top()) + room(m_bVertical ? r.width() : r.height(), m_nMinBefore);
    } else {
        low = (m_bVertical ? children.left() : children.top()) + kFreeWithoutPane;
    }
    if (m_hPaneAfter) {
        const QRect r = m_hPaneAfter->geometry();
        high = (m_bVertical ? r.right() + 1 : r.bottom() + 1) -
               room(m_bVertical ? r.width() : r.height(), m_nMinAfter);
    } else {
        high = (m_bVertical ? children.right() + 1 : children.bottom() + 1) - kFreeWithoutPane;
    }
    // When the panes leave no valid range and low exceeds high, low wins; std::clamp would be
    // undefined there.
    return std::max(low, std::min(wanted, high));
}

void CSplitterBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    findPanes();
    m_linePos = -1;
    // Remembers where the bar was gripped so it does not jump to the pointer. Gripped at -1 with
    // the bar at 200, a pointer 50 pixels further on gives 249 - (-1) = 250.
    m_dragOffset = along(event->position().toPoint());
    // A release without any move then puts the bar back where it already stands.
    m_cursor = m_bVertical ? x() : y();
    m_dragging = true;
    grabMouse();
}

void CSplitterBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    // A live drag moves the bar under a resting pointer, so only a change of the global position
    // counts as a move.
    if (global == m_lastMouse)
        return;
    m_lastMouse = global;
    if (!m_dragging)
        return;
    const QPoint inParent = mapToParent(event->position().toPoint());
    m_cursor = Clamp(along(inParent) - m_dragOffset);
    if (m_bLiveDrag)
        moveTo(m_cursor);
    else
        showLine(m_cursor + extent() / 2);
}

void CSplitterBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    // The line goes before the bar moves, so no remnant stays on the screen.
    showLine(-1);
    m_dragging = false;
    releaseMouse();
    if (!m_bLiveDrag)
        moveTo(m_cursor);
    m_lastMouse = QPoint(-1, -1);
}

void CSplitterBar::showLine(int position) {
    // Also ends a live drag without ever creating a line, since the position is still -1.
    if (position == m_linePos)
        return;
    m_linePos = position;
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // Made on first use; the line takes its colour at that moment and is then reused.
    if (!m_line) {
        m_line = new QWidget(parent);
        m_line->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_line->setAutoFillBackground(true);
        QPalette palette = m_line->palette();
        palette.setColor(QPalette::Window, FxQColor(m_lineColour));
        m_line->setPalette(palette);
    }
    if (position < 0) {
        m_line->hide();
        return;
    }
    const QRect bar = geometry();
    if (m_bVertical)
        m_line->setGeometry(position - kLineWidth / 2, bar.top() + 3, kLineWidth,
                            std::max(0, bar.height() - 6));
    else
        m_line->setGeometry(bar.left() + 3, position - kLineWidth / 2, std::max(0, bar.width() - 6),
                            kLineWidth);
    m_line->show();
    m_line->raise();
}

void CSplitterBar::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeHitBand();
}

void CSplitterBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeHitBand();
}

void CSplitterBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeHitBand();
}

void CSplitterBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    placeHitBand();
}

// Widens the bar's rectangle to kHitBand across: a bar of 5 grows by 3, one pixel before and two
// after. A bar of 8 or more keeps its size.
void CSplitterBar::placeHitBand() {
    if (!m_band)
        return;
    QRect r = geometry();
    // An odd difference puts the extra pixel after the bar.
    const int grow = std::max(0, kHitBand - extent());
    if (m_bVertical)
        r.adjust(-grow / 2, 0, grow - grow / 2, 0);
    else
        r.adjust(0, -grow / 2, 0, grow - grow / 2);
    m_band->setGeometry(r);
    // Asks about visibility relative to the parent, so the band is not marked hidden merely
    // because the parent is not shown yet.
    m_band->setVisible(isVisibleTo(parentWidget()));
    m_band->raise();
}

void CSplitterBar::moveTo(int position) {
    if (m_bVertical)
        move(position, y());
    else
        move(x(), position);
    // The bar must have moved by now, because the parent places the panes against it.
    if (QWidget* parent = parentWidget())
        FxResendSize(parent, false);
}

} // namespace kq
