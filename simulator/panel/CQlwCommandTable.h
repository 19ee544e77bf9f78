// CQlwCommandTable: the panel command vocabulary (name to id and back), the sine and cosine tables
// of arc drawing, and the demonstration script the panel plays until a real command arrives.
#pragma once

#include "simulator/panel/PanelKeyword.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace kq {

// Ids of the commands (PanelCommandTable); any other name is kUnknownCommandId.
enum PanelCommandId : int {
    kCmdLine = 100,
    kCmdBox = 102,
    kCmdCircle = 103,
    kCmdCircleFill = 104,
    kCmdBezier = 105,
    kCmdArc = 106,
    kCmdBoxFill = 107,
    kCmdRoundBox = 108,
    kCmdLineTo = 109,
    kCmdRoundBoxFill = 110,
    kCmdPrint = 111,
    kCmdPrintChr = 112,
    kCmdMoveTo = 113,
    kCmdPset = 114,
    kCmdDotSize = 200,
    kCmdColor = 201,
    kCmdTextFont = 202,
    kCmdCtrlFont = 203,
    kCmdTextPos = 204,
    kCmdTextColor = 205,
    kCmdCtrlColor = 206,
    kCmdClear = 207,
    kCmdClearMax = 208,
    kCmdButton = 300,
    kCmdCheckBox = 301,
    kCmdXProgress = 303,
    kCmdYProgress = 304,
    kCmdXSlider = 305,
    kCmdYSlider = 306,
    kCmdStatic = 307,
    kCmdMoveCtrl = 308,
    kCmdFCreate = 309,
    kCmdFAppend = 310,
    kCmdFDelete = 311,
    kCmdSound = 312,
    kCmdGetDate = 313,
    kCmdGetTime = 314,
    kCmdSetClock = 315,
    kCmdDrawImage = 318,
    kCmdShowCursor = 319,
    kCmdHideCursor = 320,
    kCmdCalibrate = 321,
    kCmdEnableDemo = 322,
    kCmdCaptureScreen = 323,
    kCmdPaste = 324,
    kCmdSetRecvMode = 325,
    kCmdShowCtrl = 326,
    kCmdDelCtrl = 327,
    kCmdDump = 328,
    kCmdEnableCtrl = 329,
    kCmdToggle = 330,
    kCmdCaptureFile = 331,
    kCmdTouchAutoRepeat = 332,
    kCmdSetBufferWarning = 333,
    kCmdFCopy = 334,
    kCmdFileCmd = 335,
    kCmdButtonStyleNormal = 336,
    kCmdButtonStyleSolid = 337,
    kCmdButtonStyleImage = 338,
    kCmdButtonAutoRepeat = 339,
    kCmdSetDrawingSpeed = 340,
    kCmdFRead = 341,
    kCmdBacklight = 342,
    kCmdGetLcdState = 343,
    kCmdLockEvent = 344,
    kCmdCs = 345,
    kCmdCsErrNoticeMode = 346,
    kCmdBacklightMode = 347,
    kCmdEnableSysMsg = 348,
    kCmdSaveImage = 350,
    kCmdSetVar = 351,
    kCmdDelVar = 352,
    kCmdDelVarAll = 353,
    kCmdFReadToVar = 354,
    kCmdStopSound = 355,
    kCmdAdd = 356,
    kCmdMul = 357,
    kCmdDefineScreen = 358,
    kCmdStartScreen = 359,
    kCmdEndScreen = 360,
    kCmdFileEventOn = 361,
    kCmdFileEventOff = 362,
    kCmdVarCmd = 363,
    kCmdAttach = 364,
    kCmdAttachChr = 365,
    kCmdSendHex = 366,
    kCmdSendDec = 367,
    kCmdSendByte = 368,
    kCmdSendStr = 369,
    kCmdSub = 370,
    kCmdDiv = 371,
    kCmdGetCtrl = 400,
    kCmdSetCtrl = 401,
    kCmdMakeTestEnvironment = 501,
    kCmdRunExplorer = 502,
    kCmdDelay = 503,
    kCmdMakeDir = 504,
    kCmdSetRtsDelay = 505,
    kUnknownCommandId = 999,
};

// What the demonstration script is made of besides fixed text.
struct DemoScriptInputs {
    std::string language = "eng";            // "kor" adds the Korean lines
    std::vector<std::string> fontFaces;      // the display's font list, in its order
    std::vector<std::string> samplePictures; // full paths of the sample pictures that exist
};

class CQlwCommandTable {
public:
    CQlwCommandTable() = default;
    virtual ~CQlwCommandTable() = default;

    // Lower-cases the name; kUnknownCommandId when it is not a command.
    int LookupCommandId(const std::string& name) const;
    // The full name of the id; empty when the id has none. Id 351 answers "set".
    std::string GetCommandName(int id) const;

    void BuildCommandMaps();
    void BuildTrigTables();
    void InitTablesAndDemo(const DemoScriptInputs& inputs);

    static COLORREF GetIdleBackColor() { return 0xFFFFFF; }

    const std::vector<int>& SineTable() const { return sine_; }
    const std::vector<int>& CosineTable() const { return cosine_; }
    const std::string& DemoScript() const { return demoScript_; }
    int NameCount() const { return static_cast<int>(nameToId_.size()); }

private:
    std::vector<int> sine_;
    std::vector<int> cosine_;
    std::unordered_map<std::string, int> nameToId_;
    std::map<int, std::string> idToName_;
    std::string demoScript_;
};

// DemoScript: the whole demonstration as one command text.
std::string BuildDemoScript(const DemoScriptInputs& inputs);

} // namespace kq
