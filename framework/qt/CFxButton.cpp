// The owner-drawn button: drawing steps, hover tracking, clicks, icons and their derived copies.
#include "framework/qt/CFxButton.h"

#include "framework/qt/FxQtText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace kq {

namespace {

// Empty and negative sizes are dropped here, so the helpers below can subtract edge pixels without
// checking for tiny buttons.
void fill(QPainter& dc, int x, int y, int w, int h, COLORREF c) {
    if (w > 0 && h > 0)
        dc.fillRect(x, y, w, h, FxQColor(c));
}

// A 1-pixel frame around the rectangle.
void frameRect(QPainter& dc, const FxRect& r, COLORREF c) {
    // Right and bottom lie just outside the rectangle, hence the - 1: a frame of 80 by 24 at the
    // origin fills rows 0 and 23 and columns 0 and 79.
    fill(dc, r.left, r.top, r.width(), 1, c);
    fill(dc, r.left, r.bottom - 1, r.width(), 1, c);
    fill(dc, r.left, r.top, 1, r.height(), c);
    fill(dc, r.right - 1, r.top, 1, r.height(), c);
}

// Top and left edges in one colour, bottom and right in the other, as the platform's 3-D frame.
void draw3dRect(QPainter& dc, const FxRect& r, COLORREF topLeft, COLORREF bottomRight) {
    const int x = r.left, y = r.top, cx = r.width(), cy = r.height();
    // The top and left strips stop one pixel short, so the top right and bottom left corners take
    // the bottomRight colour.
    fill(dc, x, y, cx - 1, 1, topLeft);
    fill(dc, x, y, 1, cy - 1, topLeft);
    fill(dc, x + cx - 1, y, 1, cy, bottomRight);
    fill(dc, x, y + cy - 1, cx, 1, bottomRight);
}

// An axis-parallel line that leaves out its end point, as the platform draws lines.
void lineTo(QPainter& dc, int x1, int y1, int x2, int y2, COLORREF c) {
    // From 10 to 4 this fills 5 to 10, from 4 to 10 it fills 4 to 9: the start is drawn and the
    // end is not, in either direction. A slanting line draws nothing.
    if (y1 == y2)
        fill(dc, x2 < x1 ? x2 + 1 : x1, y1, x2 < x1 ? x1 - x2 : x2 - x1, 1, c);
    else if (x1 == x2)
        fill(dc, x1, y2 < y1 ? y2 + 1 : y1, 1, y2 < y1 ? y1 - y2 : y2 - y1, c);
}

// The corner pixel comes from the second segment, as the first leaves it out. The very last point
// stays undrawn, so callers aim one pixel beyond the edge they want covered.
void polyline(QPainter& dc, int x0, int y0, int x1, int y1, int x2, int y2, COLORREF c) {
    lineTo(dc, x0, y0, x1, y1, c);
    lineTo(dc, x1, y1, x2, y2, c);
}

// The platform's disabled look: the image's shape embossed in the highlight and shadow colours.
void drawEmbossed(QPainter& dc, int x, int y, const QImage& image) {
    QImage shape = image.convertToFormat(QImage::Format_ARGB32);
    // Gives a one-colour stencil of the image: alpha of 128 or more becomes the solid colour,
    // anything less fully transparent. The writes go to a copy, so the same shape serves both
    // tints.
    auto tinted = [&shape](COLORREF c) {
        QImage t = shape;
        const QRgb rgb = FxQColor(c).rgb();
        for (int row = 0; row < t.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(t.scanLine(row));
            for (int col = 0; col < t.width(); ++col)
                line[col] = qAlpha(line[col]) >= 128 ? rgb : 0;
        }
        return t;
    };
    // The highlight goes first, one pixel down and right; the shadow then covers all but its lower
    // right rim, which makes the relief.
    dc.drawImage(x + 1, y + 1, tinted(FxGetSysColor(kColorBtnHighlight)));
    dc.drawImage(x, y, tinted(FxGetSysColor(kColorBtnShadow)));
}

// Applies change to each pixel of a copy and keeps the alpha, so the outline stays the same. The
// source image is not modified.
QImage mapColours(const QImage& icon, COLORREF (*change)(COLORREF)) {
    if (icon.isNull())
        return {};
    QImage out = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const COLORREF c = FxColorRefOfRgb(line[x]);
            // Colour 0 is skipped whatever its alpha, so black outlines stay as they are.
            if (c == 0)
                continue;
            const COLORREF n = change(c);
            // In a COLORREF red is the lowest byte, while qRgba takes red, green, blue in that
            // order, so the bytes are unpacked one by one.
            line[x] = qRgba(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF),
                            static_cast<int>((n >> 16) & 0xFF), qAlpha(line[x]));
        }
    }
    return out;
}

