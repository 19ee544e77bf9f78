// The widget controls: their drawing, presses, releases, auto-repeat, toggling and slider tracking.
#include "simulator/panel/CQlwWidgets.h"

#include "framework/qt/FxQtText.h"
#include "simulator/panel/CQlwDrawPrimitives.h"
#include "simulator/panel/CQlwPanelEngine.h"
#include "simulator/panel/CQlwPanelOwner.h"
#include "simulator/panel/PanelColor.h"
#include "simulator/panel/PanelEventPacket.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kq {

namespace {

// The system's 3-D highlight and button-shadow colours, for an embossed disabled caption.
constexpr COLORREF kHighlightColor = 0xFFFFFF;
constexpr COLORREF kShadowColor = 0xA0A0A0;

// Each channel is averaged by itself, so nothing carries into its neighbour: 0x00FF00 and 0 give
// 0x007F00.
COLORREF halfway(COLORREF a, COLORREF b) {
    COLORREF out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
    return out;
}

// Keeps the 24 colour bits and drops the top byte, so -1 becomes 0xFFFFFF.
COLORREF colourOf(int value) {
    return static_cast<COLORREF>(value) & 0xFFFFFF;
}

// The face of a push button or toggle in the entry's look; p is the pressed look.
void drawButtonFace(QPainter& dc, const QSize& size, const CQlwWidgetEntry& e, const QString& caption, bool p,
                    bool shiftText, bool enabled) {
    const QRect all(QPoint(0, 0), size);
    int text = e.textColor;
    switch (e.buttonStyle) {
    case CQlwGRStyle::kButtonSolid: {
        int back = e.backColor;
        if (p) {
            // Without a pressed background the normal one is inverted.
            back = e.solidBackColor == kSolidColorNotGiven ? static_cast<int>(FxInvertColor(e.backColor))
                                                           : e.solidBackColor;
            text = e.solidTextColor;
        }
        dc.fillRect(all, FxQColor(colourOf(back)));
        break;
    }
    case CQlwGRStyle::kButtonImage: {
        const QImage& picture = p ? e.pressedPicture : e.normalPicture;
        if (!picture.isNull())
            dc.drawImage(QPoint(0, 0), picture);
        break;
    }
    default:
        dc.fillRect(all, FxQColor(colourOf(e.backColor)));
        // The bevel is raised at rest and sunken while pressed.
        FxDrawBevelFrame(colourOf(e.backColor), dc, all, !p, true, 60, false);
        break;
    }
    // This is reached when the solid pressed look has no text colour of its own; the normal text
    // colour is inverted instead.
    if (text == kSolidColorNotGiven)
        text = static_cast<int>(FxInvertColor(e.textColor));

    QString lines = caption;
    // A "|" in the caption starts a new line, so "Start|Stop" is drawn on two lines.
    lines.replace('|', '\n');
    QRect box = all;
    if (shiftText)
        box.translate(1, 1);
    dc.setFont(e.font);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    if (enabled) {
        dc.setPen(FxQColor(colourOf(text)));
        dc.drawText(box, flags, lines);
    } else {
        // The light copy, one pixel down and right, must be drawn first so that the
        // shadow-coloured text lies on top of it.
        dc.setPen(FxQColor(kHighlightColor));
        dc.drawText(box.translated(1, 1), flags, lines);
        dc.setPen(FxQColor(kShadowColor));
        dc.drawText(box, flags, lines);
    }
    // The border comes last so that neither face nor text covers it. The far edges are size minus
    // one because the frame's coordinates include them.
    if (e.buttonStyle != CQlwGRStyle::kButtonNormal && e.borderColor != NotGivenNumber)
        DrawFrame(dc, 0, 0, size.width() - 1, size.height() - 1, colourOf(e.borderColor),
                  colourOf(e.borderColor));
}

// Both variables are set before the packet goes out, so whatever reacts to the event finds the
// values that belong to it.
void sendButtonEvent(CQlwPanelOwner& owner, int code, int ctrlId, int down) {
    owner.guard([&] {
        CQlwPanelEngine& engine = owner.Engine();
        engine.SetVariable(sysvar::kDown, std::to_string(down));
        engine.SetVariable(sysvar::kCtrlId, std::to_string(ctrlId));
        engine.TCSend(static_cast<unsigned char>(code), ButtonPayload(engine.BinaryPackets(), ctrlId, down),
                      0);
    });
}

} // namespace

