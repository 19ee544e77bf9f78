// CQlwScreenList: the engine window's defined screens, the current one and its touch areas: a
// press saves what lies under the area and shows its pressed picture, plays its sound and reports
// the area; the release puts the panel back, reports it and may jump to another screen.
#pragma once

#include "simulator/panel/CQlwScreen.h"

#include <QImage>

#include <map>
#include <optional>
#include <string>

namespace kq {

class CQlwPanelEngine;
class CQlwPanelOwner;

class CQlwScreenList {
public:
    explicit CQlwScreenList(CQlwPanelOwner& owner) : owner_(owner) {}
    virtual ~CQlwScreenList() { RemoveGNScreen(); }
    CQlwScreenList(const CQlwScreenList&) = delete;
    CQlwScreenList& operator=(const CQlwScreenList&) = delete;

    // definescreen: the screen of the file (a panel path) under the id; false when it cannot be read.
    bool DefineScreen(int screenId, const std::string& path);
    // startscreen and jumps: the id becomes current; its main picture fills the panel.
    bool NSGo(int screenId);
    // endscreen.
    void ResetCurrentScreen();
    CQlwScreen* FindScreen(int screenId);
    CQlwScreenArea* HitTestArea(int screenId, int x, int y, CQlwScreen** screen);
    // True when the touch belongs to an area of the current screen.
    bool OnTouchDown(int x, int y);
    bool OnTouchUp(int x, int y);
    void RemoveGNScreen();

    int CurrentScreen() const { return current_; }
    bool ScreenMode() const { return current_ != -1; }
    const std::map<std::string, QImage>& PressImageCache() const { return pressImageCache_; }

private:
    void LoadPressImages(const CQlwScreen& screen);
    void Press(const CQlwScreenArea& area);
    void SendAreaEvent(int areaId, int down);
    std::string FolderPath(const std::string& name) const;

    CQlwPanelEngine& engine() const;

    CQlwPanelOwner& owner_;
    std::map<int, CQlwScreen> screens_;
    int current_ = -1;
    std::map<std::string, QImage> pressImageCache_;
    // The area of the last touch-down, as it was, with the folder of its screen.
    std::optional<CQlwScreenArea> pressed_;
    std::string pressedFolder_;
    QImage savedBackground_;
    CQlwRect pressedRect_;
};

// definescreen, startscreen and endscreen.
void RegisterScreenCommands(CQlwPanelEngine& engine, CQlwScreenList& screens);

} // namespace kq