COLORREF grayOf(COLORREF c) {
    const int r = static_cast<int>(c & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
              b = static_cast<int>((c >> 16) & 0xFF);
    // A weighted sum cut to a whole number and repeated in all three channels: pure red gives
    // 0.299 * 255 = 76, so 0x4C4C4C.
    const auto level = static_cast<COLORREF>(0.299 * r + 0.587 * g + 0.114 * b);
    return level | (level << 8) | (level << 16);
}

COLORREF darkOf(COLORREF c) {
    return CFxButton::ScaleColorDown(c, 0.25);
}

} // namespace

// Starts without images, with a press offset of one pixel each way, system colours and no URL.
// None of these calls asks for a repaint.
CFxButton::CFxButton(QWidget* parent) : QPushButton(parent) {
    ReleaseImages(false);
    SetPressOffsetStyle(0, false);
    ResetColorsToSystem(false);
    SetClickUrl(nullptr);
    // Without tracking, Qt sends moves only while a button is held, and mouseMoveEvent could not
    // start the hover. Qt's own hover repainting is off because the hover flag here decides when
    // to repaint.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    // Runs before any slot the host connects later, as the reflected notification comes first.
    connect(this, &QAbstractButton::clicked, this, [this] { HandleClick(); });
}

CFxButton::CFxButton(const QString& caption, unsigned style, QWidget* parent) : CFxButton(parent) {
    setText(caption);
    PreSubclassWindow(style);
}

CFxButton::~CFxButton() {
    ReleaseImages(true);
}

// The low four bits are the button type, but check-box mode looks at a single bit, so types 2, 3
// and 6 all turn it on. Nothing here turns it off again.
void CFxButton::PreSubclassWindow(unsigned style) {
    const unsigned type = style & 0x0F;
    if (style & 2)
        m_checkBoxMode = true;
    if (type == kBsDefPushButton) {
        m_defaultButton = true;
        setDefault(true);
    }
    update();
}

void CFxButton::repaintIf(bool repaint) {
    if (repaint)
        update();
}

DWORD CFxButton::SetIconsById(int activeId, int normalId) {
    return SetIconsByIdSized(activeId, 0, 0, normalId, 0, 0);
}

// Loads the icons by number from the prefix: id 101 reads prefix + "101.png". An image is scaled
// only when both its width and height are positive, so 0, 0 keeps its own size.
DWORD CFxButton::SetIconsByIdSized(int activeId, int width, int height, int normalId, int normalWidth,
                                   int normalHeight) {
    auto load = [this](int id, int w, int h) {
        QImage image(m_iconPrefix + QString::number(id & 0xFFFF) + ".png");
        if (!image.isNull() && w > 0 && h > 0)
            image = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return image;
    };
    const QImage active = load(activeId, width, height);
    // These two ids name no image to load; they ask for a normal icon computed from the active
    // one.
    if (normalId == kFxGrayIconId || normalId == kFxDarkIconId)
        return SetIconHandles(active, normalId);
    // Id 0 means no normal icon, and paintImageFace then shows the active one in both states.
    return SetIconHandles(active, normalId == 0 ? QImage() : load(normalId, normalWidth, normalHeight));
}

