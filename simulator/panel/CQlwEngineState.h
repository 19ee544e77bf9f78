// The panel engine's state, by what it belongs to: the command stream, the panel's input, the
// drawing, the files and the Storage Card, and the timed notices. The engine owns one of each.
#pragma once

#include "framework/CRevolver.h"
#include "simulator/panel/CQlwGRStyle.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace kq {

// The sentinel of an empty dirty rectangle, on all four edges.
inline constexpr int kNoDirtyEdge = -9999;

// The receive ring, its levels and what the stream of commands has brought so far.
struct CQlwStreamState {
    // Above the warning level the host is warned, above the overflow level received data are
    // refused. The option file may lower the overflow level, not raise it.
    static constexpr int kDefaultWarningBytes = 0x80000;
    static constexpr int kMaxOverflowBytes = 0x100000;

    CRevolver receiveRing;
    int warningBytes = kDefaultWarningBytes;
    int overflowBytes = kMaxOverflowBytes;
    int demoState = 1;    // 1 live, 2 the demonstration playing
    int demoPosition = 0; // the next byte of the demonstration script to feed
    // The parameters of the last finished command, for the developer dialog.
    std::string lastCommandText;
    // The value the last cs command gave, and what a mismatch brings: a notice, an event.
    int expectedChecksum = 0;
    int csNoticeOn = 1;
    int csEventOn = 1;
    int dumping = 0; // while on, what is received and sent is copied to the dump files
};

// Touches, keys and widget actions on their way back as event packets.
struct CQlwInputState {
    std::map<int, int> eventLocks; // event code -> lock option
    // A touch-down or button-down packet went out and its release is due.
    int touchDownSent = 0;
    int clickDownSent = 0;
    std::set<const void*> movedSliders; // sliders moved since the last slider scan
    struct AutoRepeat {
        int enable = 0;
        int delay = 1200;
        int interval = 300;
        int state = 0;
    } autoRepeat;
    int mouseDown = 0; // the left button is down on the bare panel
};

// How the picture reaches the window.
struct CQlwDrawingState {
    int initialized = 0;     // the host has set the engine up
    int backgroundReady = 0; // the picture has had its first background
    int fullScreen = 0;      // shown full screen by clearmax
    int systemCursor = 0;    // 1 the system's arrow, 0 the engine's own cursor
    int drawInterval = 25;   // milliseconds between copies of the picture to the window
    int wholeRedraw = 0;     // a popup went: the next update copies the whole panel
    // What is drawn but not yet copied to the window.
    CQlwRect dirtyRect{kNoDirtyEdge, kNoDirtyEdge, kNoDirtyEdge, kNoDirtyEdge};
    // What the last drawing command drew (right and bottom excluded).
    CQlwRect drawnRect;
};

// The Storage Card, the engine's own files and folders (tests point them elsewhere), and the file
// events.
struct CQlwFilesState {
    std::string storageFolder;
    std::string settingsPath;
    std::string flashDiskFolder;
    std::string windowsFolder;
    std::filesystem::path backlightFolder; // empty: the resource folder
    std::map<std::string, std::string> fileEventHandlers;
    std::map<std::string, std::string> fileEventConditions;
};

// A system message waiting for the popup timer; empty text means none.
struct PendingSysMessage {
    std::string text;
    int timeMs = 0;
    int colour = -1;
};

// What waits for a timer, and the panel's own clock.
struct CQlwTimedState {
    PendingSysMessage pendingMessage;
    // How far setclock moved the panel's clock from the computer's.
    std::int64_t clockOffsetMs = 0;
};

} // namespace kq
