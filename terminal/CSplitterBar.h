// CSplitterBar: a thin bar the user drags to share the space of two neighbouring panes. It moves
// itself and has the parent lay itself out again; the parent places the panes against the bar.
#pragma once

#include "framework/FxSystemUtil.h"

#include <QPointer>
#include <QWidget>

namespace kq {

class CFxWindowsLayout;

class CSplitterBar : public QWidget {
public:
    // The band the mouse finds a bar in: at least this many pixels across it.
    static constexpr int kHitBand = 8;

    explicit CSplitterBar(QWidget* parent = nullptr);
    ~CSplitterBar() override;

    // Horizontal bars (vertical 0) have their panes above and below and move up and down.
    int Attach(CFxWindowsLayout* layout, int vertical, int liveDrag, COLORREF lineColour);
    void SetPaneBefore(QWidget* pane, int minimum);
    void SetPaneAfter(QWidget* pane, int minimum);

    QWidget* PaneBefore() const { return m_hPaneBefore; }
    QWidget* PaneAfter() const { return m_hPaneAfter; }
    bool IsDragging() const { return m_dragging; }
    // Where the drag line now stands (parent coordinates across the bar), -1 when none is shown.
    int LinePosition() const { return m_linePos; }
    // The position the bar may take for a wanted position (parent coordinates of its top or left).
    int Clamp(int wanted) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int along(const QPoint& p) const { return m_bVertical ? p.x() : p.y(); }
    int extent() const { return m_bVertical ? width() : height(); }
    void findPanes();
    QWidget* neighbour(bool after) const;
    void showLine(int position);
    void moveTo(int position);
    // Keeps the hit band over the bar, widened across it to kHitBand pixels.
    void placeHitBand();
    bool isHelper(const QObject* o) const { return o == m_line || o == m_band; }

    int m_bVertical = 1;
    int m_bLiveDrag = 0;
    int m_bAutoPaneAfter = 1;
    int m_bAutoPaneBefore = 1;
    QPointer<QWidget> m_hPaneBefore;
    int m_nMinBefore = 30;
    QPointer<QWidget> m_hPaneAfter;
    int m_nMinAfter = 30;
    CFxWindowsLayout* m_pLayout = nullptr;
    COLORREF m_lineColour = 0;
    bool m_dragging = false;
    int m_dragOffset = 0;
    int m_cursor = 0;
    int m_linePos = -1;
    QPoint m_lastMouse{-1, -1};
    QWidget* m_line = nullptr;
    // A transparent sibling over the bar and a pixel or two of its panes that hands its mouse
    // events to the bar, so the bar is found in its whole band, not only over its own pixels.
    QWidget* m_band = nullptr;
};

} // namespace kq