// Any id other than the dark one gives the gray copy. A null active icon clears the images and
// still returns 0; 1 is returned only when the derived copy could not be made.
DWORD CFxButton::SetIconHandles(const QImage& active, int derivedNormalId) {
    if (active.isNull())
        return SetIconHandles(active, QImage());
    const QImage normal = derivedNormalId == kFxDarkIconId ? MakeDarkIcon(active) : MakeGrayIcon(active);
    if (normal.isNull()) {
        ReleaseImages(true);
        return 1;
    }
    return SetIconHandles(active, normal);
}

// Releasing drops the bitmaps as well, so a button shows either icons or bitmaps, whichever were
// set last. A normal icon without an active one is ignored.
DWORD CFxButton::SetIconHandles(const QImage& active, const QImage& normal) {
    ReleaseImages(true);
    if (!active.isNull()) {
        m_icons[0] = active.convertToFormat(QImage::Format_ARGB32);
        if (!normal.isNull())
            m_icons[1] = normal.convertToFormat(QImage::Format_ARGB32);
    }
    update();
    return 0;
}

// Index 0 is the active image and index 1 the normal one, each with the mask of the same index. A
// null mask leaves its bitmap as it is.
DWORD CFxButton::SetBitmaps(const QImage& active, const QImage& activeMask, const QImage& normal,
                            const QImage& normalMask) {
    ReleaseImages(true);
    m_bitmaps[0] = active;
    m_masks[0] = activeMask;
    m_bitmaps[1] = normal;
    m_masks[1] = normalMask;
    update();
    return 0;
}

void CFxButton::ReleaseImages(bool) {
    for (int i = 0; i < 2; ++i) {
        m_icons[i] = QImage();
        m_bitmaps[i] = QImage();
        m_masks[i] = QImage();
    }
}

DWORD CFxButton::SetFlatStyle(bool flat, bool repaint) {
    m_flat = flat;
    // EndHover acts only on flat buttons, so a hover still on at this point could not be ended
    // later and the active colours would stay.
    if (!flat)
        m_hovering = false;
    repaintIf(repaint);
    return 0;
}

// Style 0 moves a pressed face by (1, 1) and style 1 by (0, 2). Any other style returns 6 and
// changes nothing.
DWORD CFxButton::SetPressOffsetStyle(unsigned char style, bool repaint) {
    if (style == 0) {
        m_pressOffsetX = 1;
        m_pressOffsetY = 1;
    } else if (style == 1) {
        m_pressOffsetX = 0;
        m_pressOffsetY = 2;
    } else {
        return 6;
    }
    repaintIf(repaint);
    return 0;
}

DWORD CFxButton::SetCheckState(int check, bool repaint) {
    // Outside check-box mode the call has no effect but still returns 0.
    if (m_checkBoxMode) {
        m_checked = check != 0;
        repaintIf(repaint);
    }
    return 0;
}

// Overwrites colours set through SetColor. As changeEvent calls this when the application palette
// changes, a host with its own colours has to set them again afterwards.
DWORD CFxButton::ResetColorsToSystem(bool repaint) {
    const COLORREF face = FxGetSysColor(kColorBtnFace), text = FxGetSysColor(kColorBtnText);
    m_colors[kFxBkActive] = m_colors[kFxBkNormal] = m_colors[kFxBkFocused] = face;
    m_colors[kFxTextActive] = m_colors[kFxTextNormal] = m_colors[kFxTextFocused] = text;
    m_colors[kFxBkChecked] = FxGetSysColor(kColorBtnHighlight);
    repaintIf(repaint);
    return 0;
}

DWORD CFxButton::SetColor(int slot, COLORREF colour, bool repaint) {
    // The slot indexes the colour array directly, so anything outside it is refused before the
    // write.
    if (slot < 0 || slot >= kFxColorSlots)
        return 6;
    m_colors[slot] = colour;
    repaintIf(repaint);
    return 0;
}

void CFxButton::UseTransparentBackground(bool repaint) {
    m_transparent = true;
    // Dropping the cached picture makes the next paint take a new one from the parent.
    m_snapshot = QImage();
    repaintIf(repaint);
}

