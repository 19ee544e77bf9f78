// CQlwControlBoxCommands: the sample commands of the Control Box's buttons, with random
// coordinates, colours and words, and the ids of the widgets the dialog has made.
#pragma once

#include "simulator/panel/CQlwUtil.h"

#include <string>
#include <vector>

namespace kq {

class CQlwCommandTable;

// The name of the developer marker that turns the status overlay on, in the Storage Card.
inline constexpr const char* kOverlayMarkerName = "overlay.marker";

// The buttons' control ids.
enum ControlBoxId : int {
    kCbExit = 1000,
    kCbLine = 1001,
    kCbDotSize = 1002,
    kCbColor = 1004,
    kCbPrint = 1006,
    kCbBox = 1007,
    kCbPrintChr = 1008,
    kCbCircle = 1009,
    kCbCircleFill = 1010,
    kCbBezier = 1011,
    kCbTextFont = 1014,
    kCbArc = 1016,
    kCbBoxFill = 1017,
    kCbRandomColor = 1018,
    kCbTextRect = 1020,
    kCbRoundBox = 1021,
    kCbTextColor = 1023,
    kCbCtrlColor = 1024,
    kCbLineTo = 1025,
    kCbMoveTo = 1026,
    kCbRoundBoxFill = 1027,
    kCbPset = 1029,
    kCbCommandEdit = 4000,
    kCbSend = 4001,
    kCbTextPos = 4003,
    kCbButton = 4004,
    kCbCtrlFont = 4005,
    kCbCheckBox = 4006,
    kCbEdit = 4007,
    kCbEditQuery = 4008,
    kCbProgress = 4009,
    kCbProgressModify = 4010,
    kCbSlider = 4011,
    kCbSliderQuery = 4012,
    kCbClear = 4013,
    kCbClearMax = 4014,
    kCbStatic = 4015,
    kCbStaticModify = 4016,
    kCbStaticQuery = 4017,
    kCbCheckBoxModify = 4018,
    kCbSliderModify = 4019,
    kCbProgressQuery = 4020,
    kCbEditModify = 4021,
    kCbCheckBoxQuery = 4022,
    kCbButtonModify = 4023,
    kCbButtonQuery = 4024,
    kCbEditLog = 4025,
    kCbSliderMove = 4026,
    kCbFCreate = 4028,
    kCbFAppend = 4029,
    kCbSound = 4030,
    kCbFileRun = 4031,
    kCbGetTime = 4032,
    kCbEventsOn = 4033,
    kCbEventsOff = 4034,
    kCbBinary = 4035,
    kCbSetClock = 4036,
    kCbDrawImage = 4037,
    kCbFDelete = 4038,
    kCbShowCursor = 4039,
    kCbEcho = 4040,
    kCbStressTest = 4041,
    kCbAuto = 4042,
    kCbStatus = 4043,
    kCbHideCursor = 4044,
    kCbCalibrate = 4045,
    kCbKm = 4046,
    kCbUkm = 4047,
};

class CQlwControlBoxCommands {
public:
    struct Press {
        int width = 800; // of the engine window
        int height = 480;
        bool ctrlHeld = false;
        int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0; // local time
    };

    CQlwControlBoxCommands(const CQlwCommandTable& table, PanelRand rand);

    // The command texts that the button sends, one send each; none for a button without a command.
    std::vector<std::string> CommandsFor(int buttonId, const Press& press);
    // The current id, then one more.
    int NextCtrlId() { return nextCtrlId_++; }

    int lastEditId = 0, lastProgressId = 0, lastSliderId = 0, lastStaticId = 0, lastCheckBoxId = 0,
        lastButtonId = 0;
    // Presses of the two font buttons together.
    int fontPresses = 0;

private:
    int r(int n); // a fresh rand() % n; 0 for n <= 0
    bool odd() { return rand_() % 2 == 1; }
    bool even() { return rand_() % 2 == 0; }
    bool threeInFour() { return rand_() % 4 != 0; }
    bool fourInFive() { return rand_() % 5 != 0; }
    std::string colour() { return CQlwTextUtil::FxRandomHexColorText(rand_); }
    std::string word() { return CQlwTextUtil::FxRandomText(rand_, 3, false); }
    std::string point(const Press& p);
    std::string font(const char* command);

    const CQlwCommandTable& table_;
    PanelRand rand_;
    int nextCtrlId_ = 1;
};

} // namespace kq
