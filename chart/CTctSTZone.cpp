// The signal zone: start and stop, the drawing of lanes and cursors, scrolling, cursor dragging
// and the time between the cursors. Only the window's thread draws; the worker's rows arrive as a
// queued call.
#include "chart/CTctSTZone.h"

#include "chart/ChartFrame.h"
#include "chart/ChartGeometry.h"
#include "chart/ChartPollRequest.h"
#include "framework/qt/FxControls.h"
#include "platform/SerialPort.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kq {

namespace {

// Starts and stops sampling, collects the finished rows into the lanes and renders them into an
// off-screen picture that paintEvent merely copies. OnSamples feeds the lanes and asks DrawDTZone
// for a picture, which is limited to one per 100 ms unless forced. m_state gates the rest: cursors
// are drawn, dragged and measured only while stopped, and the view follows the newest samples
// while running. Cursor positions are view pixels, so what they point at changes with scrolling;
// the logical unit, a hundredth of a sample, links the two.
const QColor kBackground(0, 0, 0), kSeparator(75, 75, 75), kGrid(55, 55, 55), kSignal(160, 160, 255),
    kCursor(255, 230, 180);
const int kRedrawMs = 100;

void line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c, int width = 1,
          Qt::PenStyle style = Qt::SolidLine) {
    p.setPen(QPen(c, width, style, Qt::FlatCap));
    p.drawLine(x1, y1, x2, y2);
}

} // namespace

CTctDTZone::~CTctDTZone() = default;

CTctSTZone::CTctSTZone(ChartFrame& owner, QWidget* parent) : QAbstractScrollArea(parent), m_owner(owner) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    // Qt may skip erasing the background because paintEvent covers the whole viewport with the
    // picture.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_lateDraw.setSingleShot(true);
    // The late drawing is not forced, so if the timer fires a little early it simply arms itself
    // again for the remainder.
    QObject::connect(&m_lateDraw, &QTimer::timeout, this, [this] { DrawDTZone(true, false, false, true); });
}

CTctSTZone::~CTctSTZone() = default;

int CTctSTZone::GetState() const {
    // Pending is derived here and never stored: m_state stays kZoneRunning during a poll, so the
    // comparisons in this class treat both alike.
    if (m_state == kZoneRunning && const_cast<ChartFrame&>(m_owner).Sampler().IsPollPending())
        return kZonePending;
    return m_state;
}

int CTctSTZone::SampleWidth() const {
    const int w = const_cast<ChartFrame&>(m_owner).Options().GetInt("tsewidth", 5);
    // Callers divide by this width, so a zero or negative option falls back to 5.
    return w > 0 ? w : 5;
}

int CTctSTZone::ScrollX() const {
    return horizontalScrollBar()->value();
}

void CTctSTZone::GProceed() {
    if (m_state != kZoneStopped)
        return;
    const std::string port = m_owner.Options().GetString("portnum");
    // Skips a three-letter prefix: "COM12" gives 12 and asks for device index 11. A name under
    // four characters means port 1; one without digits there gives 0 and ends as "no device".
    const int n = port.size() >= 4 ? std::atoi(port.c_str() + 3) : 1;
    m_owner.Link().Close();
    const std::string device = n >= 1 ? platform::serialDevicePath(n - 1, m_owner.PortSettingsFile()) : "";
    const std::string error = device.empty() ? "no device" : m_owner.Link().Open(device, kChartLineSettings);
    if (!error.empty()) {
        char text[64];
        std::snprintf(text, sizeof text, "Cannot open COM%d port.", n);
        m_owner.Messages().showMessage(text, "Cannot Open Port");
        return;
    }
    // Channels and interval are handed over and leftover rows dropped before Start, so the first
    // tick uses current settings and no old rows enter the chart. A failed open returns earlier,
    // with the state still stopped.
    m_owner.ChannelsChanged();
    m_owner.IntervalChanged();
    m_owner.Sampler().DropRows();
    m_owner.Sampler().Start();
    m_state = kZoneRunning;
}