DWORD CFxButton::SetClickUrl(const char* url) {
    // Null clears the URL; a longer one is cut to its first 259 bytes.
    m_url = url ? std::string(url).substr(0, 259) : std::string();
    return 0;
}

void CFxButton::EnsureToolTip() {
    // Later calls change nothing, so the active flag set by SetTooltipText survives them.
    if (m_toolTipCreated)
        return;
    m_toolTipCreated = true;
    m_toolTipActive = false;
}

// Null leaves the present tip alone. An inactive text is remembered, but Qt gets an empty tip, and
// event() holds back the tip request.
void CFxButton::SetTooltipText(const char* text, bool activate) {
    if (!text)
        return;
    EnsureToolTip();
    m_toolTipText = FxToQString(text);
    m_toolTipActive = activate;
    setToolTip(activate ? m_toolTipText : QString());
}

void CFxButton::EndHover() {
    if (m_flat && m_hovering) {
        m_hovering = false;
        update();
    }
}

QImage CFxButton::MakeGrayIcon(const QImage& icon) {
    return mapColours(icon, grayOf);
}

QImage CFxButton::MakeDarkIcon(const QImage& icon) {
    return mapColours(icon, darkOf);
}

COLORREF CFxButton::ScaleColorDown(COLORREF colour, double factor) {
    // Written as a negated test so that NaN is refused too, along with 0, negative factors and
    // those above 1; the colour then comes back unchanged.
    if (!(factor > 0 && factor <= 1))
        return colour;
    COLORREF out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c = static_cast<int>((colour >> shift) & 0xFF);
        // Takes the given share off each channel and cuts the fraction: with 0.25, 200 becomes 150
        // and 255 becomes 191. A factor of 1 gives black.
        out |= static_cast<COLORREF>(static_cast<int>(c - factor * c)) << shift;
    }
    return out;
}

unsigned CFxButton::OnGetDlgCode() const {
    return m_defaultButton ? kDlgcDefPushButton : kDlgcUndefPushButton;
}

long CFxButton::HandleSetStyle(unsigned style) {
    const unsigned type = style & 0x0F;
    // Only these two types move the default flag; any other type leaves it, and Qt is told the
    // flag as it then stands.
    if (type == kBsDefPushButton)
        m_defaultButton = true;
    else if (type == kBsPushButton)
        m_defaultButton = false;
    setDefault(m_defaultButton);
    update();
    return 0;
}

long CFxButton::HandleSetCheck(int state) {
    // States 1 and 2 both count as checked, everything else as unchecked.
    SetCheckState(state == 1 || state == 2, true);
    return 0;
}

void CFxButton::HandleClick() {
    setFocus(Qt::MouseFocusReason);
    // In check-box mode a click only toggles, and the URL is not opened even when one is set. A
    // slot the host connected runs later and finds the toggled state.
    if (m_checkBoxMode) {
        m_checked = !m_checked;
        update();
    } else if (!m_url.empty()) {
        QDesktopServices::openUrl(QUrl(FxToQString(m_url)));
    }
}

// ---- Drawing

void CFxButton::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    DrawItem(dc, isDown(), hasFocus(), !isEnabled());
}

