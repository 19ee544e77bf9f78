// Window layout: anchoring operations and the resize filter in front of the host's own handler.
#include "framework/qt/CFxWindowsLayout.h"

#include "framework/qt/CFxWndUtil.h"

#include <QCheckBox>
#include <QEvent>
#include <QWidget>

namespace kq {

namespace {

// Sits in front of the host's own event handling, as a child of the host so that it lives and
// dies with it. On a resize: the host is repainted, then its own handler places the controls,
// then every child (and the children of clipping children) is repainted.
class FxLayoutFilter : public QObject {
public:
    // The host is the parent, so Qt deletes the filter together with it. The object name is what
    // FilterCountOf searches for, so both must keep using kName.
    explicit FxLayoutFilter(QWidget* host) : QObject(host), host_(host) { setObjectName(kName); }
    static constexpr const char* kName = "fxLayoutFilter";

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A resize that the host's handler causes while it runs arrives with inside_ set and takes
        // Qt's normal path, so the work below does not nest.
        if (watched != host_ || event->type() != QEvent::Resize || inside_)
            return false;
        host_->update();
        inside_ = true;
        // The host's own handler runs here, exactly once, before the children are repainted.
        static_cast<QObject*>(host_)->event(event);
        inside_ = false;
        // The children are invalidated after the handler has run, so they repaint at their new
        // places. The empty filter selects every child class.
        CFxWndUtil::InvalidateChildren(host_, true, "", true);
        // The event has already been handled above; returning true keeps Qt from delivering it to
        // the host a second time.
        return true;
    }

private:
    QWidget* host_;
    bool inside_ = false;
};

// Raising puts the control above its siblings, so the order in which a host makes its anchor calls
// also decides which control ends up on top.
void place(QWidget* control, int x, int y, int w, int h) {
    control->setGeometry(x, y, w, h);
    control->raise();
}

} // namespace

int CFxWindowsLayout::FilterCountOf(QWidget* host) {
    if (!host)
        return 0;
    return static_cast<int>(
        host->findChildren<FxLayoutFilter*>(FxLayoutFilter::kName, Qt::FindDirectChildrenOnly).size());
}

// Margins and host are replaced on each call, even for a null host, which makes the later anchor
// calls do nothing.
void CFxWindowsLayout::Attach(QWidget* host, int firstMargin, int secondMargin, int thirdMargin,
                              int fourthMargin, bool fixFlicker) {
    m_margin1 = firstMargin;
    m_margin2 = secondMargin;
    m_margin3 = thirdMargin;
    m_margin4 = fourthMargin;
    m_host = host;
    if (!host)
        return;
    // The filter holds only the host and no margins, so the one already there still serves after a
    // repeated Attach with other values.
    if (FilterCountOf(host) == 0)
        host->installEventFilter(new FxLayoutFilter(host));
    if (!fixFlicker)
        return;
    CFxWndUtil::AddStyle(host, kWsClipChildren);
    std::vector<QWidget*> children;
    CFxWndUtil::GetChildWindows(host, children);
    for (QWidget* child : children) {
        const std::string cls = CFxWndUtil::GetClassName(child, false);
        const unsigned style = CFxWndUtil::GetStyle(child);
        // The low three bits tell button kinds apart: a check box gives 3, a radio button 9 & 7 =
        // 1, a group box 7, and a plain push button 0, which keeps its background.
        const bool transparent =
            cls == "Static" || (cls == "Button" && (style & 7) != 0 && !(style & kWsTabStop));
        if (!transparent)
            continue;
        child->setAutoFillBackground(false);
        child->setAttribute(Qt::WA_NoSystemBackground, true);
        child->setProperty("fxExStyle", child->property("fxExStyle").toUInt() | kWsExTransparent);
    }
}

void CFxWindowsLayout::AnchorTop(QWidget* control, int top) {
    if (!live(control))
        return;
    if (top == -1)
        top = m_margin2;
    const QRect r = control->geometry();
    place(control, r.x(), top, r.width(), r.height());
}

// Keeps the size and moves the control: in a host 400 high, a control 30 high with gap 10 gets y =
// 360.
void CFxWindowsLayout::AnchorBottom(QWidget* control, int gap) {
    if (!live(control))
        return;
    if (gap == -1)
        gap = m_margin1;
    const QRect r = control->geometry();
    place(control, r.x(), m_host->height() - r.height() - gap, r.width(), r.height());
}

// Keeps the right edge: a control at x = 50, 100 wide, moved to left = 10 becomes 140 wide.
void CFxWindowsLayout::StretchFromLeft(QWidget* control, int left) {
    if (!live(control))
        return;
    if (left == -1)
        left = m_margin1;
    const QRect r = control->geometry();
    place(control, left, r.y(), r.x() + r.width() - left, r.height());
}

// Keeps the left edge: in a host 300 wide, a control at x = 20 with gap 10 becomes 270 wide.
void CFxWindowsLayout::StretchToRight(QWidget* control, int gap) {
    if (!live(control))
        return;
    if (gap == -1)
        gap = m_margin1;
    const QRect r = control->geometry();
    place(control, r.x(), r.y(), m_host->width() - r.x() - gap, r.height());
}

// Reads the other control's current position, so that one must be placed first and share the same
// parent coordinates. Returns 1 when the control was placed, else 0.
int CFxWindowsLayout::StretchToLeftOf(QWidget* control, QWidget* other, int gap) {
    if (!live(control) || !other)
        return 0;
    if (gap == -1)
        gap = m_margin3;
    const QRect r = control->geometry();
    place(control, r.x(), r.y(), other->geometry().x() - r.x() - gap, r.height());
    return 1;
}

// Keeps the bottom edge: below a control at y = 10, 20 high, with gap 5, the top is 35, and a
// bottom at 100 leaves a height of 65.
void CFxWindowsLayout::StretchBelow(QWidget* control, QWidget* other, int gap) {
    if (!live(control) || !other)
        return;
    if (gap == -1)
        gap = m_margin2;
    const QRect r = control->geometry();
    const QRect o = other->geometry();
    const int top = o.y() + o.height() + gap;
    place(control, r.x(), top, r.width(), r.y() + r.height() - top);
}

// Keeps the top edge: from y = 10 to a control at y = 200 with gap 5, the height is 185.
void CFxWindowsLayout::StretchAbove(QWidget* control, QWidget* other, int gap) {
    if (!live(control) || !other)
        return;
    if (gap == -1)
        gap = m_margin2;
    const QRect r = control->geometry();
    place(control, r.x(), r.y(), r.width(), other->geometry().y() - r.y() - gap);
}

} // namespace kq
