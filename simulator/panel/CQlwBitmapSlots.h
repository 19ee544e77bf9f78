// CQlwBitmapSlots: the ten picture slots of the capture and paste commands; and the picture helpers
// they share with the rest of the engine (loading a bitmap file, drawing with a transparent colour,
// saving as a 24-bit bitmap file).
#pragma once

#include "framework/FxSystemUtil.h"
#include "simulator/panel/BmpFile.h"
#include "simulator/panel/CQlwGRStyle.h"

#include <QImage>

#include <array>
#include <filesystem>

class QPainter;

namespace kq {

// A picture file (".bmp", or ".cmp" undisguised in memory) as an image; null when it is none or too
// large, which the status tells apart when asked.
QImage PathToHBitmap(const std::filesystem::path& path, BmpStatus* status = nullptr);
QImage ImageOfBitmap(const PanelBitmap& bitmap);
PanelBitmap BitmapOfImage(const QImage& image);
// Draws the picture at (x, y), leaving out pixels of the transparent colour unless it is -1 or
// not given.
void DrawBitmapAt(QPainter& dc, const QImage& picture, int x, int y, int transparent);
bool SaveBitmapAsBmp(const QImage& picture, const std::filesystem::path& path);

class CQlwBitmapSlots {
public:
    static constexpr int kSlots = 10;
    // The largest area a slot keeps; larger captures leave the slot empty.
    static constexpr long long kMaxSlotPixels = kMaxBmpPixels;

    virtual ~CQlwBitmapSlots() = default;

    // The area from (x1, y1) up to (x2, y2), right and bottom excluded, into the slot.
    void CaptureToSlot(const QImage& source, int x1, int y1, int x2, int y2, int slot);
    // The picture file's area from (x1, y1) to (x2, y2), both included; the whole rest of the
    // picture when the end corner is not given. The slot is emptied when the file is no picture.
    // What reading the file gave; the slot stays empty unless it is a picture.
    BmpStatus LoadFileToSlot(const std::filesystem::path& path, int x1, int y1, int x2, int y2, int slot);
    bool SaveSlot(const std::filesystem::path& path, int slot) const;
    // Draws the slot's picture (or its part from (sx1, sy1) to (sx2, sy2), both included) at (x, y);
    // false for an empty slot. drawn receives the rectangle drawn.
    bool DrawSlot(QPainter& dc, int x, int y, int slot, const CQlwRect& source, CQlwRect& drawn,
                  int transparent) const;
    const QImage& SlotHandle(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }

private:
    std::array<QImage, kSlots> slots_;
};

} // namespace kq