// Paints from back to front: background, border, image, caption, focus rectangle, overlay. The
// states are stored first because the painting steps read them from the members.
void CFxButton::DrawItem(QPainter& dc, bool selected, bool focused, bool disabled) {
    // A checked box counts as pressed, so it keeps the sunken border and the active image after
    // the mouse button is released.
    m_pressed = m_checkBoxMode ? (selected || m_checked) : selected;
    m_focused = focused;
    m_disabled = disabled;
    FxRect rect{0, 0, width(), height()};
    // PaintBackground may shrink rect to make room for the black frame. Images and caption are
    // laid out in this full copy, so they do not shift when the focus comes or goes.
    const FxRect item = rect;
    if (m_transparent)
        PaintParentSnapshot(dc);
    else
        PaintBackground(dc, &rect);
    PaintBorder(dc, rect);
    const QString caption = text();
    // The image step cuts its own space out of this rectangle, so it has to run before the caption
    // is painted.
    FxRect captionRect = item;
    const bool hasCaption = !caption.isEmpty();
    if (!m_icons[0].isNull())
        PaintIconFace(dc, hasCaption, item, &captionRect, m_pressed, m_disabled);
    if (!m_bitmaps[0].isNull())
        PaintBitmapFace(dc, hasCaption, item, &captionRect, m_pressed, m_disabled);
    if (hasCaption)
        PaintCaption(dc, caption, item, &captionRect, m_pressed, m_disabled);
    if ((!m_flat || m_focusRectWhenFlat) && m_focused) {
        QPen pen(FxQColor(m_colors[kFxTextNormal]), 1, Qt::DotLine);
        dc.setPen(pen);
        dc.setBrush(Qt::NoBrush);
        // Qt outlines one pixel more than the given size, so - 7 leaves three pixels free on every
        // side: at a width of 80 the outline runs from column 3 to 76.
        dc.drawRect(rect.left + 3, rect.top + 3, rect.width() - 7, rect.height() - 7);
    }
    PaintOverlay(dc, rect);
}

DWORD CFxButton::PaintBackground(QPainter& dc, FxRect* rect) {
    if (!m_flat && (m_focused || m_defaultButton)) {
        // A raised button with the focus, or the default one, gets a black outer frame. The
        // rectangle is then reduced by one pixel per side, so the fill and the border land inside
        // it.
        frameRect(dc, *rect, 0x000000);
        *rect = {rect->left + 1, rect->top + 1, rect->right - 1, rect->bottom - 1};
    }
    COLORREF bk = m_colors[kFxBkNormal];
    // The checked state has to be tested first: m_pressed is also true for a checked box, which
    // would otherwise take the active colour.
    if (m_checkBoxMode && m_checked)
        bk = m_colors[kFxBkChecked];
    else if (m_hovering || m_pressed)
        bk = m_colors[kFxBkActive];
    else if (m_focused)
        bk = m_colors[kFxBkFocused];
    fill(dc, rect->left, rect->top, rect->width(), rect->height(), bk);
    return 0;
}

// A flat button has a border only while pressed or hovered, and only if borders are wanted. Any
// other button has one at all times: a plain shadow frame when pressed, a two-pixel raised edge
// when not.
DWORD CFxButton::PaintBorder(QPainter& dc, const FxRect& r) {
    const COLORREF highlight = FxGetSysColor(kColorBtnHighlight), shadow = FxGetSysColor(kColorBtnShadow);
    if (m_pressed) {
        if (m_flat) {
            if (m_drawBorder)
                draw3dRect(dc, r, shadow, highlight);
        } else {
            frameRect(dc, r, shadow);
        }
    } else if (m_flat) {
        if (m_hovering && m_drawBorder)
            draw3dRect(dc, r, highlight, shadow);
    } else {
        const int l = r.left, t = r.top, rr = r.right, b = r.bottom;
        // The path climbs the left edge and follows the top. It may aim at rr, one past the last
        // column, because lineTo leaves the end out.
        polyline(dc, l, b - 1, l, t, rr, t, highlight);
        polyline(dc, l + 1, b - 1, l + 1, t + 1, rr, t + 1, FxGetSysColor(kColor3dLight));
        // Runs along the bottom and up the right side, aiming at t - 1 so that row t is still
        // drawn. Coming after the highlight, it takes the bottom left and top right corners.
        polyline(dc, l, b - 1, rr - 1, b - 1, rr - 1, t - 1, FxGetSysColor(kColor3dDkShadow));
        polyline(dc, l + 1, b - 2, rr - 2, b - 2, rr - 2, t, shadow);
    }
    return 0;
}

// Draws nothing; DrawItem calls it last, so whatever is painted here lies over the face and the
// focus rectangle.
void CFxButton::PaintOverlay(QPainter&, const FxRect&) {}