// Derives a light and a dark edge from c, by scaling it when relative is set and by adding and
// subtracting otherwise. A sunken frame is the raised one with the two edges exchanged.
void FxDrawBevelFrame(COLORREF c, QPainter& dc, const QRect& rect, bool raised, bool doubled, double percent,
                      bool relative) {
    const COLORREF light = relative ? FxScaleColorUp(c, percent) : FxAddToColor(c, percent);
    const COLORREF dark = relative ? FxDarkenColorBy(c, percent) : FxSubtractFromColor(c, percent);
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    DrawFrame(dc, l, t, r, b, raised ? light : dark, raised ? dark : light);
    // The inner frame needs at least three pixels each way; with fewer, its corners would cross.
    // Its colours lie halfway between c and the outer edges, which softens the bevel.
    if (doubled && r - l > 1 && b - t > 1) {
        const COLORREF light2 = halfway(c, light);
        const COLORREF dark2 = halfway(c, dark);
        DrawFrame(dc, l + 1, t + 1, r - 1, b - 1, raised ? light2 : dark2, raised ? dark2 : light2);
    }
}

// Sets several palette roles because different kinds of control take their background and text
// from different ones.
void ApplyEntryColours(QWidget& control, const CQlwWidgetEntry& entry) {
    QPalette palette = control.palette();
    const QColor back = FxQColor(colourOf(entry.backColor));
    const QColor text = FxQColor(colourOf(entry.textColor));
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, back);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    control.setPalette(palette);
    control.setAutoFillBackground(true);
    control.update();
}

// Push buttons.

CQlwPushButton::CQlwPushButton(CQlwPanelOwner& owner, const QString& caption)
    : QAbstractButton(&owner.PanelWidget()), owner_(owner), repeatStart_(new QTimer(this)),
      repeatStep_(new QTimer(this)) {
    setText(caption);
    // The first timer fires once after the delay; the second keeps firing until it is stopped.
    // Both are children of the button and are deleted with it.
    repeatStart_->setSingleShot(true);
    connect(repeatStart_, &QTimer::timeout, this, [this] { OnTimer(kTimerRepeatStart); });
    connect(repeatStep_, &QTimer::timeout, this, [this] { OnTimer(kTimerRepeatStep); });
}

// Any id other than the start timer's gives the step timer.
QTimer* CQlwPushButton::Timer(int id) const {
    return id == kTimerRepeatStart ? repeatStart_ : repeatStep_;
}

// The entry must be linked before this is called, since its id is read without a test.
void CQlwPushButton::SendClickEvent(int down) {
    sendButtonEvent(owner_, kEventClick, entry->ctrlId, down);
}

void CQlwPushButton::paintEvent(QPaintEvent*) {
    QImage picture(size(), QImage::Format_RGB32);
    {
        // The face is drawn off screen and copied in one go, which avoids flicker. The inner block
        // ends the painter before the picture is used.
        QPainter dc(&picture);
        drawButtonFace(dc, size(), *entry, text(), isDown(), isDown(), isEnabled());
    }
    QPainter(this).drawImage(QPoint(0, 0), picture);
}

void CQlwPushButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && entry) {
        const std::int64_t now = owner_.Engine().clock().monotonicMs();
        // With an interval of 500 and an accepted press at 1000 ms, a press at 1300 is dropped and
        // one at 1600 is accepted. A dropped press does not restart the interval, and auto-repeat
        // buttons skip the test.
        const bool tooSoon = !entry->autoRepeat && lastPress_ && now - *lastPress_ < entry->minPressInterval;
        if (!tooSoon) {
            lastPress_ = now;
            pressedSent_ = true;
            SendClickEvent(1);
            if (entry->autoRepeat) {
                // The repeat state is 0 when idle, 1 while the delay runs and 2 while repeating.
                entry->repeatState = 1;
                repeatStart_->start(entry->repeatDelay);
            }
        }
    }
    // The base class sees dropped presses too, so the button still looks pressed although no event
    // was sent.
    QAbstractButton::mousePressEvent(event);
}

void CQlwPushButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && entry) {
        // A release is reported only for a press that was reported, so a dropped press leaves no
        // stray release event.
        if (pressedSent_) {
            pressedSent_ = false;
            // While repeating, the last step has already sent its own release, so stopping the
            // timer is enough.
            if (entry->repeatState == 2)
                repeatStep_->stop();
            else
                SendClickEvent(0);
        }
        // Back at 0, a start timer that is still running finds nothing to do when it fires.
        entry->repeatState = 0;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

// With a delay of 1200 and an interval of 300, holding the button sends 1 at once, then 0, 1, 0 at
// 1200 ms, and 1, 0 at 1500, 1800 and so on. The first 0 closes the original press, so each later
// click is a complete pair.
void CQlwPushButton::OnTimer(int id) {
    if (id == kTimerRepeatStart) {
        repeatStart_->stop();
        if (entry->repeatState == 1) {
            SendClickEvent(0);
            SendClickEvent(1);
            SendClickEvent(0);
            entry->repeatState = 2;
            repeatStep_->start(entry->repeatInterval);
        }
    } else if (id == kTimerRepeatStep && entry->repeatState == 2) {
        SendClickEvent(1);
        SendClickEvent(0);
    }
}

// Check boxes and toggles.

const char* CQlwCheckButton::StateName(int state) {
    switch (state) {
    case kJustPressedAndNotRedrawn:
        return "JustPressedAndNotRedrawn";
    case kPressedAndInAndRedrawingProhibited:
        return "PressedAndInAndRedrawingProhibited";
    case kJustOutAndNotRedrawn:
        return "JustOutAndNotRedrawn";
    default:
        return "Standby";
    }
}

CQlwCheckButton::CQlwCheckButton(CQlwPanelOwner& owner, const QString& caption, bool ownerDrawn)
    : QCheckBox(caption, &owner.PanelWidget()), owner_(owner), ownerDrawn_(ownerDrawn) {
    if (ownerDrawn_) {
        // Qt must not keep a checked state for a toggle; its value lives in ownCheck_ and is
        // flipped in OnClicked.
        setCheckable(false);
        auto* look = new QTimer(this);
        connect(look, &QTimer::timeout, this, [this] { OnTimer(1); });
        // Every 20 ms the timer checks whether the mouse has left a pressed toggle.
        look->start(20);
    }
    connect(this, &QAbstractButton::clicked, this, [this] { OnClicked(); });
}

int CQlwCheckButton::CheckValue() const {
    return ownerDrawn_ ? ownCheck_ : (isChecked() ? 1 : 0);
}

// Sends no check event: setChecked does not emit clicked, and the toggle branch only repaints. Any
// non-zero value is stored as 1.
void CQlwCheckButton::SetCheckValue(int value) {
    if (ownerDrawn_) {
        ownCheck_ = value != 0 ? 1 : 0;
        repaint();
    } else {
        setChecked(value != 0);
    }
}

void CQlwCheckButton::SendCheckEvent() {
    sendButtonEvent(owner_, kEventCheck, entry->ctrlId, CheckValue() != 0 ? 1 : 0);
}

// A toggle reacts over its whole area, whereas a plain check box leaves the choice to Qt.
bool CQlwCheckButton::hitButton(const QPoint& pos) const {
    return ownerDrawn_ ? rect().contains(pos) : QCheckBox::hitButton(pos);
}

void CQlwCheckButton::paintEvent(QPaintEvent* event) {
    if (!ownerDrawn_) {
        QCheckBox::paintEvent(event);
        return;
    }
    // While pressed inside, the pressed look stays as it was drawn.
    if (state_ != kPressedAndInAndRedrawingProhibited || lastLook_.size() != size()) {
        // The toggle looks pressed when it is on, and also during the first drawing after a press
        // if it has the focus.
        const bool p = ownCheck_ != 0 || (hasFocus() && leftDown_ && state_ == kJustPressedAndNotRedrawn);
        // The caption shifts only while the button is held with the mouse inside, not merely
        // because the toggle is on.
        const bool over = leftDown_ && rect().contains(lastMouse_);
        owner_.Engine().developer->FxTraceSend("((( DrawItem )))");
        owner_.Engine().developer->FxTraceSend("IsPressed=" + std::to_string(p ? 1 : 0));
        owner_.Engine().developer->FxTraceNamedValue("s", over ? "1" : "0");
        lastLook_ = QImage(size(), QImage::Format_RGB32);
        QPainter dc(&lastLook_);
        drawButtonFace(dc, size(), *entry, text(), p, over, isEnabled());
        // Drawing itself moves the state on: a fresh press becomes pressed-and-in, which freezes
        // the look, and a just-left toggle returns to standby. Until then repaints copy lastLook_,
        // unless the size has changed.
        if (state_ == kJustOutAndNotRedrawn)
            state_ = kStandby;
        else if (state_ == kJustPressedAndNotRedrawn)
            state_ = kPressedAndInAndRedrawingProhibited;
    }
    QPainter(this).drawImage(QPoint(0, 0), lastLook_);
}

void CQlwCheckButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The state is set before the repaint below, which must be immediate: it moves the toggle
        // to pressed-and-in, the only state in which OnClicked accepts a toggle's click.
        state_ = kJustPressedAndNotRedrawn;
        leftDown_ = true;
        lastMouse_ = event->position().toPoint();
    }
    QCheckBox::mousePressEvent(event);
    if (ownerDrawn_)
        repaint(); // the pressed look is drawn at once, as the platform draws an owner-drawn button
}