void CTctSTZone::GPause() {
    m_owner.EnableStartStop(false);
    if (m_state == kZoneRunning) {
        // Sampling is told to stop before its line is closed. The state remains running until the
        // last rows are collected, so OnSamples can still handle a lost port.
        m_owner.Sampler().Stop();
        m_owner.Link().Close();
        // Ticks finished before the stop still belong to the chart.
        OnSamples();
        m_state = kZoneStopped;
        DrawDTZone(true, true, true, true);
    }
    m_owner.EnableStartStop(true);
}

void CTctSTZone::GClear(bool pause, bool redraw, bool invalidateHeader) {
    // Pausing comes first because GPause itself appends the last rows, which must then be cleared
    // too. With pause false, the caller must already have stopped sampling: the state is set below
    // without stopping the sampler or closing the link.
    if (pause)
        GPause();
    m_owner.Sampler().DropRows();
    m_lanes.ClearSamples();
    m_state = kZoneStopped;
    if (redraw)
        DrawDTZone(true, true, true, true);
    if (invalidateHeader)
        m_owner.UpdateHeader();
}

void CTctSTZone::GAlter(bool clearFirst) {
    if (m_state == kZoneRunning) {
        GPause();
        return;
    }
    if (clearFirst)
        GClear(false, false, false);
    GProceed();
}

void CTctSTZone::OnSamples() {
    for (const ChartSampleRow& row : m_owner.Sampler().TakeRows())
        m_lanes.AppendRow(row);
    if (m_owner.Sampler().TakePortLost() && m_state == kZoneRunning) {
        m_owner.Link().Close();
        m_state = kZoneStopped;
        m_owner.UpdateStartStop();
        DrawDTZone(true, true, true, true);
    } else {
        DrawDTZone(true, false, false, true);
    }
    m_owner.UpdateStateMarks(false);
}

void CTctSTZone::UpdateSCRPos(bool force) {
    // Scrolls so that the end of the shortest lane lies under cursor S: 200 samples of width 5
    // with S at 720 give 1000 - 720 = 280. The bar clamps negative values to 0. While stopped, the
    // user's position is kept unless forced or S is being dragged, which moves the chart along
    // with it.
    if (force || m_state != kZoneStopped || m_dragMode == kDragS)
        horizontalScrollBar()->setValue(std::max(0, m_lanes.MinSampleCount()) * SampleWidth() - m_cursor[2]);
}

void CTctSTZone::ZPReset() {
    const int width = this->width();
    m_cursor[0] = width / 5;
    m_cursor[1] = width * 3 / 5;
    m_cursor[2] = width * 9 / 10;
}

int CTctSTZone::SNTVRealToZTLogical(int x) const {
    // With scroll 280 and width 5, x 203 becomes 483 * 100 / 5 = 9660, that is 60 hundredths into
    // sample 96.
    return (ScrollX() + x) * 100 / SampleWidth();
}

int CTctSTZone::ZTLogicalToSNTVReal(int l) const {
    // floor rounds downwards for negative values too, where a plain cast would round towards zero.
    return static_cast<int>(std::floor(static_cast<double>(SampleWidth()) * l / 100.0)) - ScrollX();
}

int CTctSTZone::MAGModifySNTVReal(int x) const {
    int l = SNTVRealToZTLogical(x);
    const int r = l % 100;
    l -= r;
    // Snaps to the nearest sample edge, halves going up: 9660 becomes 9700, which at scroll 280
    // and width 5 moves x from 203 to 205.
    if (r >= 50)
        l += 100;
    return ZTLogicalToSNTVReal(l);
}

bool CTctSTZone::UpdateCursor() {
    if (m_dragMode >= kNearA && m_dragMode <= kDragS) {
        viewport()->setCursor(Qt::SizeHorCursor);
        return true;
    }
    viewport()->unsetCursor();
    return false;
}