// Returns where the image goes and takes its space away from caption when there is one. Only the
// left and top are placed; right and bottom stay at the item's edges, and the caller clips to the
// result.
FxRect CFxButton::LayoutImageRect(bool hasCaption, const FxRect& item, FxRect* caption, bool pressed, int w,
                                  int h) const {
    FxRect image = item;
    switch (m_imageAlign) {
    case 0:
        if (hasCaption) {
            // With an origin of 3 and an image 16 wide, the image starts at 3 and the caption at
            // 19.
            image.left += m_imageOriginX;
            caption->left += m_imageOriginX + w;
        } else {
            image.left = item.left + (item.right - item.left - w) / 2;
        }
        image.top = item.top + (item.bottom - item.top - h) / 2;
        break;
    case 1:
        image.left = item.left + (item.right - item.left - w) / 2;
        if (hasCaption) {
            image.top = m_imageOriginY;
            caption->top += h;
        } else {
            image.top = item.top + (item.bottom - item.top - h) / 2;
        }
        break;
    case 2:
        if (hasCaption) {
            // The right edge has to be worked out before left is overwritten. For a button 100
            // wide, origin 3 and image 16, the caption runs from 3 to 81 and the image starts at
            // 81.
            caption->right -= caption->left + m_imageOriginX + w;
            caption->left = m_imageOriginX;
            image.left = width() - m_imageOriginX - w;
            image.top = item.top + (item.bottom - item.top - h) / 2;
        } else {
            image.left = item.left + (item.right - item.left - w) / 2;
        }
        break;
    default:
        break;
    }
    // The whole rectangle moves, so the clip follows the image. A check box stays in place, since
    // its pressed state can last.
    if (pressed && !m_checkBoxMode) {
        image.left += m_pressOffsetX;
        image.right += m_pressOffsetX;
        image.top += m_pressOffsetY;
        image.bottom += m_pressOffsetY;
    }
    return image;
}

void CFxButton::paintImageFace(QPainter& dc, const QImage* images, const QImage* masks, bool hasCaption,
                               const FxRect& item, FxRect* caption, bool pressed, bool disabled) {
    int index = 0;
    // Image 0 is for the active state, image 1 for the normal one. A check box ignores the hover
    // here, and a missing normal image falls back to the active one.
    if ((m_checkBoxMode && pressed) || (!m_checkBoxMode && (pressed || m_hovering)))
        index = 0;
    else
        index = images[1].isNull() ? 0 : 1;
    QImage image = images[index].convertToFormat(QImage::Format_ARGB32);
    if (masks && !masks[index].isNull()) {
        // White mask pixels are see-through.
        const QImage mask = masks[index].convertToFormat(QImage::Format_RGB32);
        // Only the area shared by image and mask is masked; the rest of a larger image stays
        // visible.
        for (int y = 0; y < image.height() && y < mask.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            for (int x = 0; x < image.width() && x < mask.width(); ++x)
                if ((m[x] & 0xFFFFFF) == 0xFFFFFF)
                    line[x] = 0;
        }
    }
    const FxRect at = LayoutImageRect(hasCaption, item, caption, pressed, image.width(), image.height());
    // The clip must be undone afterwards, or the caption and the overlay would be cut to the
    // image's rectangle.
    dc.save();
    dc.setClipRect(at.left, at.top, at.width(), at.height());
    if (disabled && m_showDisabledBitmap)
        drawEmbossed(dc, at.left, at.top, image);
    else
        dc.drawImage(at.left, at.top, image);
    dc.restore();
}

void CFxButton::PaintIconFace(QPainter& dc, bool hasCaption, const FxRect& item, FxRect* caption,
                              bool pressed, bool disabled) {
    // Icons always take the disabled look; only bitmaps may opt out.
    const bool keep = m_showDisabledBitmap;
    // paintImageFace reads this option from the member, so it is forced on for the one call and
    // then put back for the bitmaps.
    m_showDisabledBitmap = true;
    paintImageFace(dc, m_icons, nullptr, hasCaption, item, caption, pressed, disabled);
    m_showDisabledBitmap = keep;
}

