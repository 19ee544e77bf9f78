// Picture slots and the picture helpers over the engine's own bitmap reader.
#include "simulator/panel/CQlwBitmapSlots.h"

#include "framework/qt/FxQtText.h"
#include "platform/WholeFile.h"
#include "simulator/panel/PanelKeyword.h"

#include <QPainter>

#include <cstring>

namespace kq {

// Keeps pictures in numbered slots and moves them between files, Qt images and a painter. A file
// goes through PathToHBitmap into an image, and LoadFileToSlot hands that to CaptureToSlot, which
// alone fills a slot. DrawSlot and SaveSlot read the slots and report false for an empty one. Both
// ways of filling empty the slot first, so a failure leaves no old picture behind. Slot numbers
// are used as indexes unchecked, so callers must pass valid ones.
QImage ImageOfBitmap(const PanelBitmap& bitmap) {
    if (bitmap.empty())
        return {};
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < bitmap.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width; ++x)
            line[x] = 0xFF000000u | bitmap.at(x, y);
    }
    return image;
}

PanelBitmap BitmapOfImage(const QImage& image) {
    PanelBitmap bitmap;
    if (image.isNull())
        return bitmap;
    // One known format lets each line be read as 32-bit pixels whatever the image came in; the top
    // byte is masked off below to give 0x00RRGGBB.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    bitmap.width = rgb.width();
    bitmap.height = rgb.height();
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
    for (int y = 0; y < bitmap.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < bitmap.width; ++x)
            bitmap.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
                          static_cast<std::size_t>(x)] = line[x] & 0xFFFFFFu;
    }
    return bitmap;
}

// The status is optional and tells why nothing came back, for instance a picture that is too
// large; on any failure the image is null.
QImage PathToHBitmap(const std::filesystem::path& path, BmpStatus* status) {
    PanelBitmap bitmap;
    const BmpStatus read = ReadPictureFile(path, bitmap);
    if (status)
        *status = read;
    return read == BmpStatus::kOk ? ImageOfBitmap(bitmap) : QImage();
}

// Without a transparent colour, given as -1 or NotGivenNumber, the picture is drawn as it is.
// Otherwise matching pixels are cleared in a copy, so the caller's picture keeps them.
void DrawBitmapAt(QPainter& dc, const QImage& picture, int x, int y, int transparent) {
    if (transparent == -1 || transparent == NotGivenNumber) {
        dc.drawImage(x, y, picture);
        return;
    }
    // The copy needs an alpha channel, since a matching pixel is set to 0, which is fully
    // transparent.
    QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
    // FxQColor brings the colour into Qt's channel order, and the top byte is dropped on both
    // sides so that alpha plays no part in the match.
    const QRgb key = FxQColor(static_cast<COLORREF>(transparent) & 0xFFFFFF).rgb() & 0xFFFFFFu;
    for (int row = 0; row < masked.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(row));
        for (int col = 0; col < masked.width(); ++col)
            if ((line[col] & 0xFFFFFFu) == key)
                line[col] = 0;
    }
    dc.drawImage(x, y, masked);
}

// Writes 24 bits whatever the picture's own depth, so alpha is lost.
bool SaveBitmapAsBmp(const QImage& picture, const std::filesystem::path& path) {
    return platform::writeFileAtomic(path, EncodeBmp24(BitmapOfImage(picture)));
}