void CTctSTZone::DrawDTZone(bool updateCursorList, bool force, bool scrollToNewest, bool updateLabels) {
    const std::int64_t now = ChartSampler::NowMs();
    // A held-back request starts at most one timer, for the time left: 30 ms after a drawing it
    // waits 70. Its own arguments are lost; the late drawing uses fixed ones.
    if (!force && m_lastDraw != 0 && now - m_lastDraw < kRedrawMs) {
        if (!m_lateDraw.isActive())
            m_lateDraw.start(static_cast<int>(kRedrawMs - (now - m_lastDraw)));
        return;
    }
    m_lastDraw = now;
    m_lateDraw.stop();
    // Changing the bar below triggers scrollContentsBy, which would start a nested drawing without
    // this flag.
    m_drawing = true;

    const int W = std::max(1, viewport()->width()), H = std::max(1, viewport()->height());
    const int w = SampleWidth();
    // The scroll maximum becomes samples * w + w - 20. That leaves room for S at its leftmost drag
    // position, x 20: 200 samples of width 5 allow 985, and S needs 980.
    const int total = std::max(0, m_lanes.MinSampleCount()) * w + W + w - 20;
    QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() != std::max(0, total - W) || bar->pageStep() != W) {
        bar->setRange(0, std::max(0, total - W));
        bar->setPageStep(W);
    }
    // The range must be set first, since the bar clamps its value to it, and the position is read
    // only afterwards.
    UpdateSCRPos(scrollToNewest);
    const int sx = ScrollX();

    m_picture = QImage(W, H, QImage::Format_RGB32);
    m_picture.fill(kBackground);
    QPainter p(&m_picture);
    const int zoneHeight = height();
    const int h = ChartLaneHeight(zoneHeight);
    for (int i = 0; i < 8; ++i) {
        const int y = ChartLaneTop(i, zoneHeight) + h;
        line(p, 0, y, W, y, kSeparator);
    }
    const int bottom = ChartLaneTop(8, zoneHeight);
    p.fillRect(0, bottom, W, 2, kSeparator);
    drawSignals(p, W, sx);

    if (m_state == kZoneStopped) {
        line(p, m_cursor[0], 0, m_cursor[0], bottom, kCursor);
        line(p, m_cursor[1], 0, m_cursor[1], bottom, kCursor);
        line(p, m_cursor[2], 0, m_cursor[2], bottom, kCursor, 1, Qt::DotLine);
    }
    p.end();
    m_drawing = false;
    viewport()->update();

    if (updateCursorList && m_state == kZoneStopped) {
        const int la = SNTVRealToZTLogical(m_cursor[0]), lb = SNTVRealToZTLogical(m_cursor[1]),
                  ls = SNTVRealToZTLogical(m_cursor[2]);
        const int t = m_owner.Options().GetInt("ztime", 40);
        // Dividing before multiplying counts whole samples only: a distance of 2350 is 23 samples,
        // so with the default 40 the result is 920.
        m_owner.SetCursorTimes(std::abs(t * ((lb - la) / 100)), std::abs(t * ((ls - la) / 100)),
                               std::abs(t * ((ls - lb) / 100)));
    }
    if (updateLabels) {
        int xs[3];
        for (int i = 0; i < 3; ++i)
            xs[i] = viewport()->mapToGlobal(QPoint(m_cursor[i], 0)).x();
        m_owner.MoveCursorLabels(xs);
    }
}

void CTctSTZone::drawSignals(QPainter& p, int W, int sx) {
    const int w = SampleWidth();
    const int zoneHeight = height();
    const int h = ChartLaneHeight(zoneHeight);
    const int H = m_picture.height();
    // Starts with the sample cut by the left edge, so x can be negative: scroll 283 and width 5
    // give n 56 at x -3.
    for (int n = sx / w; n <= (sx + W) / w; ++n) {
        const int x = n * w - sx;
        line(p, x, 0, x, H, kGrid);
        for (int i = 0; i < m_lanes.GetCount(); ++i) {
            const CTctDTLane* lane = m_lanes.LaneAt(i);
            // Lanes may differ in length, so the count is checked before At. Samples not marked as
            // polled leave a gap.
            if (n >= lane->Samples().Count() || !(lane->Samples().At(n) & kSamplePolled))
                continue;
            const int kind = lane->GetBIVGType(n);
            if (kind == kGlyphNone)
                continue;
            // The first sample has no predecessor to look up; a special kind stands in for index
            // -1.
            const int previous = n == 0 ? kGlyphBeforeFirst : lane->GetBIVGType(n - 1);
            const int top = ChartLaneTop(i, zoneHeight);
            const int yHigh = top + h / 4, yLow = top + h * 3 / 4;
            // Needed for each sample because the grid line left its own pen in the painter.
            p.setPen(kSignal);
            // The vertical edge belongs to the sample on its right: it is drawn when this one
            // rises or when the previous one ended high.
            if (kind == kGlyphRise || kind == kGlyphPulse || previous == kGlyphHighEnd ||
                previous == kGlyphPulse)
                p.drawLine(x, yHigh, x, yLow);
            const int y = kind == kGlyphLow ? yLow : yHigh;
            p.drawLine(x, y, x + w - 1, y);
        }
    }
}