void CQlwCheckButton::mouseMoveEvent(QMouseEvent* event) {
    // OnTimer and the drawing use this position to tell whether the mouse is still inside.
    lastMouse_ = event->position().toPoint();
    QCheckBox::mouseMoveEvent(event);
}

void CQlwCheckButton::mouseReleaseEvent(QMouseEvent* event) {
    owner_.Engine().developer->FxTraceSend("OnLButtonUp");
    if (event->button() == Qt::LeftButton) {
        leftDown_ = false;
        lastMouse_ = event->position().toPoint();
    }
    // The base class emits clicked from here, so the state may be reset only afterwards; a reset
    // before it would make OnClicked refuse every toggle click.
    QCheckBox::mouseReleaseEvent(event);
    state_ = kStandby;
}

void CQlwCheckButton::OnTimer(int) {
    owner_.Engine().developer->FxTraceNamedValue("JBFState", StateName(state_));
    // Leaving the toggle cancels the press: the redraw ends in standby, and coming back before the
    // release does not make it a click again.
    if (state_ == kPressedAndInAndRedrawingProhibited && !rect().contains(lastMouse_)) {
        state_ = kJustOutAndNotRedrawn;
        update();
    }
}

void CQlwCheckButton::OnClicked() {
    owner_.Engine().developer->FxTraceSend("OnClicked");
    if (!isEnabled() || (ownerDrawn_ && state_ != kPressedAndInAndRedrawingProhibited))
        return;
    setFocus();
    if (ownerDrawn_) {
        // The value flips before the event is sent, so the event reports the new state. For a
        // plain check box Qt has already flipped it.
        ownCheck_ ^= 1;
        state_ = kStandby;
        repaint();
    }
    SendCheckEvent();
}

// Sliders.

CQlwSliderBase::CQlwSliderBase(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
    // paintEvent fills the whole area itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Positions grow downwards on a vertical slider, so keys move the thumb the way they point.
    setInvertedControls(orientation == Qt::Vertical);
}

// The margin of 10 pixels at each end keeps the thumb, which reaches 5 pixels to either side of
// its centre, inside the widget.
int CQlwSliderBase::ChannelStart() const {
    return 10;
}

int CQlwSliderBase::ChannelEnd() const {
    return (Horizontal() ? width() : height()) - 10;
}

// For a range of 0 to 100 on a slider 220 wide, the channel runs from 10 to 210; value 50 puts the
// centre at 110 and the thumb at 105 to 115. The product is taken in 64 bits so that large ranges
// do not overflow, and an empty range leaves the thumb at the start.
QRect CQlwSliderBase::ThumbRect() const {
    const int span = maximum() - minimum();
    const int along =
        ChannelStart() + (span > 0 ? static_cast<int>(static_cast<long long>(value() - minimum()) *
                                                      (ChannelEnd() - ChannelStart()) / span)
                                   : 0);
    const int across = Horizontal() ? height() : width();
    const int depth = std::max(6, across - 10);
    return Horizontal() ? QRect(along - 5, 2, 11, depth) : QRect(2, along - 5, depth, 11);
}

