// CTermRichEdit: the terminal's receive pane. It shows a TermScreen, painting only the lines in
// view, so a module that prints without pause costs one paint per batch whatever the pane holds.
// Clicks neither move the caret nor select.
#pragma once

#include "terminal/TermScreen.h"

#include <QAbstractScrollArea>
#include <QColor>

namespace kq {

class CTermRichEdit : public QAbstractScrollArea {
public:
    explicit CTermRichEdit(QWidget* parent = nullptr);

    TermScreen& Screen() { return m_screen; }
    const TermScreen& Screen() const { return m_screen; }
    // After a batch of changes: one repaint, scrolled to the bottom.
    void ScreenChanged(bool scrollToBottom);
    void SetBackground(const QColor& colour);
    QColor Background() const { return m_background; }
    int LineHeight() const;
    // The first line in view.
    int TopLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateScrollBars();
    TermScreen m_screen;
    QColor m_background{0, 0, 140};
    int m_widestInView = 0;
};

} // namespace kq