void CTctSTZone::paintEvent(QPaintEvent*) {
    // Drawing here requests another paint, but by then the sizes match, so it does not repeat.
    if (m_picture.size() != viewport()->size())
        DrawDTZone(true, true, false, true);
    QPainter p(viewport());
    p.drawImage(0, 0, m_picture);
}

void CTctSTZone::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QSize ownerSize = m_owner.FrameWidget().size();
    // Cursors are reset only when the main window changes size, not when the zone alone does. The
    // first event just records the size.
    if (m_lastOwnerSize.isValid() && ownerSize != m_lastOwnerSize)
        ZPReset();
    m_lastOwnerSize = ownerSize;
    DrawDTZone(true, true, false, true);
}

void CTctSTZone::scrollContentsBy(int, int) {
    // The user scrolled; a drawing that moves the bar itself draws on its own.
    if (!m_drawing)
        DrawDTZone(true, true, false, true);
}

void CTctSTZone::OnMouseMove(int x) {
    if (m_state != kZoneStopped)
        return;
    auto near = [x](int c) { return std::abs(x - c) < 5; };
    if (m_dragMode == kDragNone) {
        if (near(m_cursor[0]))
            m_dragMode = kNearA;
        else if (near(m_cursor[1]))
            m_dragMode = kNearB;
        else if (near(m_cursor[2]))
            m_dragMode = kNearS;
    } else if (m_dragMode >= kNearA && m_dragMode <= kNearS) {
        // A near mode holds while x is within 4 pixels of any cursor, so where cursors overlap the
        // first match, in the order A, B, S, stays chosen.
        if (!near(m_cursor[0]) && !near(m_cursor[1]) && !near(m_cursor[2]))
            m_dragMode = kDragNone;
    } else if (m_dragMode >= kDragA) {
        // Subtracting kDragA turns modes 5 to 7 into indices 0 to 2. The inner max keeps the upper
        // bound from falling below 20 in a narrow view, which std::clamp does not permit.
        m_cursor[m_dragMode - kDragA] = std::clamp(x, 20, std::max(20, viewport()->width() - 20));
        DrawDTZone(true, true, false, true);
    }
    UpdateCursor();
}

void CTctSTZone::OnLButtonDown() {
    if (m_state != kZoneStopped)
        return;
    if (m_dragMode >= kNearA && m_dragMode <= kNearS)
        m_dragMode += 3;
}

void CTctSTZone::OnLButtonUp() {
    if (m_state != kZoneStopped)
        return;
    if (m_dragMode == kDragA) {
        m_dragMode = kNearA;
        m_cursor[0] = MAGModifySNTVReal(m_cursor[0]);
    } else if (m_dragMode == kDragB) {
        m_dragMode = kNearB;
        m_cursor[1] = MAGModifySNTVReal(m_cursor[1]);
    } else if (m_dragMode == kDragS) {
        // Dragging S may have scrolled the chart beneath A and B, so those two are snapped again.
        // Leaving the drag mode before the final drawing keeps that drawing from scrolling.
        m_dragMode = kNearS;
        m_cursor[0] = MAGModifySNTVReal(m_cursor[0]);
        m_cursor[1] = MAGModifySNTVReal(m_cursor[1]);
    }
    DrawDTZone(true, true, false, true);
}

void CTctSTZone::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(event->position().toPoint().x());
}

void CTctSTZone::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDown();
}

void CTctSTZone::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonUp();
}

void CTctSTZone::OnTimer(int id) {
    if (id != 2)
        return;
    // GPause must come first: GClear is told not to pause, and GProceed does nothing unless the
    // zone is stopped.
    GPause();
    GClear(false, false, false);
    GProceed();
}

} // namespace kq