void CQlwSliderBase::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    const COLORREF back = colourOf(entry ? entry->backColor : kButtonFaceColor);
    dc.fillRect(rect(), FxQColor(back));
    // Each channel of the background is held within 90 to 215, which leaves room for a lighter and
    // a darker edge even on black or white.
    COLORREF channelColour = 0;
    for (int shift = 0; shift < 24; shift += 8)
        channelColour |= static_cast<COLORREF>(std::clamp(static_cast<int>((back >> shift) & 0xFF), 90, 215))
                         << shift;
    const QRect thumb = ThumbRect();
    const int c = entry ? entry->sliderThickness : 4;
    // Thickness 4 gives d = 2, so the channel reaches from two pixels before the thumb's middle
    // line to two after it.
    const int d = c / 2;
    QRect channel;
    QRect level;
    if (Horizontal()) {
        const int row = (thumb.top() + thumb.bottom()) / 2;
        channel = QRect(QPoint(ChannelStart(), row - d), QPoint(ChannelEnd(), row + c - d));
        level = QRect(channel.topLeft(), QPoint((thumb.left() + thumb.right()) / 2, channel.bottom()));
    } else {
        const int column = (thumb.left() + thumb.right()) / 2;
        channel = QRect(QPoint(column - d, ChannelStart()), QPoint(column + c - d, ChannelEnd()));
        // The vertical level runs from the thumb down to the end, so it shrinks as the value
        // grows; the horizontal one runs from the start to the thumb.
        level = QRect(QPoint(channel.left(), (thumb.top() + thumb.bottom()) / 2), channel.bottomRight());
    }
    FxDrawBevelFrame(channelColour, dc, channel, false, true, 18, true);
    if (entry && entry->sliderLevelColor != NotGivenNumber) {
        const COLORREF levelColour = colourOf(entry->sliderLevelColor);
        dc.fillRect(level, FxQColor(levelColour));
        FxDrawBevelFrame(levelColour, dc, level, false, true, 27, true);
    }
    // Tick marks at both ends, on the far side of the thumb.
    dc.setPen(Qt::black);
    for (int at : {ChannelStart(), ChannelEnd()}) {
        if (Horizontal())
            dc.drawLine(at, height() - 5, at, height() - 3);
        else
            dc.drawLine(width() - 5, at, width() - 3, at);
    }
    const int thumbColour =
        entry && entry->sliderThumbColor != NotGivenNumber ? entry->sliderThumbColor : kButtonFaceColor;
    // The thumb is painted last so that it covers the channel and the level.
    dc.fillRect(thumb, FxQColor(colourOf(thumbColour)));
    FxDrawBevelFrame(colourOf(thumbColour), dc, thumb, true, true, 40, false);
}

CQlwKSlider::CQlwKSlider(CQlwPanelOwner& owner, Qt::Orientation orientation)
    : CQlwSliderBase(orientation, &owner.PanelWidget()), owner_(owner) {
    setFocusPolicy(Qt::StrongFocus);
    // Keys move the thumb through the platform's actions; they report like a drag.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int) {
        // Qt emits actionTriggered before the new value is set. The queued call runs after that,
        // so the owner is told once the value is in place, and it is dropped if the slider is
        // deleted first.
        QMetaObject::invokeMethod(
            this, [this] { NotifyParentScroll(4); }, Qt::QueuedConnection);
    });
}

// Returns true only when the value really changed, which is what callers use to decide whether to
// report a move.
bool CQlwKSlider::PositionFromPoint(const QPoint& point) {
    const double p = Horizontal() ? point.x() : point.y();
    const double start = ChannelStart();
    const double end = ChannelEnd();
    // A slider too short to have a channel would divide by zero or run backwards below.
    if (end <= start)
        return false;
    const double f = (p - start) / (end - start);
    const double span = static_cast<double>(maximum()) - minimum();
    // This comes to minimum + 0.5 + f * span, so the cut below rounds to the nearest position.
    // With range 0 to 10 and a channel from 10 to 110, point 64 gives 5.9 and position 5, point 66
    // gives 6.1 and position 6.
    const double v = (1 - f) * 0.5 - f * 0.5 + f * (span + 1) + minimum();
    // The inner clamp keeps the value convertible to int; the outer one holds points beyond the
    // channel at its ends.
    const int position =
        std::clamp(static_cast<int>(std::trunc(std::clamp(v, -2e9, 2e9))), minimum(), maximum());
    if (position == value())
        return false;
    setValue(position);
    update();
    return true;
}

// Codes 4 and 5 lead to the same note to the owner, which is told which slider moved but not its
// position.
void CQlwKSlider::NotifyParentScroll(int) {
    owner_.NoteSliderMoved(this);
}

void CQlwKSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    // The press grabs the mouse until its release, as the platform does for every press.
    tracking_ = true;
    // A left press is not passed to QSlider, whose own handling would move the thumb by its own
    // rules. The flag starts anew for each drag.
    moved_ = false;
    setFocus();
    if (PositionFromPoint(event->position().toPoint())) {
        moved_ = true;
        NotifyParentScroll(5);
    }
}

void CQlwKSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!tracking_) {
        QSlider::mouseMoveEvent(event);
        return;
    }
    // Mouse moves that stay on the same position report nothing.
    if (PositionFromPoint(event->position().toPoint())) {
        moved_ = true;
        NotifyParentScroll(5);
    }
}

void CQlwKSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!tracking_) {
        QSlider::mouseReleaseEvent(event);
        return;
    }
    tracking_ = false;
    // The release point counts as a last move, so the thumb ends where the mouse was let go.
    if (PositionFromPoint(event->position().toPoint())) {
        NotifyParentScroll(5);
        moved_ = true;
    }
    // The closing report follows only a drag that changed the value; a click on the current
    // position sends none.
    if (moved_) {
        NotifyParentScroll(4);
        moved_ = false;
    }
}

} // namespace kq
