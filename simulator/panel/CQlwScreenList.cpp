// Screens and their touch areas on the engine window's panel.
#include "simulator/panel/CQlwScreenList.h"

#include "framework/FxSystemUtil.h"
#include "framework/qt/CFxMemDC.h"
#include "platform/CodePage.h"
#include "simulator/panel/CQlwBitmapSlots.h"
#include "simulator/panel/CQlwPanelEngine.h"
#include "simulator/panel/CQlwPanelOwner.h"
#include "simulator/panel/PanelEventPacket.h"

#include <QPainter>
#include <QWidget>

namespace kq {

namespace {

// QRect's two-point constructor counts both corners as inside, while CQlwRect's right and bottom
// lie outside, hence the -1. {10, 20, 110, 60} becomes a QRect 100 wide and 40 high.
QRect qRect(const CQlwRect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

} // namespace

CQlwPanelEngine& CQlwScreenList::engine() const {
    return owner_.Engine();
}

bool CQlwScreenList::DefineScreen(int screenId, const std::string& path) {
    // The old screen goes first, so a definition that fails leaves the id undefined instead of
    // keeping the previous screen.
    screens_.erase(screenId);
    const auto file = engine().CardPath(path, CQlwPanelEngine::Access::kRead);
    CQlwScreen screen;
    if (!file || !screen.ParseDefinition(file->string()))
        return false;
    // The definition's own folder, where its pictures and sounds are named from.
    screen.folder = FxGetParentFolder(platform::ansiCodePage(), path);
    screens_[screenId] = std::move(screen);
    return true;
}

// Builds on the folder kept at the last touch-down, so pressedFolder_ must be set before this is
// called.
std::string CQlwScreenList::FolderPath(const std::string& name) const {
    return pressedFolder_ + "\\" + name;
}

CQlwScreen* CQlwScreenList::FindScreen(int screenId) {
    const auto it = screens_.find(screenId);
    if (it == screens_.end()) {
        engine().developer->FxTraceSend("No screen of ID " + std::to_string(screenId));
        return nullptr;
    }
    return &it->second;
}

bool CQlwScreenList::NSGo(int screenId) {
    // Set before the lookup, so the id stays current even when the screen is unknown or its
    // picture cannot be shown and the result is false. ScreenMode follows this value.
    current_ = screenId;
    CQlwScreen* screen = FindScreen(screenId);
    if (!screen)
        return false;
    const std::string path = screen->folder + "\\" + screen->mainImage;
    engine().developer->FxTraceSend("NSGo MainImage Path = " + path);
    const auto file = engine().CardPath(path, CQlwPanelEngine::Access::kRead, false);
    const QImage main = file ? PathToHBitmap(*file) : QImage();
    if (main.isNull() || !owner_.ScreenDC())
        return false;
    DrawBitmapAt(owner_.ScreenDC()->dc(), main, 0, 0, -1);
    owner_.PanelWidget().update();
    LoadPressImages(*screen);
    return true;
}

void CQlwScreenList::LoadPressImages(const CQlwScreen& screen) {
    // The keys are bare file names without a folder, so pictures of the previous screen must go:
    // the same name may mean another picture here.
    pressImageCache_.clear();
    for (const auto& [id, area] : screen.areas) {
        const std::string key = platform::lowerAnsi(area.pressImage);
        // Areas that share a picture, in whatever letter case they name it, load it once. A
        // picture that fails to load gets no entry, and Press then draws nothing for it.
        if (area.pressImage.empty() || pressImageCache_.count(key))
            continue;
        const auto file =
            engine().CardPath(screen.folder + "\\" + area.pressImage, CQlwPanelEngine::Access::kRead, false);
        QImage picture = file ? PathToHBitmap(*file) : QImage();
        if (!picture.isNull())
            pressImageCache_[key] = picture.convertToFormat(QImage::Format_RGB32);
    }
}

// pressed_ is left alone, so a release that follows still finds the area that was pressed.
void CQlwScreenList::ResetCurrentScreen() {
    current_ = -1;
    pressImageCache_.clear();
}

CQlwScreenArea* CQlwScreenList::HitTestArea(int screenId, int x, int y, CQlwScreen** screen) {
    const auto it = screens_.find(screenId);
    if (it == screens_.end())
        return nullptr;
    // Set as soon as the screen is found, even when no area is hit; a null screen argument is
    // allowed. A returned area therefore implies a set screen, which OnTouchDown relies on.
    if (screen)
        *screen = &it->second;
    return it->second.FindAreaAt(x, y);
}

bool CQlwScreenList::OnTouchDown(int x, int y) {
    CQlwScreen* screen = nullptr;
    const CQlwScreenArea* area = HitTestArea(current_, x, y, &screen);
    pressed_.reset();
    if (!area)
        return false;
    // A copy, because redefining or removing the screen between press and release would leave a
    // pointer into the map dangling.
    pressed_ = *area;
    pressedFolder_ = screen->folder;
    Press(*pressed_);
    SendAreaEvent(pressed_->id, 1);
    if (!pressed_->pressSound.empty()) {
        const std::string path = FolderPath(pressed_->pressSound);
        const auto file = engine().CardPath(path, CQlwPanelEngine::Access::kRead, false);
        // The checks run left to right, so PlaySound is tried only on a file that exists. A failed
        // sound puts up a notice, but the touch still counts as handled.
        if (!file || !FxFileExists(file->string()) || !engine().PlaySound(*file))
            engine().ShowSysMessage("Sound Fail : " + path, kErrorNoticeMs, kErrorNoticeColor);
    }
    return true;
}

void CQlwScreenList::Press(const CQlwScreenArea& area) {
    CFxMemDC* picture = owner_.ScreenDC();
    if (!picture)
        return;
    pressedRect_ = area.PressedRect();
    const QRect rect = qRect(pressedRect_);
    // Must come before the pressed picture is drawn, or the release would put that picture back
    // instead of the background. It is saved even when there is no picture to show.
    savedBackground_ = picture->bitmap().copy(rect);
    const auto cached = pressImageCache_.find(platform::lowerAnsi(area.pressImage));
    if (cached == pressImageCache_.end())
        return;
    // With clip the picture is laid out like the whole panel and the part at the area's own place
    // is cut from it; otherwise the part starts at the picture's top left. For {10, 20, 110, 60}
    // both cut 100 by 40, from (10, 20) or from (0, 0).
    const QRect part = area.clip ? QRect(rect.left(), rect.top(), rect.width(), rect.height())
                                 : QRect(0, 0, rect.width(), rect.height());
    DrawBitmapAt(picture->dc(), cached->second.copy(part), rect.left(), rect.top(), area.transparentColor);
    owner_.PanelWidget().update(rect);
}

// The release position is not used: wherever the finger lifts, the release belongs to the area
// that was pressed.
bool CQlwScreenList::OnTouchUp(int, int) {
    if (!pressed_)
        return false;
    if (CFxMemDC* picture = owner_.ScreenDC(); picture && !savedBackground_.isNull()) {
        picture->dc().drawImage(QPoint(pressedRect_.left, pressedRect_.top), savedBackground_);
        owner_.PanelWidget().update(qRect(pressedRect_));
    }
    // Sent before the jump, because SendAreaEvent reports current_ and NSGo changes it; the
    // release would otherwise name the new screen.
    SendAreaEvent(pressed_->id, 0);
    const int jump = pressed_->jumpScreen;
    // -1 means no jump. An id that is not defined is skipped here, since NSGo would make it
    // current all the same.
    if (jump >= 0 && screens_.count(jump))
        NSGo(jump);
    return true;
}

void CQlwScreenList::SendAreaEvent(int areaId, int down) {
    // Both variables are set before the packet is sent, so they already match the event when it
    // goes out.
    engine().SetVariable(sysvar::kScreenId, std::to_string(current_));
    engine().SetVariable(sysvar::kAreaId, std::to_string(areaId));
    engine().TCSend(kEventScreenTouch, ScreenTouchPayload(engine().BinaryPackets(), current_, areaId, down),
                    0);
}

// Also run by the destructor, where it still traces through the engine, so the owner and its
// engine must outlive this list. With pressed_ dropped, a later release returns false.
void CQlwScreenList::RemoveGNScreen() {
    screens_.clear();
    pressed_.reset();
    engine().developer->FxTraceSend("RemoveGNScreen");
}

// The executors hold a reference to screens, which must live as long as they can be called. They
// return true whether or not the screen could be defined or shown.
void RegisterScreenCommands(CQlwPanelEngine& engine, CQlwScreenList& screens) {
    engine.SetExecutor(kCmdDefineScreen, [&screens](CQlwHCCommand& c) {
        screens.DefineScreen(c.screenId, c.fileName);
        return true;
    });
    engine.SetExecutor(kCmdStartScreen, [&screens](CQlwHCCommand& c) {
        screens.NSGo(c.screenId);
        return true;
    });
    engine.SetExecutor(kCmdEndScreen, [&screens](CQlwHCCommand&) {
        screens.ResetCurrentScreen();
        return true;
    });
}

} // namespace kq
