// CNiceTooltipWnd: the yellow help window that shows an instruction's syntax above the input line.
#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

namespace kq {

class CNiceTooltipWnd {
public:
    static constexpr int kMargin = 7;
    static const QColor kBackground; // RGB(255,255,90)

    CNiceTooltipWnd() = default;
    ~CNiceTooltipWnd();
    CNiceTooltipWnd(const CNiceTooltipWnd&) = delete;
    CNiceTooltipWnd& operator=(const CNiceTooltipWnd&) = delete;

    // The window's size for the text: the text block and the margin on every side.
    static QSize Measure(const QString& text);
    // Shows the text at a screen position, creating the window when it does not exist; the window
    // never takes the focus. owner: a window whose end takes the tooltip with it (may be null).
    // sizeOnly: only report the size. Returns the size.
    QSize Show(const QString& text, QPoint screenPos, bool sizeOnly, QWidget* owner);
    void Destroy();
    bool exists() const { return !window_.isNull(); }
    QWidget* window() const { return window_.data(); }
    const QString& text() const { return text_; }

private:
    QString text_;
    QPointer<QWidget> window_;
};

} // namespace kq