// The right and bottom edges are exclusive: 10 to 20 is 10 pixels wide. The source must not be the
// target slot's own image, which is emptied before the copy.
void CQlwBitmapSlots::CaptureToSlot(const QImage& source, int x1, int y1, int x2, int y2, int slot) {
    QImage& target = slots_[static_cast<std::size_t>(slot)];
    target = QImage();
    // Widened before subtracting, as the distance between two far corners may not fit an int.
    const long long w = static_cast<long long>(x2) - x1;
    const long long h = static_cast<long long>(y2) - y1;
    if (w <= 0 || h <= 0 || w * h > kMaxSlotPixels)
        return;
    // Parts outside the source come out black, as the platform's copy leaves them.
    QImage picture(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.drawImage(QPoint(0, 0), source, QRect(x1, y1, static_cast<int>(w), static_cast<int>(h)));
    // The painter has to let go of the picture before the slot shares it.
    p.end();
    target = picture;
}

BmpStatus CQlwBitmapSlots::LoadFileToSlot(const std::filesystem::path& path, int x1, int y1, int x2, int y2,
                                          int slot) {
    slots_[static_cast<std::size_t>(slot)] = QImage();
    BmpStatus status = BmpStatus::kNotBitmap;
    const QImage picture = PathToHBitmap(path, &status);
    if (picture.isNull())
        return status;
    // The end counts only when both its coordinates are given. It is inclusive here and exclusive
    // in CaptureToSlot, hence the added 1: 10 to 19 becomes 10 to 20. Without it the area is as
    // large as the picture, measured from x1, y1.
    const bool endGiven = x2 != NotGivenNumber && y2 != NotGivenNumber;
    const long long right =
        endGiven ? static_cast<long long>(x2) + 1 : static_cast<long long>(x1) + picture.width();
    const long long bottom =
        endGiven ? static_cast<long long>(y2) + 1 : static_cast<long long>(y1) + picture.height();
    // An edge past the int range skips the capture: the slot stays empty, while the status still
    // tells how the reading went.
    if (right <= INT32_MAX && bottom <= INT32_MAX)
        CaptureToSlot(picture, x1, y1, static_cast<int>(right), static_cast<int>(bottom), slot);
    return status;
}

bool CQlwBitmapSlots::SaveSlot(const std::filesystem::path& path, int slot) const {
    const QImage& picture = slots_[static_cast<std::size_t>(slot)];
    return !picture.isNull() && SaveBitmapAsBmp(picture, path);
}

bool CQlwBitmapSlots::DrawSlot(QPainter& dc, int x, int y, int slot, const CQlwRect& s, CQlwRect& drawn,
                               int transparent) const {
    const QImage& picture = slots_[static_cast<std::size_t>(slot)];
    if (picture.isNull())
        return false;
    // One missing edge is enough to draw the whole picture. The area reported then includes its
    // last pixel: 100 wide at x = 10 ends at 109.
    if (s.left == NotGivenNumber || s.top == NotGivenNumber || s.right == NotGivenNumber ||
        s.bottom == NotGivenNumber) {
        DrawBitmapAt(dc, picture, x, y, transparent);
        drawn = {x, y, x + picture.width() - 1, y + picture.height() - 1};
        return true;
    }
    // A part is cut from a copy laid over black, so transparent pixels arrive as black here
    // instead of letting the target show through.
    QImage scratch(picture.size(), QImage::Format_RGB32);
    scratch.fill(Qt::black);
    QPainter p(&scratch);
    DrawBitmapAt(p, picture, 0, 0, transparent);
    p.end();
    // Both edges of the part are inclusive, so 0 to 9 is 10 pixels.
    const long long w = static_cast<long long>(s.right) - s.left + 1;
    const long long h = static_cast<long long>(s.bottom) - s.top + 1;
    if (w > 0 && h > 0 && w * h <= kMaxSlotPixels)
        dc.drawImage(QPoint(x, y), scratch, QRect(s.left, s.top, static_cast<int>(w), static_cast<int>(h)));
    // Summed in 64 bits and clamped, since the position plus the size may leave the int range. The
    // area is set and true returned even when the part was empty or too large to draw.
    drawn = {x, y, static_cast<int>(std::clamp<long long>(x + w, INT32_MIN, INT32_MAX)),
             static_cast<int>(std::clamp<long long>(y + h, INT32_MIN, INT32_MAX))};
    return true;
}

} // namespace kq
