// CFxMemDC: a picture drawn off-screen and presented onto a target in one step, as a plain copy,
// with a key colour left out, or blended over what the target shows; and the key-colour copies.
#pragma once

#include "framework/FxSystemUtil.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace kq {

// Key values outside the colour range.
inline constexpr COLORREF kFxNoKey = 0xFFFFFFFFu;      // -1
inline constexpr COLORREF kFxDefaultKey = 0xFFFFFFFEu; // -2

class CFxMemDC {
public:
    // target: where Present puts the picture by default; null makes a picture for the screen.
    CFxMemDC(int width, int height, QPainter* target);
    virtual ~CFxMemDC();
    CFxMemDC(const CFxMemDC&) = delete;
    CFxMemDC& operator=(const CFxMemDC&) = delete;

    // Nothing happens when the picture exists already, not even a change of size.
    void Create(int width, int height, QPainter* target);

    // Draw here; the painter stays open for the object's life.
    QPainter& dc() { return *m_painter; }
    QPainter* operator->() { return m_painter.get(); }
    // The picture itself (flush the painter's pending work before reading it: dc() draws directly).
    const QImage& bitmap() const { return m_bitmap; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    QPainter* GetTarget() const { return m_target; }
    void SetDefaultKey(COLORREF key) { m_defaultKey = key; }

    // width and height 0 (both) mean the whole picture; a null target the stored one. Opacity 0:
    // a copy (key -1) or a copy without the key colour; otherwise opacity is the background's share.
    void Present(int destX, int destY, int srcX, int srcY, int width, int height, QPainter* target,
                 COLORREF key, double opacity, bool direct);

private:
    QImage m_bitmap;
    std::unique_ptr<QPainter> m_painter;
    QPainter* m_target = nullptr;
    int m_width = 0;
    int m_height = 0;
    COLORREF m_defaultKey = 0x00FF00FF; // magenta, the usual "no paint here" colour
};

// The source area onto the destination, except the source pixels of the key colour.
void FxTransparentBlt(QPainter* dest, CFxMemDC* src, int width, int height, COLORREF key, int destX,
                      int destY, int srcX, int srcY);
// The same, composed off-screen and shown in one copy.
void FxTransparentBltBuffered(QPainter* dest, CFxMemDC* src, int width, int height, COLORREF key, int destX,
                              int destY, int srcX, int srcY);

// The image a painter draws on, when it draws on one (its pixels can then be read back).
QImage* FxPainterImage(QPainter* painter);

} // namespace kq
