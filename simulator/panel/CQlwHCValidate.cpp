// Validation of a finished command: each parameter read, typed, range-checked and stored in the
// command's argument record, with the notices that some checks give themselves.
#include "simulator/panel/CQlwHCArgs.h"
#include "simulator/panel/CQlwPanelEngine.h"

#include "platform/CodePage.h"
#include "platform/Folders.h"

namespace kq {

namespace {

// The reader of one command's parameters, with the notices of validation.
class ParamReader {
public:
    ParamReader(CQlwPanelEngine& engine, int* noticeShown) : engine_(engine), noticeShown_(noticeShown) {}

    // An optional number without a default of its own uses NotGivenNumber, the marker that later
    // code compares with to see that the parameter was left out.
    bool N(int index, int& out, bool required, int defaultValue = NotGivenNumber) {
        return engine_.ExpandKeyword(index, &out, required, defaultValue);
    }
    bool T(int index, std::string& out, bool required, const std::string& defaultText = NotGivenText) {
        return engine_.ExpandText(index, &out, required, defaultText, true);
    }
    // A variable name: text without substitution, lower-cased.
    bool V(int index, std::string& out) {
        // Substitution is off because the parameter names the variable itself; with it on, the
        // name could be replaced by the variable's value. Lower case is needed since FindVariable
        // expects lower-case names.
        if (!engine_.ExpandText(index, &out, true, "", false))
            return false;
        out = platform::lowerAnsi(out);
        return true;
    }
    // A text, or a number that must be the "$newline" value (fappend).
    bool textOrNewline(int index, std::string& out) {
        // Text is tried first and the number only when that fails, so a quoted text is never taken
        // for the keyword. Any number other than kKeyNewline refuses the command.
        if (T(index, out, true))
            return true;
        int v = 0;
        if (!N(index, v, true) || v != kKeyNewline)
            return false;
        out = NewlineMarker;
        return true;
    }
    // A text, or a number kept as its decimal text (setvar and the arithmetic).
    bool textOrNumber(int index, std::string& out) {
        // Variables hold text, so a number is turned into decimal digits here: -5 is stored as the
        // two characters "-5".
        if (T(index, out, true))
            return true;
        int v = 0;
        if (!N(index, v, true))
            return false;
        out = std::to_string(v);
        return true;
    }
    // A one-character text from a code 32..255.
    bool character(int index, std::string& out) {
        // Code 65 gives "A". Codes above 127 may turn negative as a char but keep their byte, and
        // control codes below 32 are refused.
        int code = 0;
        if (!N(index, code, true) || code < 32 || code > 255)
            return false;
        out.assign(1, static_cast<char>(code));
        return true;
    }
    // Returns false so that a check can show its message and refuse the command in one expression.
    // The flag tells the caller of ValidateParams that the user has already been given a reason.
    bool notice(const std::string& text) {
        engine_.ShowSysMessage(text, kErrorNoticeMs, kErrorNoticeColor);
        *noticeShown_ = 1;
        return false;
    }
    int paramCount() const { return engine_.GetParamCount(); }

private:
    CQlwPanelEngine& engine_;
    int* noticeShown_;
};

// Both ends belong to the range.
bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Parameter `index` of boxfill and roundboxfill: nothing, "$push", "$pop" or a colour; the bevel
// percentage (parameter `percentIndex`) is read only after "$push" and "$pop".
bool readFillRule(ParamReader& r, CQlwHCArgs& a, int index, int percentIndex) {
    int v = 0;
    if (!r.N(index, v, false))
        return false;
    // Only a real colour sets fillColor; in the other three modes it keeps its initial -1, so
    // fillMode must be looked at first.
    if (v == NotGivenNumber) {
        a.fillMode = CQlwHCArgs::kFillNone;
    } else if (v == kKeyPush) {
        a.fillMode = CQlwHCArgs::kFillPush;
    } else if (v == kKeyPop) {
        a.fillMode = CQlwHCArgs::kFillPop;
    } else {
        a.fillMode = CQlwHCArgs::kFillColor;
        a.fillColor = v;
    }
    // For an empty fill or a plain colour the percentage is not even read, so a bad value in that
    // place cannot refuse the command.
    if (a.fillMode == CQlwHCArgs::kFillPush || a.fillMode == CQlwHCArgs::kFillPop)
        return r.N(percentIndex, a.bevelPercent, false, 50);
    return true;
}

// The command gives bold, italic, underline in that order, while CQlwFontSpec declares underline
// before italic; reading by member order would swap the two.
bool readFont(ParamReader& r, CQlwFontSpec& font) {
    return r.N(0, font.size, false) && r.T(1, font.face, false) && r.N(2, font.bold, false) &&
           r.N(3, font.italic, false) && r.N(4, font.underline, false);
}

// The corners are taken as given: they are neither sorted nor limited to the panel, so x1 may be
// greater than x2.
bool readCorners(ParamReader& r, CQlwHCArgs& a) {
    return r.N(0, a.x1, true) && r.N(1, a.y1, true) && r.N(2, a.x2, true) && r.N(3, a.y2, true);
}

// The common part is the id and four numbers at places 0 to 4; what stands from place 5 on depends
// on the kind of widget. The id is checked before the rest, so its notice comes even when later
// parameters are wrong too.
bool readWidget(ParamReader& r, CQlwHCArgs& a, int id, const CQlwPanelEngine& engine) {
    if (!r.N(0, a.ctrlId, true))
        return false;
    if (!inRange(a.ctrlId, 1, 255))
        return r.notice(std::to_string(a.ctrlId) + " is an invalid ctrl ID. It must be 1~255");
    // The duplicate must be stopped here, because AddWidgetEntry would delete the existing widget
    // and put the new one in its place.
    if (engine.WidgetExists(a.ctrlId))
        return r.notice("Ctrl ID (" + std::to_string(a.ctrlId) + ") Duplication Error");
    if (!r.N(1, a.x1, true) || !r.N(2, a.y1, true) || !r.N(3, a.x2, true) || !r.N(4, a.y2, true))
        return false;
    switch (id) {
    case kCmdButton:
        return r.T(5, a.caption, false, "") && r.N(6, a.buttonOption, false, 0);
    case kCmdCheckBox:
    case kCmdToggle:
        return r.T(5, a.caption, false, "");
    case kCmdStatic:
        return r.T(5, a.caption, false, "") && r.N(6, a.staticAlign, false, kKeyLeft);
    // The two progress bars need an upper limit of 0 to 65535; a value outside refuses the command
    // without a notice of its own.
    case kCmdXProgress:
    case kCmdYProgress:
        return r.N(5, a.rangeMax, true) && inRange(a.rangeMax, 0, 65535);
    // Reached by the x and y sliders only. A new widget command sent here from readParams without
    // a case of its own would be read as a slider.
    default: // the sliders
        return r.N(5, a.rangeMax, true) && inRange(a.rangeMax, 0, 65535) && r.N(6, a.sliderOption1, false) &&
               r.N(7, a.sliderOption2, false, 4) && r.N(8, a.sliderOption3, false);
    }
}

// Both an empty name and one without the leading "#" get the caller's message. The name has
// already been lower-cased by V when it is tested.
bool readVariableCommand(ParamReader& r, CQlwHCArgs& a, const char* message) {
    if (!r.V(0, a.varName))
        return false;
    if (a.varName.empty() || a.varName[0] != '#')
        return r.notice(message);
    return true;
}

const char* kVariableKeyNotice = "Variable key must start with '#' character";

// The parameters of one command id; false when the command is refused.
bool readParams(ParamReader& r, CQlwHCCommand& a, int id, CQlwPanelEngine& engine) {
    // Defaults for a right or bottom edge are the last pixel, not the size: a panel 320 wide gives
    // 319.
    const int lastX = engine.PanelWidth() - 1;
    const int lastY = engine.PanelHeight() - 1;
    int v = 0;
    switch (id) {
    case kCmdLine:
    case kCmdBox:
    case kCmdCircle:
        return readCorners(r, a);
    case kCmdCircleFill:
        return readCorners(r, a) && r.N(4, a.fillColor, false) && r.N(5, a.dotSize, false);
    case kCmdBezier:
        // This tests the engine's current dot size, not the one in this command's record, and it
        // comes before any parameter is read.
        if (engine.dotSize > 1)
            return r.notice("Too Big Dot Size for Bezier ! (maximum=1)");
        // The order is start, first control point, second control point, end, so x2 and y2 come
        // from places 6 and 7.
        return r.N(0, a.x1, true) && r.N(1, a.y1, true) && r.N(2, a.cx1, true) && r.N(3, a.cy1, true) &&
               r.N(4, a.cx2, true) && r.N(5, a.cy2, true) && r.N(6, a.x2, true) && r.N(7, a.y2, true);
    case kCmdArc:
        if (engine.dotSize > 1)
            return r.notice("Too Big Dot Size for Arc ! (maximum=1)");
        return readCorners(r, a) && r.N(4, a.arcFrom, true) && r.N(5, a.arcTo, true);
    case kCmdBoxFill:
        // With no parameters the box covers the whole panel. The dot size sits at place 5, between
        // the fill choice at 4 and the bevel percentage at 6, which is why readFillRule takes the
        // percentage's place separately.
        return r.N(0, a.x1, false, 0) && r.N(1, a.y1, false, 0) && r.N(2, a.x2, false, lastX) &&
               r.N(3, a.y2, false, lastY) && readFillRule(r, a, 4, 6) && r.N(5, a.dotSize, false);
    case kCmdRoundBox:
        // The default for radiusY relies on the left-to-right order of the tests: radiusX is
        // already stored when it is passed on, so a single radius of 8 gives 8 by 8.
        return readCorners(r, a) && r.N(4, a.radiusX, true) && r.N(5, a.radiusY, false, a.radiusX);
    case kCmdLineTo:
    case kCmdMoveTo:
        // The target goes into the second point, x2 and y2; the first point stays 0,0 and says
        // nothing about where the line starts.
        return r.N(0, a.x2, true) && r.N(1, a.y2, true);
    case kCmdRoundBoxFill:
        return readCorners(r, a) && r.N(4, a.radiusX, true) && r.N(5, a.radiusY, false, a.radiusX) &&
               readFillRule(r, a, 6, 7);
    case kCmdPrint:
        return r.T(0, a.printText, true) && r.N(1, a.x1, false) && r.N(2, a.y1, false);
    case kCmdPrintChr:
        return r.character(0, a.printText) && r.N(1, a.x1, false) && r.N(2, a.y1, false);
    case kCmdPset:
        return r.N(0, a.x1, true, 0) && r.N(1, a.y1, true, 0);
    case kCmdDotSize:
        return r.N(0, a.dotSize, true);
    case kCmdColor:
        return r.N(0, a.color, true);
    case kCmdTextFont:
        return readFont(r, a.textFont);
    case kCmdCtrlFont:
        return readFont(r, a.ctrlFont);
    case kCmdTextPos:
        if (!r.N(0, a.textRect.left, true) || !r.N(1, a.textRect.top, true))
            return false;
        // The number of parameters picks the mode, not their values: "10,20" sets a text cursor,
        // while "10,20,110,40" sets a box.
        if (r.paramCount() < 3) {
            a.textMode = CQlwGRStyle::kTextCursor;
            return true;
        }
        a.textMode = CQlwGRStyle::kTextBox;
        // A box may have no width or height, since equal edges pass, but one whose right or bottom
        // edge lies before the other is refused.
        return r.N(2, a.textRect.right, false) && r.N(3, a.textRect.bottom, false) &&
               r.N(4, a.textAlign, false) && a.textRect.right >= a.textRect.left &&
               a.textRect.bottom >= a.textRect.top;
    case kCmdTextColor:
        return r.N(0, a.textColor, false) && r.N(1, a.textBackColor, false);
    case kCmdCtrlColor:
        return r.N(0, a.ctrlTextColor, false) && r.N(1, a.ctrlBackColor, false);
    case kCmdClear:
    case kCmdClearMax:
        return r.N(0, a.backColor, false);
    case kCmdButton:
    case kCmdCheckBox:
    case kCmdXProgress:
    case kCmdYProgress:
    case kCmdXSlider:
    case kCmdYSlider:
    case kCmdStatic:
    case kCmdToggle:
        return readWidget(r, a, id, engine);
    case kCmdMoveCtrl:
        // The id is not checked against 1 to 255 or the widget table here; only creating a widget
        // does that.
        return r.N(0, a.ctrlId, true) && r.N(1, a.x1, true) && r.N(2, a.y1, true) && r.N(3, a.x2, false) &&
               r.N(4, a.y2, false);
    case kCmdFCreate:
        return r.T(0, a.fileName, true, "") && r.T(1, a.fileText, false, "");
    case kCmdFAppend:
        return r.T(0, a.fileName, true, "") && r.textOrNewline(1, a.fileText);
    case kCmdFDelete:
    case kCmdSound:
    case kCmdMakeDir:
        return r.T(0, a.fileName, true);
    case kCmdSetClock:
        // All six clock parts must be given. Their ranges are not checked at this point.
        for (int i = 0; i < 6; ++i)
            if (!r.N(i, a.clock[static_cast<std::size_t>(i)], true))
                return false;
        return true;
    case kCmdDrawImage:
        return r.T(0, a.fileName, true) && r.N(1, a.x1, false, 0) && r.N(2, a.y1, false, 0) &&
               r.N(3, a.transColor, false);
    case kCmdCalibrate:
        return true;
    case kCmdEnableDemo:
        return r.N(0, a.demoEnable, false, 1);
    case kCmdCaptureScreen:
        // The slot is tested after everything has been read, and only 0 to 9 pass.
        return r.N(0, a.x1, false, 0) && r.N(1, a.y1, false, 0) && r.N(2, a.x2, false, lastX) &&
               r.N(3, a.y2, false, lastY) && r.N(4, a.slot, false, 0) && inRange(a.slot, 0, 9);
    case kCmdPaste:
        // Without a position the picture goes to the engine's lastCaptureX and lastCaptureY. The
        // four edges of the source rectangle may each be left out and then carry the not-given
        // marker.
        return r.N(0, a.x1, false, engine.lastCaptureX) && r.N(1, a.y1, false, engine.lastCaptureY) &&
               r.N(2, a.slot, false, 0) && r.N(3, a.srcRect.left, false) && r.N(4, a.srcRect.top, false) &&
               r.N(5, a.srcRect.right, false) && r.N(6, a.srcRect.bottom, false) &&
               r.N(7, a.transColor, false) && inRange(a.slot, 0, 9);
    case kCmdSetRecvMode:
        return r.N(0, a.recvMode, true, 1);
    case kCmdShowCtrl:
        return r.N(0, a.ctrlId, true) && r.N(1, a.showFlag, true);
    case kCmdDelCtrl:
        return r.N(0, a.ctrlId, true);
    case kCmdDump:
        return r.N(0, a.dumpEnable, false, 1);
    case kCmdEnableCtrl:
        return r.N(0, a.ctrlId, true) && r.N(1, a.enableFlag, true);
    case kCmdCaptureFile:
        // Unlike capturing to a slot, a missing right or bottom edge is not filled in with the
        // panel's last pixel here; it stays marked as not given.
        return r.T(0, a.fileName, true) && r.N(1, a.x1, false, 0) && r.N(2, a.y1, false, 0) &&
               r.N(3, a.x2, false) && r.N(4, a.y2, false) && r.N(5, a.slot, false, 0) &&
               inRange(a.slot, 0, 9);
    case kCmdTouchAutoRepeat:
        // When left out, repeating is on, with a delay of 1200 and an interval of 300; the button
        // repeat below uses the same values after its widget id.
        return r.N(0, a.repeatEnable, false, 1) && r.N(1, a.repeatDelay, false, 1200) &&
               r.N(2, a.repeatInterval, false, 300);
    case kCmdSetBufferWarning:
        // The warning level may equal the stream's overflow limit but not exceed it, as a higher
        // one could not be reached before the overflow.
        return r.N(0, a.warningBytes, true, 1048576) && a.warningBytes <= engine.stream.overflowBytes;
    case kCmdFCopy:
        return r.T(0, a.fileName, true) && r.T(1, a.fileName2, true);
    case kCmdFileCmd:
        return r.T(0, a.fileName, true, "");
    case kCmdButtonStyleSolid:
        return r.N(0, a.solidTextColor, false, kSolidColorNotGiven) &&
               r.N(1, a.solidBackColor, false, kSolidColorNotGiven) && r.N(2, a.buttonBorderColor, false);
    case kCmdButtonStyleImage:
        // The pressed picture falls back to the normal one, which has been read by then. Both are
        // still unresolved names here and get the same folder afterwards.
        return r.T(0, a.imageNormal, true) && r.T(1, a.imagePressed, false, a.imageNormal) &&
               r.N(2, a.buttonBorderColor, false);
    case kCmdButtonAutoRepeat:
        return r.N(0, a.ctrlId, true) && r.N(1, a.repeatEnable, false, 1) &&
               r.N(2, a.repeatDelay, false, 1200) && r.N(3, a.repeatInterval, false, 300);
    case kCmdSetDrawingSpeed:
        return r.N(0, a.drawingSpeed, true) && inRange(a.drawingSpeed, 0, 200);
    case kCmdFRead:
        return r.T(0, a.fileName, true, "") && r.N(1, a.readOffset, false, 0) &&
               r.N(2, a.readLength, false) && r.N(3, a.readMode, false, 0);
    case kCmdBacklight:
        return r.N(0, a.backlightLevel, false, 1);
    case kCmdLockEvent:
        // The keyword flag is stripped because eventLocks is indexed by the plain code. The
        // handler takes code 0 as all 256 codes when locking, and as the whole table when
        // unlocking.
        if (!r.N(0, a.lockEnable, false, 1) || !r.N(1, v, false, 0))
            return false;
        a.lockEventCode = StripKeywordFlag(v);
        return r.N(2, a.lockOption, false, 0);
    case kCmdCs:
        if (!r.N(0, a.checksum, true))
            return false;
        // The parser's running sum has eight bits, so a value above 255 could never match. A
        // missing number is refused without this notice.
        return inRange(a.checksum, 0, 255) || r.notice("Checksum value must be 0~255");
    case kCmdCsErrNoticeMode:
        return r.N(0, a.csNoticeMode, false, 1) && r.N(1, a.csEventMode, false, 1);
    case kCmdBacklightMode:
        return r.N(0, a.backlightMode, false, 0);
    case kCmdEnableSysMsg:
        return r.N(0, a.sysMsgEnable, false, 1);
    case kCmdSaveImage:
        return r.T(0, a.fileName, true) && r.N(1, a.slot, false, 0) && inRange(a.slot, 0, 9);
    case kCmdSetVar:
    case kCmdAdd:
    case kCmdMul:
    case kCmdSub:
    case kCmdDiv:
        // The value may be quoted text or a number; either way it ends up as text in varValue, and
        // the arithmetic commands share this form.
        return readVariableCommand(r, a, kVariableKeyNotice) && r.textOrNumber(1, a.varValue);
    case kCmdDelVar:
        return readVariableCommand(r, a, "Variable must start with '#' character");
    case kCmdFReadToVar:
        return r.T(0, a.fileName, true, "") && r.V(1, a.varName) && r.N(2, a.readOffset, false, 0) &&
               r.N(3, a.readLength, false);
    case kCmdDefineScreen:
        return r.T(0, a.fileName, true) && r.N(1, a.screenId, false, 1);
    case kCmdStartScreen:
        return r.N(0, a.screenId, false, 1);
    case kCmdFileEventOn:
        if (!r.N(0, v, true))
            return false;
        a.eventCode = StripKeywordFlag(v);
        // The condition is read with substitution off, so variable names in it are kept as written
        // and not replaced when the event is set up.
        return r.T(1, a.fileName, true, "") && engine.ExpandText(2, &a.eventCondition, false, "", false);
    case kCmdFileEventOff:
        if (!r.N(0, v, true))
            return false;
        a.eventCode = StripKeywordFlag(v);
        return true;
    case kCmdVarCmd:
        return readVariableCommand(r, a, kVariableKeyNotice);
    case kCmdAttach:
        return readVariableCommand(r, a, kVariableKeyNotice) && r.T(1, a.attachText, true);
    case kCmdAttachChr:
        return readVariableCommand(r, a, kVariableKeyNotice) && r.character(1, a.attachText);
    case kCmdSendHex:
        // The format must be given for hexadecimal sending, whereas decimal sending accepts its
        // absence and uses -1.
        return r.N(0, a.sendValue, true, 0) && r.N(1, a.sendFormat, true, 0);
    case kCmdSendDec:
        return r.N(0, a.sendValue, true, 0) && r.N(1, a.sendFormat, false, -1);
    case kCmdSendByte:
        return r.N(0, a.sendValue, true, 0);
    case kCmdSendStr:
        return r.T(0, a.sendText, true);
    case kCmdGetCtrl:
        if (!r.N(0, a.ctrlId, true) || !r.N(1, v, true))
            return false;
        // getctrl hands on the plain code that RWQuery1 compares with; setctrl below keeps the
        // flagged keyword that RWModify1 expects.
        a.queryProperty = StripKeywordFlag(v);
        return true;
    case kCmdSetCtrl:
        if (!r.N(0, a.ctrlId, true) || !r.N(1, a.modifyProperty, true))
            return false;
        // The property has to be read first, since it decides whether the third parameter is a
        // number or a text. Only one of modifyValue and modifyText is filled.
        if (TakesNumberValue(a.modifyProperty))
            return r.N(2, a.modifyValue, true);
        return r.T(2, a.modifyText, true, "");
    case kCmdMakeTestEnvironment:
        return r.N(0, a.testEnvironment, false, 1);
    case kCmdDelay:
        if (!r.N(0, a.delayMs, false, 50))
            return false;
        // Both 0 and 5000 are accepted; 5001 shows the notice and refuses the command. Left out,
        // the delay is 50.
        return inRange(a.delayMs, 0, 5000) || r.notice("Valid range of delay time is 0~5000");
    case kCmdSetRtsDelay:
        // Refused whatever its parameters are, and none of them is read.
        return r.notice("Simulator does not support ths SetRtsDelay command");
    default:
        // An id listed neither here nor in takesNoParameters is refused, so a new command needs an
        // entry in one of the two before its handler can run.
        return false;
    }
}

// Parameters given to these commands anyway are ignored, because ValidateParams accepts the
// command before reading any.
bool takesNoParameters(int id) {
    switch (id) {
    case kCmdGetDate:
    case kCmdGetTime:
    case kCmdShowCursor:
    case kCmdHideCursor:
    case kCmdButtonStyleNormal:
    case kCmdGetLcdState:
    case kCmdDelVarAll:
    case kCmdStopSound:
    case kCmdEndScreen:
    case kCmdRunExplorer:
        return true;
    default:
        return false;
    }
}

} // namespace

void CQlwHCCommand::ResolveStoragePath(std::string* path, const std::string& storageFolder) {
    // Panel paths keep the panel's "\" here; the file layer turns them into this system's paths.
    // A separator is a character of its own, never the second byte of a double-byte one.
    const bool bare = !path->empty() && platform::toNativePath(*path).find('/') == std::string::npos;
    // With the folder "Card", "a.bmp" becomes "Card\a.bmp" and ".\x\a.bmp" becomes
    // "Card\.\x\a.bmp", while "\x\a.bmp" stays as it is. An empty path stays empty, so unused
    // names do not turn into the folder itself.
    if (bare || (!path->empty() && (*path)[0] == '.'))
        *path = storageFolder + "\\" + *path;
}

// Reading stops at the first parameter that fails, so after false the record is only partly filled
// and must not be executed.
bool CQlwHCCommand::ValidateParams(CQlwPanelEngine& engine, int* noticeShown) {
    *noticeShown = 0;
    // The reason of an earlier command is removed first; whatever stands there afterwards belongs
    // to this one.
    engine.errorDetail.clear();
    fileName.clear();
    // The id comes from the engine, where the end-of-command step stores it, and not from this
    // record's own commandId, which Execute uses to find the handler.
    const int id = engine.commandId;
    if (takesNoParameters(id))
        return true;
    ParamReader reader(engine, noticeShown);
    if (!readParams(reader, *this, id, engine))
        return false;
    // All four paths are resolved here for every command, so handlers receive them ready and
    // readParams can store names just as they were given.
    for (std::string* path : {&fileName, &fileName2, &imageNormal, &imagePressed})
        ResolveStoragePath(path, engine.CardFolderName());
    return true;
}

} // namespace kq
