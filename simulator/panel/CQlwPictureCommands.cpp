// The picture commands: drawimage, capturescreen, capturefile, paste and saveimage.
#include "simulator/panel/CQlwBitmapSlots.h"
#include "simulator/panel/CQlwMWindow.h"

#include <QPainter>

#include <algorithm>

namespace kq {

namespace {

// A picture larger than the engine holds is refused before its pixels are made, and said so.
void noticeTooLarge(CQlwMWindow& w, BmpStatus status, const std::string& fileName) {
    // Callers hand over whatever status they got. Only kTooLarge puts up a notice; other failures
    // end here without a message.
    if (status == BmpStatus::kTooLarge)
        w.ShowSysMessage("Image Too Big : " + fileName + " (more than " + std::to_string(kMaxBmpPixels) +
                             " pixels)",
                         kErrorNoticeMs, kErrorNoticeColor);
}

} // namespace

// Each executor keeps a reference to w, so the window must live as long as the commands can run.
// All five return true even when the file or picture fails; the outcome shows only in drawnRect,
// the slots or a notice.
void RegisterPictureCommands(CQlwMWindow& w) {
    using Access = CQlwPanelEngine::Access;
    w.SetExecutor(kCmdDrawImage, [&w](CQlwHCCommand& c) {
        const int x = ClampPanelCoord(c.x1);
        const int y = ClampPanelCoord(c.y1);
        const auto path = w.CardPath(c.fileName, Access::kRead);
        std::string bytes;
        if (!path || !ReadBoundedFile(*path, bytes)) {
            // With nothing read there is no picture position to report, so drawnRect becomes the
            // empty rectangle at the origin.
            w.drawing.drawnRect = {0, 0, 0, 0};
            return true;
        }
        PanelBitmap bitmap;
        if (const BmpStatus status = DecodeBmp(bytes, bitmap); status != BmpStatus::kOk) {
            noticeTooLarge(w, status, c.fileName);
            // A file that was read but not decoded reports a panel-sized rectangle at the asked
            // position: x 10, y 20 on a 320 by 240 panel gives {10, 20, 330, 260}.
            w.drawing.drawnRect = {x, y, x + w.PanelWidth(), y + w.PanelHeight()};
            return true;
        }
        DrawBitmapAt(w.ScreenDC()->dc(), ImageOfBitmap(bitmap), x, y, c.transColor);
        w.drawing.drawnRect = {x, y, x + bitmap.width, y + bitmap.height};
        return true;
    });
    w.SetExecutor(kCmdCaptureScreen, [&w](CQlwHCCommand& c) {
        const int x1 = ClampPanelCoord(c.x1);
        const int y1 = ClampPanelCoord(c.y1);
        // The command's x2 and y2 belong to the captured area, so one is added to get the outer
        // edge: x2 = 99 passes 100. Clamping comes first, since adding 1 to the largest int would
        // overflow.
        w.bitmapSlots.CaptureToSlot(w.ScreenDC()->bitmap(), x1, y1, ClampPanelCoord(c.x2) + 1,
                                    ClampPanelCoord(c.y2) + 1, c.slot);
        w.lastCaptureX = x1;
        w.lastCaptureY = y1;
        return true;
    });
    w.SetExecutor(kCmdCaptureFile, [&w](CQlwHCCommand& c) {
        // An x2 or y2 that was not given passes unclamped, so the slot code receives the
        // NotGivenNumber marker itself and not a coordinate made from it.
        if (const auto path = w.CardPath(c.fileName, Access::kRead))
            noticeTooLarge(w,
                           w.bitmapSlots.LoadFileToSlot(*path, ClampPanelCoord(c.x1), ClampPanelCoord(c.y1),
                                                        c.x2 == NotGivenNumber ? c.x2 : ClampPanelCoord(c.x2),
                                                        c.y2 == NotGivenNumber ? c.y2 : ClampPanelCoord(c.y2),
                                                        c.slot),
                           c.fileName);
        return true;
    });
    w.SetExecutor(kCmdPaste, [&w](CQlwHCCommand& c) {
        CQlwRect drawn{};
        const auto given = [](int v) { return v == NotGivenNumber ? v : ClampPanelCoord(v); };
        const CQlwRect source{given(c.srcRect.left), given(c.srcRect.top), given(c.srcRect.right),
                              given(c.srcRect.bottom)};
        // drawn starts as all zeros, and whatever it holds after this call becomes drawnRect.
        w.bitmapSlots.DrawSlot(w.ScreenDC()->dc(), ClampPanelCoord(c.x1), ClampPanelCoord(c.y1), c.slot,
                               source, drawn, c.transColor);
        w.drawing.drawnRect = drawn;
        return true;
    });
    w.SetExecutor(kCmdSaveImage, [&w](CQlwHCCommand& c) {
        // This is the only picture command that asks for write access; without a path nothing is
        // saved.
        if (const auto path = w.CardPath(c.fileName, Access::kWrite))
            w.bitmapSlots.SaveSlot(*path, c.slot);
        return true;
    });
}

} // namespace kq
