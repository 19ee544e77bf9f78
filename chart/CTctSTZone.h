// CTctSTZone: the scrolling signal zone: the lanes drawn as square waves over time with the
// cursors A, B and S; it starts and stops sampling and measures the time between the cursors.
#pragma once

#include "chart/CTctDTLane.h"
#include "chart/ChartExport.h"
#include "chart/ChartFrame.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>

#include <cstdint>

namespace kq {

// The zone's own base, as the host sees it: nothing but a virtual destructor.
class ZORVCHART_API CTctDTZone {
public:
    virtual ~CTctDTZone();
};

// Drag modes: 1 nothing, 2..4 near cursor A/B/S, 5..7 dragging A/B/S.
enum : int { kDragNone = 1, kNearA = 2, kNearB = 3, kNearS = 4, kDragA = 5, kDragB = 6, kDragS = 7 };

class ZORVCHART_API CTctSTZone : public QAbstractScrollArea, public CTctDTZone {
public:
    CTctSTZone(ChartFrame& owner, QWidget* parent);
    ~CTctSTZone() override;

    void GProceed();
    void GPause();
    void GClear(bool pause, bool redraw, bool invalidateHeader);
    void GAlter(bool clearFirst);
    void DrawDTZone(bool updateCursorList, bool force, bool scrollToNewest, bool updateLabels);
    void UpdateSCRPos(bool force);
    void ZPReset();
    int SNTVRealToZTLogical(int x) const;
    int ZTLogicalToSNTVReal(int l) const;
    int MAGModifySNTVReal(int x) const;
    bool UpdateCursor();
    void OnTimer(int id);
    // Takes the rows the worker finished and shows them.
    void OnSamples();

    int GetState() const;
    int GetDragMode() const { return m_dragMode; }
    // Cursor x in the view's pixels: 0 A, 1 B, 2 S.
    int GetCursorX(int which) const { return m_cursor[which]; }
    void SetCursorX(int which, int x) { m_cursor[which] = x; }
    CTctDTLaneSet& Lanes() { return m_lanes; }
    // The last picture drawn, as the view shows it.
    const QImage& Picture() const { return m_picture; }
    int SampleWidth() const;
    int ScrollX() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void OnMouseMove(int x);
    void OnLButtonDown();
    void OnLButtonUp();
    void drawSignals(QPainter& p, int width, int sx);

    ChartFrame& m_owner;
    CTctDTLaneSet m_lanes;
    int m_state = kZoneStopped;
    int m_dragMode = kDragNone;
    int m_cursor[3] = {0, 0, 0};
    std::int64_t m_lastDraw = 0;
    bool m_drawing = false;
    QTimer m_lateDraw; // a drawing the 100 ms rule held back comes when its time is up
    QSize m_lastOwnerSize;
    QImage m_picture;
};

} // namespace kq
