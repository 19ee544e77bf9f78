// The widget controls of the panel: push buttons, check boxes and toggles, sliders, statics and
// progress bars. They draw themselves in the look their widget entry holds and report presses,
// releases, changes and moves as event packets.
#pragma once

#include "framework/FxSystemUtil.h"
#include "simulator/panel/CQlwWidgetEntry.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>

#include <cstdint>
#include <optional>

class QTimer;

namespace kq {

class CQlwPanelOwner;

// A one-pixel 3-D frame on the rectangle's edge in a light and a dark shade of the colour, by the
// percentage of each channel (relative) or of 256 (absolute); doubled, a second frame inside it in
// the shades halfway back to the colour.
void FxDrawBevelFrame(COLORREF colour, QPainter& dc, const QRect& rect, bool raised, bool doubled,
                      double percent, bool relative);

// The entry's colours on a platform-drawn control.
void ApplyEntryColours(QWidget& control, const CQlwWidgetEntry& entry);

class CQlwPushButton : public QAbstractButton {
public:
    enum TimerId : int { kTimerRepeatStart = 10, kTimerRepeatStep = 11 };
    CQlwPushButton(CQlwPanelOwner& owner, const QString& caption);

    void SendClickEvent(int down);
    void OnTimer(int id);
    QTimer* Timer(int id) const;

    CQlwWidgetEntry* entry = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CQlwPanelOwner& owner_;
    std::optional<std::int64_t> lastPress_;
    bool pressedSent_ = false;
    QTimer* repeatStart_;
    QTimer* repeatStep_;
};

class CQlwCheckButton : public QCheckBox {
public:
    enum CheckButtonState : int {
        kJustPressedAndNotRedrawn = 1,
        kPressedAndInAndRedrawingProhibited = 2,
        kStandby = 3,
        kJustOutAndNotRedrawn = 4,
    };
    static const char* StateName(int state);

    // ownerDrawn: the toggle; otherwise the platform's check box.
    CQlwCheckButton(CQlwPanelOwner& owner, const QString& caption, bool ownerDrawn);

    void SendCheckEvent();
    // The check state: the toggle's own, or the platform's.
    int CheckValue() const;
    void SetCheckValue(int value);
    // The toggle's 20 ms look at the cursor.
    void OnTimer(int id);
    void OnClicked();
    bool OwnerDrawn() const { return ownerDrawn_; }
    int State() const { return state_; }

    CQlwWidgetEntry* entry = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CQlwPanelOwner& owner_;
    bool ownerDrawn_;
    int ownCheck_ = 0;
    int state_ = kStandby;
    bool leftDown_ = false;
    QPoint lastMouse_;
    QImage lastLook_;
};

class CQlwSliderBase : public QSlider {
public:
    CQlwSliderBase(Qt::Orientation orientation, QWidget* parent);
    bool Horizontal() const { return orientation() == Qt::Horizontal; }
    // Along the slider: client left + 10 to right - 10 (top and bottom when vertical).
    int ChannelStart() const;
    int ChannelEnd() const;
    QRect ThumbRect() const;

    CQlwWidgetEntry* entry = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CQlwKSlider : public CQlwSliderBase {
public:
    CQlwKSlider(CQlwPanelOwner& owner, Qt::Orientation orientation);
    // Moves the thumb under the point; true when the position changed.
    bool PositionFromPoint(const QPoint& point);
    void NotifyParentScroll(int code);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CQlwPanelOwner& owner_;
    bool tracking_ = false;
    bool moved_ = false;
};

class CQlwStaticCtrl : public QLabel {
public:
    using QLabel::QLabel;
    CQlwWidgetEntry* entry = nullptr;
};

class CQlwProgressCtrl : public QProgressBar {
public:
    using QProgressBar::QProgressBar;
    CQlwWidgetEntry* entry = nullptr;
};

} // namespace kq
