// CFxButton: a push button that draws itself in fixed, replaceable steps: flat or raised look,
// active and normal icons beside the caption, a press offset, a check-box mode, the default-button
// frame, the disabled look, an optional see-through background and a tooltip.
#pragma once

#include "framework/FxRect.h"
#include "framework/FxSystemUtil.h"

#include <QImage>
#include <QPushButton>

#include <cstdint>
#include <string>

namespace kq {

using DWORD = std::uint32_t;

// Button types in the low four bits of a button's style.
enum : unsigned {
    kBsPushButton = 0,
    kBsDefPushButton = 1,
    kBsCheckBox = 2,
    kBsAutoCheckBox = 3,
    kBsOwnerDraw = 0x0B
};
// Dialog codes a button answers with.
enum : unsigned { kDlgcDefPushButton = 0x10, kDlgcUndefPushButton = 0x20 };
// The normal-icon ids that ask for a copy of the active icon.
enum : int { kFxGrayIconId = -2, kFxDarkIconId = -3 };
// Colour slots, in order.
enum : int {
    kFxBkActive = 0,
    kFxTextActive = 1,
    kFxBkNormal = 2,
    kFxTextNormal = 3,
    kFxBkFocused = 4,
    kFxTextFocused = 5,
    kFxBkChecked = 6,
    kFxColorSlots = 7
};

class CFxButton : public QPushButton {
public:
    explicit CFxButton(QWidget* parent = nullptr);
    CFxButton(const QString& caption, unsigned style, QWidget* parent);
    ~CFxButton() override;

    // The style the button is created with: a check-box type switches check-box mode on, the
    // default push-button type makes it the default button. The button draws itself either way.
    void PreSubclassWindow(unsigned style);

    // Icons from the resource folder of icons (":/icons/<id>.png" unless another prefix is set).
    DWORD SetIconsById(int activeId, int normalId);
    DWORD SetIconsByIdSized(int activeId, int width, int height, int normalId, int normalWidth,
                            int normalHeight);
    void SetIconPrefix(const QString& prefix) { m_iconPrefix = prefix; }
    // A null active icon leaves the button without icons; 1 when an icon cannot be read.
    DWORD SetIconHandles(const QImage& active, const QImage& normal);
    DWORD SetIconHandles(const QImage& active, int derivedNormalId); // kFxGrayIconId or kFxDarkIconId
    // Masks are white where the bitmap is see-through.
    DWORD SetBitmaps(const QImage& active, const QImage& activeMask, const QImage& normal,
                     const QImage& normalMask);
    void ReleaseImages(bool destroy);

    DWORD SetFlatStyle(bool flat, bool repaint);
    // 0: offset (1, 1); 1: offset (0, 2); anything else 6 and no change.
    DWORD SetPressOffsetStyle(unsigned char style, bool repaint);
    DWORD SetCheckState(int check, bool repaint);
    int GetCheckState() const { return m_checked ? 1 : 0; }
    DWORD ResetColorsToSystem(bool repaint);
    DWORD SetColor(int slot, COLORREF colour, bool repaint);
    COLORREF GetColor(int slot) const { return slot >= 0 && slot < kFxColorSlots ? m_colors[slot] : 0; }
    void UseTransparentBackground(bool repaint);
    // At most 259 bytes are kept.
    DWORD SetClickUrl(const char* url);
    const std::string& GetClickUrl() const { return m_url; }
    void EnsureToolTip();
    // Sets the tip; with activate the tip shows, else it stays quiet. A null text changes nothing.
    void SetTooltipText(const char* text, bool activate);
    void EndHover();

    static QImage MakeGrayIcon(const QImage& icon);
    static QImage MakeDarkIcon(const QImage& icon);
    static COLORREF ScaleColorDown(COLORREF colour, double factor);

    // The button messages a dialog sends.
    unsigned OnGetDlgCode() const;
    long HandleSetStyle(unsigned style);
    long HandleSetCheck(int state);
    int HandleGetCheck() const { return GetCheckState(); }

    bool IsFlat() const { return m_flat; }
    bool IsHovering() const { return m_hovering; }
    bool IsCheckBoxMode() const { return m_checkBoxMode; }
    bool IsDefaultButton() const { return m_defaultButton; }
    bool HasIcons() const { return !m_icons[0].isNull(); }
    bool IsToolTipActive() const { return m_toolTipActive; }

protected:
    virtual DWORD PaintBackground(QPainter& dc, FxRect* rect);
    virtual DWORD PaintBorder(QPainter& dc, const FxRect& rect);
    virtual void PaintOverlay(QPainter& dc, const FxRect& rect);
    virtual void PaintIconFace(QPainter& dc, bool hasCaption, const FxRect& item, FxRect* caption,
                               bool pressed, bool disabled);
    virtual void PaintBitmapFace(QPainter& dc, bool hasCaption, const FxRect& item, FxRect* caption,
                                 bool pressed, bool disabled);
    virtual void PaintCaption(QPainter& dc, const QString& caption, const FxRect& item, FxRect* captionRect,
                              bool pressed, bool disabled);
    void PaintParentSnapshot(QPainter& dc);
    FxRect LayoutImageRect(bool hasCaption, const FxRect& item, FxRect* caption, bool pressed, int w,
                           int h) const;
    void DrawItem(QPainter& dc, bool selected, bool focused, bool disabled);
    void HandleClick();

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

    bool m_showDisabledBitmap = true;
    int m_imageOriginX = 3, m_imageOriginY = 3;
    int m_pressOffsetX = 1, m_pressOffsetY = 1;
    bool m_flat = true;
    bool m_hovering = false;
    bool m_transparent = false;
    bool m_pressed = false, m_focused = false, m_disabled = false;
    bool m_defaultButton = false;
    bool m_checkBoxMode = false;
    unsigned char m_imageAlign = 0;
    bool m_drawBorder = true;
    bool m_focusRectWhenFlat = false;
    COLORREF m_colors[kFxColorSlots] = {};
    bool m_alwaysTrack = true;
    bool m_checked = false;
    bool m_toolTipCreated = false;
    bool m_toolTipActive = false;
    QString m_toolTipText;
    std::string m_url;
    QImage m_icons[2];   // [0] active, [1] normal
    QImage m_bitmaps[2]; // like the icons
    QImage m_masks[2];
    QImage m_snapshot;
    QString m_iconPrefix = ":/icons/";

private:
    void repaintIf(bool repaint);
    void paintImageFace(QPainter& dc, const QImage* images, const QImage* masks, bool hasCaption,
                        const FxRect& item, FxRect* caption, bool pressed, bool disabled);
};

} // namespace kq
