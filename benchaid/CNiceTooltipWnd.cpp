// The help window: a framed yellow box with a block of text, shown without taking the focus.
#include "benchaid/CNiceTooltipWnd.h"

#include "benchaid/DrawTextBlock.h"
#include "benchaid/DrlistFont.h"
#include "framework/qt/CFxWndUtil.h"

#include <QPainter>

namespace kq {

// Sizes a frameless window to a text and paints the text inside a margin. Show creates the window
// on first use and afterwards only swaps its text, so a different owner has no effect while the
// window exists. The QPointer turns null when the owner deletes the window, and the next Show then
// builds a new one. Measure and paintEvent must keep the same font, margin and alignment, or the
// text no longer fits.
const QColor CNiceTooltipWnd::kBackground(255, 255, 90);

namespace {

class NiceTooltipWindow : public QWidget {
public:
    NiceTooltipWindow(const QString& text, QWidget* owner)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), text_(text) {
        CFxWndUtil::CreateClassWindow(this, "NiceTooltip", 0, nullptr, {}, 0);
        // Owned, so that it goes with the host's window, yet still a window of its own.
        if (owner)
            setParent(owner, windowFlags());
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
    }
    void setText(const QString& text) {
        text_ = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), CNiceTooltipWnd::kBackground);
        p.setPen(Qt::black);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so the
        // right and bottom edges need this shrinking to stay visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setFont(DrlistFont(9));
        const int m = CNiceTooltipWnd::kMargin;
        DrawTextBlock(p, rect().adjusted(m, m, -m, -m), text_, Qt::AlignLeft | Qt::AlignTop);
    }

private:
    QString text_;
};

} // namespace

CNiceTooltipWnd::~CNiceTooltipWnd() {
    Destroy();
}

QSize CNiceTooltipWnd::Measure(const QString& text) {
    // The empty rectangle serves because only the block's size is used, not its place.
    const QRect block = MeasureTextBlock(DrlistFont(9), QRect(), text, Qt::AlignLeft | Qt::AlignTop);
    return block.size() + QSize(2 * kMargin, 2 * kMargin);
}

QSize CNiceTooltipWnd::Show(const QString& text, QPoint screenPos, bool sizeOnly, QWidget* owner) {
    text_ = text;
    const QSize size = Measure(text);
    // A size-only call has already replaced what text() returns, but leaves the window alone.
    if (sizeOnly)
        return size;
    if (!window_)
        window_ = new NiceTooltipWindow(text, owner);
    else
        static_cast<NiceTooltipWindow*>(window_.data())->setText(text);
    window_->setGeometry(QRect(screenPos, size));
    window_->show();
    return size;
}

void CNiceTooltipWnd::Destroy() {
    // Deletion clears the QPointer, so a repeated call deletes null, which does nothing.
    delete window_.data();
}

} // namespace kq
