// Off-screen pictures: creation, presenting, blending and the key-colour copies.
#include "framework/qt/CFxMemDC.h"

#include "framework/qt/FxQtText.h"

namespace kq {

namespace {

// The source area as an image whose key-coloured pixels are see-through.
QImage keyedCopy(const QImage& source, int srcX, int srcY, int width, int height, COLORREF key) {
    // ARGB32 is needed so that a zero pixel means see-through. Parts of the area outside the
    // source come back from copy() as zero pixels, which are black in an RGB32 picture.
    QImage area = source.copy(srcX, srcY, width, height).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(area.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            if (FxColorRefOfRgb(line[x]) == key)
                line[x] = 0;
    }
    return area;
}

void drawOpaque(QPainter* target, int x, int y, const QImage& image) {
    // The caller's painter may carry its own opacity or mode; both are set aside for this one
    // draw. SourceOver lets the zero pixels of a keyed copy leave the target as it is.
    target->save();
    target->setCompositionMode(QPainter::CompositionMode_SourceOver);
    target->setOpacity(1.0);
    target->drawImage(x, y, image);
    target->restore();
}

} // namespace

QImage* FxPainterImage(QPainter* painter) {
    if (!painter || !painter->device() || painter->device()->devType() != QInternal::Image)
        return nullptr;
    return static_cast<QImage*>(painter->device());
}

CFxMemDC::CFxMemDC(int width, int height, QPainter* target) {
    Create(width, height, target);
}

CFxMemDC::~CFxMemDC() {
    // The painter must finish while m_bitmap, the image it draws on, still exists.
    if (m_painter)
        m_painter->end();
}

void CFxMemDC::Create(int width, int height, QPainter* target) {
    if (m_painter)
        return;
    // A negative size is clamped to 0, which gives a null image, and the painter is then never
    // begun. m_width and m_height keep the sizes as passed, so a whole-picture Present of such an
    // object returns early.
    m_bitmap = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    m_bitmap.fill(Qt::black);
    m_painter = std::make_unique<QPainter>();
    if (!m_bitmap.isNull())
        m_painter->begin(&m_bitmap);
    m_target = target;
    m_width = width;
    m_height = height;
}

void CFxMemDC::Present(int destX, int destY, int srcX, int srcY, int width, int height, QPainter* target,
                       COLORREF key, double opacity, bool direct) {
    // Resolved first, so that the tests below see either a real colour or kFxNoKey.
    if (key == kFxDefaultKey)
        key = m_defaultKey;
    // Only both sizes at 0 ask for the whole picture; a single 0 ends at the size check below.
    if (width == 0 && height == 0) {
        width = m_width;
        height = m_height;
    }
    if (!target)
        target = m_target;
    if (!target || width <= 0 || height <= 0)
        return;
    // Exactly 0 means no blending. The direct flag matters only here, and only with a key colour.
    if (opacity == 0) {
        if (key == kFxNoKey)
            drawOpaque(target, destX, destY, m_bitmap.copy(srcX, srcY, width, height));
        else if (direct)
            FxTransparentBlt(target, this, width, height, key, destX, destY, srcX, srcY);
        else
            FxTransparentBltBuffered(target, this, width, height, key, destX, destY, srcX, srcY);
        return;
    }
    const QImage picture = m_bitmap.copy(srcX, srcY, width, height).convertToFormat(QImage::Format_RGB32);
    QImage* targetImage = FxPainterImage(target);
    if (!targetImage) {
        // A window cannot be read back: let the painter mix the two.
        target->save();
        // The parameter is the background's share while the painter wants the picture's: 0.25
        // becomes 0.75.
        target->setOpacity(1.0 - opacity);
        target->drawImage(destX, destY,
                          key == kFxNoKey ? picture : keyedCopy(picture, 0, 0, width, height, key));
        target->restore();
        return;
    }
    QImage background = targetImage->copy(destX, destY, width, height).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* d = reinterpret_cast<QRgb*>(background.scanLine(y));
        const auto* s = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // Skipped pixels keep the background copied above. kFxNoKey lies outside the colour
            // range, so with it no pixel is skipped.
            if (FxColorRefOfRgb(s[x]) == key)
                continue;
            // With opacity 0.25, a picture value of 200 over a background of 100 gives 200 + 0.25
            // * (100 - 200) = 175.
            auto mix = [opacity](int sc, int dc) { return static_cast<int>(sc + opacity * (dc - sc)); };
            d[x] = qRgb(mix(qRed(s[x]), qRed(d[x])), mix(qGreen(s[x]), qGreen(d[x])),
                        mix(qBlue(s[x]), qBlue(d[x])));
        }
    }
    drawOpaque(target, destX, destY, background);
}

void FxTransparentBlt(QPainter* dest, CFxMemDC* src, int width, int height, COLORREF key, int destX,
                      int destY, int srcX, int srcY) {
    if (!dest || !src || width <= 0 || height <= 0)
        return;
    drawOpaque(dest, destX, destY, keyedCopy(src->bitmap(), srcX, srcY, width, height, key));
}

void FxTransparentBltBuffered(QPainter* dest, CFxMemDC* src, int width, int height, COLORREF key, int destX,
                              int destY, int srcX, int srcY) {
    if (!dest || !src || width <= 0 || height <= 0)
        return;
    CFxMemDC temp(width, height, dest);
    // The scratch picture starts with what the destination shows, so that key-coloured pixels
    // reveal it after the final copy.
    if (QImage* destImage = FxPainterImage(dest))
        temp.dc().drawImage(0, 0, destImage->copy(destX, destY, width, height));
    else
        temp.dc().fillRect(0, 0, width, height, Qt::transparent);
    FxTransparentBlt(&temp.dc(), src, width, height, key, 0, 0, srcX, srcY);
    // The null target and zero sizes make Present use dest and the whole scratch picture. kFxNoKey
    // with opacity 0 is a plain copy, so the call does not come back here. A destination that
    // cannot be read gets the keyed pixels directly instead.
    if (FxPainterImage(dest))
        temp.Present(destX, destY, 0, 0, 0, 0, nullptr, kFxNoKey, 0, true);
    else
        FxTransparentBlt(dest, src, width, height, key, destX, destY, srcX, srcY);
}

} // namespace kq