void CFxButton::PaintBitmapFace(QPainter& dc, bool hasCaption, const FxRect& item, FxRect* caption,
                                bool pressed, bool disabled) {
    paintImageFace(dc, m_bitmaps, m_masks, hasCaption, item, caption, pressed, disabled);
}

void CFxButton::PaintCaption(QPainter& dc, const QString& caption, const FxRect& item, FxRect* captionRect,
                             bool pressed, bool disabled) {
    (void)item;
    FxRect r = *captionRect;
    if (pressed && !m_checkBoxMode) {
        r.left += m_pressOffsetX;
        r.right += m_pressOffsetX;
        r.top += m_pressOffsetY;
        r.bottom += m_pressOffsetY;
    }
    const int flags = Qt::TextWordWrap | Qt::AlignHCenter;
    const QRect box(r.left, r.top, r.width(), r.height());
    QRect measured = dc.fontMetrics().boundingRect(box, flags, caption);
    // The flags centre the text only across the width, so the measured block is moved to the
    // middle of the box to centre it vertically as well.
    measured.moveCenter(box.center());
    *captionRect = {measured.left(), measured.top(), measured.left() + measured.width(),
                    measured.top() + measured.height()};
    dc.setFont(font());
    if (disabled) {
        // The same relief as for images: highlight one pixel down and right, shadow on top. The
        // text colour slots are not used while disabled.
        dc.setPen(FxQColor(FxGetSysColor(kColorBtnHighlight)));
        dc.drawText(measured.translated(1, 1), flags, caption);
        dc.setPen(FxQColor(FxGetSysColor(kColorBtnShadow)));
        dc.drawText(measured, flags, caption);
        return;
    }
    COLORREF fg = m_colors[kFxTextNormal];
    // Hover and press come before focus. In check-box mode pressed includes checked, so a checked
    // caption keeps the active colour.
    if (m_hovering || pressed)
        fg = m_colors[kFxTextActive];
    else if (m_focused)
        fg = m_colors[kFxTextFocused];
    dc.setPen(FxQColor(fg));
    dc.drawText(measured, flags, caption);
}

void CFxButton::PaintParentSnapshot(QPainter& dc) {
    QWidget* parent = parentWidget();
    // The picture is taken once and reused until UseTransparentBackground or a palette change
    // drops it. The fill is what shows when there is no parent.
    if (m_snapshot.isNull()) {
        m_snapshot = QImage(size(), QImage::Format_RGB32);
        m_snapshot.fill(FxQColor(m_colors[kFxBkNormal]));
        if (parent)
            parent->render(&m_snapshot, QPoint(0, 0), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
    dc.drawImage(0, 0, m_snapshot);
}

// ---- Events

void CFxButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    // A drag with the left button held cannot start a hover: once it has left the button, coming
    // back does not light it again until the button is released.
    if ((event->buttons() & Qt::LeftButton) && !m_hovering)
        return;
    if (!m_flat)
        return;
    // Without m_alwaysTrack the hover starts only while one of the application's own windows is
    // active.
    const bool active = m_alwaysTrack || QApplication::activeWindow() != nullptr;
    if (rect().contains(event->position().toPoint()) && active) {
        if (m_hovering)
            return;
        m_hovering = true;
        update();
    } else {
        EndHover();
    }
}

void CFxButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    EndHover();
}

void CFxButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    // The hover ends even if the pointer is still over the button; the next move over it can start
    // it again.
    EndHover();
}

void CFxButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // Qt has already moved the focus on to the next control in tab order when this one had it.
        EndHover();
    } else if (event->type() == QEvent::ApplicationPaletteChange) {
        // The cached parent picture was drawn with the old palette, so it goes before the repaint
        // that the colour reset triggers.
        m_snapshot = QImage();
        ResetColorsToSystem(true);
    }
}

bool CFxButton::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate)
        EndHover();
    // Counting the request as handled keeps Qt from passing it on to the parent, whose own tip
    // would otherwise appear over this button.
    if (event->type() == QEvent::ToolTip && !m_toolTipActive)
        return true;
    return QPushButton::event(event);
}

} // namespace kq
