// What the ladder editor asks of the board window and the main window around it.
#pragma once

#include <string>

namespace kq::ladder {

// Element counts of the current model's RAM map, for the relay list's range ends.
struct ElementCounts {
    int MCount = 512, DCount = 100, CCount = 50, TCount = 100;
};

// Texts are in the ANSI code page. Board positions are twips.
class BoardHost {
public:
    virtual ~BoardHost() = default;

    // Drawing on the board (Part of the window): a whole redraw, the cursor over it, and the XOR
    // rectangle of the block selection.
    virtual void redrawLadder() = 0;
    virtual void drawCursor() = 0;
    virtual void drawBlockSelection() = 0;
    virtual int boardHeight() const = 0;
    // The scroll bar shows the editor's value and maximum.
    virtual void scrollBarChanged(int value, int maximum) = 0;
    virtual void focusBoard() = 0;
    virtual void popupEditMenu() = 0;

    // The drop-down input line: registers a list, opens the line at a pixel of the board, and
    // gives the accepted text.
    virtual void setDropList(int list, int columns, const std::string& items) = 0;
    virtual void promptInputLine(int list, int x, int y, const std::string& text) = 0;
    virtual std::string inputLineResult() = 0;

    // The main window: a message box with the information icon, status-bar panels, the project's
    // changed mark ("Modified" in panel 4), and the monitor.
    virtual void messageBox(const std::string& text, const std::string& title) = 0;
    virtual void setStatusPanel(int panel, const std::string& text) = 0;
    virtual void projectModified() = 0;
    virtual bool monitoring() const = 0;
    virtual void stopMonitoring() = 0;
    virtual void startMonitoring() = 0;
    // Consumed by the monitor's next tick.
    virtual void setRedrawPending() = 0;
    virtual ElementCounts elementCounts() const = 0;

    // The monitoring windows' share: a forced-I/O popup that stopped the monitor, a click on a
    // monitored cell, and the monitoring set of the ladder toolbar (buttons 18 to 26).
    virtual bool forcePopupPending() const { return false; }
    virtual void monitorCellClick() {}
    virtual void monitorToolbarButton(int /*button*/) {}
    // The search box (toolbar button 1).
    virtual void showSearch() {}
};

} // namespace kq::ladder
