// The Control Box's sample commands. Every random value is drawn into its own variable first, so
// the values come in the order the command names them.
#include "simulator/panel/CQlwControlBoxCommands.h"

#include "simulator/panel/CQlwCommandTable.h"

namespace kq {

namespace {

// Builds sample command texts for a button id, filling in random numbers, colours and words within
// the panel's size. CommandsFor picks the case and draws from the one random source, so the order
// and number of draws decide what later presses produce. Creating a widget takes the next id from
// a counter common to all widget kinds and remembers it per kind. The query and modify cases then
// address the newest widget of their kind. Nothing is sent from here; the caller sends each
// returned string in turn.
std::string n(int value) {
    return std::to_string(value);
}

// The single quotes belong to the command text, so the path can be joined in as a finished string
// argument.
const char kJFile[] = "'c:\\temp\\jfile.txt'";

} // namespace

// The table is held by reference and must outlive this object.
CQlwControlBoxCommands::CQlwControlBoxCommands(const CQlwCommandTable& table, PanelRand rand)
    : table_(table), rand_(std::move(rand)) {}

// The draw comes before the limit is looked at, so a limit of zero still uses up one value and the
// later ones keep their places. It also avoids a division by zero: a panel 3 wide gives W / 4 = 0
// and the result 0. A draw of 805 with limit 800 gives 5.
int CQlwControlBoxCommands::r(int limit) {
    const int value = rand_();
    return limit > 0 ? value % limit : 0;
}

// C++ does not fix the order in which the operands of + are evaluated, so two draws inside the
// return expression could swap x and y.
std::string CQlwControlBoxCommands::point(const Press& p) {
    const int x = r(p.width);
    const int y = r(p.height);
    return n(x) + "," + n(y);
}

// The counter goes up before it is tested, so the first press gives Arial and the second Tahoma,
// whichever of the two font buttons was used. The size runs from 10 to 109. One 0 or 1 value
// follows in any case, and about half the time three more are added together.
std::string CQlwControlBoxCommands::font(const char* command) {
    ++fontPresses;
    const char* face = fontPresses % 2 == 0 ? "'Tahoma'" : "'Arial'";
    const int size = r(100) + 10;
    std::string text = std::string(command) + " " + face + "," + n(size) + "," + n(r(2));
    if (odd()) {
        const int b2 = r(2);
        const int b3 = r(2);
        const int b4 = r(2);
        text += "," + n(b2) + "," + n(b3) + "," + n(b4);
    }
    return text + ";";
}

// Optional arguments go by position, so each is nested inside the condition of the one before it
// and no gap can arise. Each string is a complete text with its closing semicolon.
std::vector<std::string> CQlwControlBoxCommands::CommandsFor(int id, const Press& p) {
    const int W = p.width;
    const int H = p.height;
    switch (id) {
    case kCbLine: {
        // The first point is fixed here because two calls of point in one expression could run in
        // either order.
        const std::string a = point(p);
        return {"Line " + a + "," + point(p) + ";"};
    }
    case kCbMoveTo:
        return {"MoveTo " + point(p) + ";"};
    case kCbLineTo:
        return {"LineTo " + point(p) + ";"};
    case kCbColor:
        return {"Color " + colour() + ";"};
    case kCbDotSize:
        // With Ctrl held the size is 8 and no random value is used up; otherwise it runs from 1 to
        // 40.
        return {"DotSize " + n(p.ctrlHeld ? 8 : r(40) + 1) + ";"};
    case kCbPset: {
        std::vector<std::string> sends;
        // Three separate strings, so the caller makes three sends instead of one text with three
        // commands.
        for (int i = 0; i < 3; ++i)
            sends.push_back("PSet " + point(p) + ";");
        return sends;
    }
    case kCbPrintChr:
        // The name comes from the table in lower case, giving "printchr 39;". The table's maps
        // must be built by then, or the name is empty.
        return {table_.GetCommandName(kCmdPrintChr) + " 39;"};
    case kCbBox: {
        const std::string a = point(p);
        return {"Box " + a + "," + point(p) + ";"};
    }
    case kCbRoundBox: {
        const std::string a = point(p);
        const std::string b = point(p);
        std::string text = "RoundBox " + a + "," + b + "," + n(r(80));
        if (odd())
            text += "," + n(r(80));
        return {text + ";"};
    }
    case kCbCircle: {
        const std::string c = point(p);
        // The limits are twice the panel, so at width 800 the first value reaches 1599 and the
        // outline can run far outside the window. The filled circle below stays under the panel's
        // own size.
        const int rx = r(2 * W);
        const int ry = r(2 * H);
        return {"Circle " + c + "," + n(rx) + "," + n(ry) + ";"};
    }
    case kCbPrint:
        return {"Print 'Brandel Technology';"};
    case kCbTextColor: {
        const std::string fore = colour();
        // The background colour is drawn only on the even branch, so the number of values used
        // varies from press to press.
        const std::string back = even() ? colour() : "$transparent";
        return {table_.GetCommandName(kCmdTextColor) + " " + fore + "," + back + ";"};
    }
    case kCbCtrlColor: {
        const std::string fore = colour();
        const std::string back = colour();
        return {table_.GetCommandName(kCmdCtrlColor) + " " + fore + "," + back + ";"};
    }
    case kCbBoxFill: {
        const std::string a = point(p);
        std::string text = "BoxFill " + a + "," + point(p);
        if (threeInFour()) {
            // Kinds 0 and 1 are the named styles and kind 2 is a plain colour. Only the named
            // styles can take the last number, from 0 to 100. The longest form looks like "BoxFill
            // 10,20,300,200,$pop,40,75;".
            const int kind = r(3);
            const bool bevel = kind != 2;
            text += "," + (kind == 0 ? std::string("$pop") : kind == 1 ? std::string("$push") : colour());
            if (threeInFour()) {
                text += "," + n(r(100));
                if (bevel && odd())
                    text += "," + n(r(101));
            }
        }
        return {text + ";"};
    }
    case kCbRoundBoxFill: {
        const std::string a = point(p);
        const std::string b = point(p);
        std::string text = "RoundBoxFill " + a + "," + b + "," + n(r(80));
        const int kind = r(3);
        // The style is worked out before it is known whether it will be used, so a colour may be
        // drawn and dropped. Moving this inside the condition would shift the values that follow.
        const std::string style = kind == 0   ? std::string("$pop")
                                  : kind == 1 ? std::string("$push")
                                              : colour();
        if (fourInFive()) {
            text += "," + n(r(80));
            if (fourInFive()) {
                text += "," + style;
                if (kind == 2 && fourInFive())
                    text += "," + n(r(10));
            }
        }
        return {text + ";"};
    }
    case kCbCircleFill: {
        const std::string c = point(p);
        const int rx = r(W);
        const int ry = r(H);
        std::string text = "CircleFill " + c + "," + n(rx) + "," + n(ry);
        if (odd()) {
            text += "," + colour();
            if (fourInFive())
                text += "," + n(r(30));
        }
        return {text + ";"};
    }
    case kCbArc: {
        const std::string c = point(p);
        // Whole-number division: at 800 by 480 the two values stay below 200 and 120. The last two
        // arguments run from 0 to 359.
        const int rx = r(W / 4);
        const int ry = r(H / 4);
        const int a1 = r(360);
        const int a2 = r(360);
        return {"Arc " + c + "," + n(rx) + "," + n(ry) + "," + n(a1) + "," + n(a2) + ";"};
    }
    case kCbBezier: {
        std::string text = "Bezier ";
        // The comma goes before every point but the first, which gives eight numbers in one
        // command.
        for (int i = 0; i < 4; ++i)
            text += (i ? "," : "") + point(p);
        return {text + ";"};
    }
    case kCbTextFont:
        return {font("TextFont")};
    case kCbCtrlFont:
        return {font("CtrlFont")};
    case kCbTextPos: {
        const int x = r(W / 2);
        const int y = r(H / 2);
        return {"TextPos " + n(x) + "," + n(y) + ";"};
    }
    case kCbTextRect: {
        const int x1 = r(W / 4);
        const int y1 = r(H / 4);
        // The second corner starts at the middle while the first stays in the first quarter, so
        // the rectangle is never turned round. At width 800, x1 is 0 to 199 and x2 is 400 to 799.
        const int x2 = W / 2 + r(W / 2);
        const int y2 = H / 2 + r(H / 2);
        return {"TextPos " + n(x1) + "," + n(y1) + "," + n(x2) + "," + n(y2) + ";"};
    }
    case kCbButton: {
        // Remembered for the query and modify buttons, which use 0 until a button has been made.
        // An earlier button keeps its id but is no longer addressed by them.
        lastButtonId = NextCtrlId();
        const int y = r(H);
        std::string text = "Button " + n(lastButtonId) + ",5," + n(y) + ",75," + n(y + 30);
        if (threeInFour())
            text += ",'Press'";
        return {text + ";"};
    }
    case kCbButtonQuery:
        return {"GetCtrl " + n(lastButtonId) + ",$caption;"};
    case kCbButtonModify:
        return {"SetCtrl " + n(lastButtonId) + ",$caption,'" + word() + "';"};
    case kCbCheckBox: {
        lastCheckBoxId = NextCtrlId();
        const int y = r(H);
        std::string text =
            "Checkbox " + n(lastCheckBoxId) + ",100," + n(y) + ",170," + n(y + 20) + ",'Check'";
        if (odd())
            text += "," + colour();
        return {text + ";"};
    }
    case kCbCheckBoxQuery:
        return {"GetCtrl " + n(lastCheckBoxId) + (even() ? ",$checkstate;" : ",$caption;")};
    case kCbCheckBoxModify:
        if (even())
            return {"SetCtrl " + n(lastCheckBoxId) + ",$backcolor," + colour() + ";"};
        return {"SetCtrl " + n(lastCheckBoxId) + ",$caption,'" + word() + "';"};
    case kCbEdit: {
        lastEditId = NextCtrlId();
        const int y = r(H);
        return {"Edit " + n(lastEditId) + ",180," + n(y) + ",280," + n(y + 80) + ",'edit ctrl';"};
    }
    case kCbEditQuery:
        return {"GetCtrl " + n(lastEditId) + ",$caption;"};
    case kCbEditModify:
        return {"SetCtrl " + n(lastEditId) + ",$caption,'" + word() + "';"};
    case kCbEditLog:
        return {"SetCtrl " + n(lastEditId) + ",$log,'" + word() + "';"};
    case kCbProgress: {
        lastProgressId = NextCtrlId();
        const int y = r(H);
        // One id serves both directions: the wide form is 150 by 25 and the upright one 25 by 100.
        // Both get 1000 as their last argument, and the modify case sends 0 to 999.
        if (even())
            return {"XProgress " + n(lastProgressId) + ",290," + n(y) + ",440," + n(y + 25) + ",1000;"};
        return {"YProgress " + n(lastProgressId) + ",290," + n(y) + ",315," + n(y + 100) + ",1000;"};
    }
    case kCbProgressQuery:
        return {"GetCtrl " + n(lastProgressId) + ",$progress;"};
    case kCbProgressModify:
        return {"SetCtrl " + n(lastProgressId) + ",$progress," + n(r(1000)) + ";"};
    case kCbSlider: {
        lastSliderId = NextCtrlId();
        const int y = r(H);
        std::string text =
            even() ? "XSlider " + n(lastSliderId) + ",460," + n(y) + ",610," + n(y + 25) + ",1000"
                   : "YSlider " + n(lastSliderId) + ",460," + n(y) + ",485," + n(y + 100) + ",1000";
        if (odd())
            text += "," + colour();
        return {text + ";"};
    }
    case kCbSliderQuery:
        return {"GetCtrl " + n(lastSliderId) + ",$position;"};
    case kCbSliderModify:
        if (even())
            return {"SetCtrl " + n(lastSliderId) + ",$position," + n(r(1000)) + ";"};
        return {"SetCtrl " + n(lastSliderId) + ",$backcolor," + colour() + ";"};
    case kCbSliderMove: {
        const int x = r(W / 2);
        const int y = r(H / 2);
        std::string text = "MoveCtrl " + n(lastSliderId) + "," + n(x) + "," + n(y);
        // The optional second corner lies 120 further both ways: slider 3 at 10,20 gives "MoveCtrl
        // 3,10,20,130,140;".
        if (odd())
            text += "," + n(x + 120) + "," + n(y + 120);
        return {text + ";"};
    }
    case kCbStatic: {
        lastStaticId = NextCtrlId();
        const int y = r(H);
        std::string text =
            "Static " + n(lastStaticId) + ",620," + n(y) + ",740," + n(y + 20) + ",'static ctrl'";
        if (odd())
            text += "," + colour();
        return {text + ";"};
    }
    case kCbStaticQuery:
        return {"GetCtrl " + n(lastStaticId) + ",$caption;"};
    case kCbStaticModify:
        switch (r(3)) {
        case 0:
            return {"SetCtrl " + n(lastStaticId) + ",$caption,'" + word() + "';"};
        case 1:
            return {"SetCtrl " + n(lastStaticId) + ",$backcolor," + colour() + ";"};
        default: {
            // A second draw, separate from the one that chose this branch.
            const int a = r(3);
            return {"SetCtrl " + n(lastStaticId) + ",$align," +
                    (a == 0   ? "$left"
                     : a == 1 ? "$center"
                              : "$right") +
                    ";"};
        }
        }
    case kCbClear:
        return {odd() ? "Clear " + colour() + ";" : "Clear;"};
    case kCbClearMax:
        return {odd() ? "ClearMax " + colour() + ";" : "ClearMax;"};
    case kCbFCreate:
        // The explicit std::string is needed because a literal and kJFile are both character
        // arrays, which + cannot join.
        return {odd() ? std::string("FCreate ") + kJFile + ",'content" + word() + "';"
                      : std::string("FCreate ") + kJFile + ";"};
    case kCbFAppend:
        if (even())
            return {std::string("FAppend ") + kJFile + ",$NewLine;"};
        return {std::string("FAppend ") + kJFile + ",'*adding" + word() + "';"};
    case kCbFDelete:
        return {std::string("FDelete ") + kJFile + ";"};
    case kCbSound:
        return {"Sound 'c:\\temp\\voice.wav';"};
    case kCbGetTime:
        return {"GetTime;"};
    case kCbSetClock:
        // These values come from the caller, not from the random source, and carry no leading
        // zeros: the defaults give "SetClock 2000,1,1,0,0,0;".
        return {"SetClock " + n(p.year) + "," + n(p.month) + "," + n(p.day) + "," + n(p.hour) + "," +
                n(p.minute) + "," + n(p.second) + ";"};
    case kCbEventsOn:
        // The adjacent literals join into one string, so four commands travel in a single send.
        return {"GlobalEventOn $mousemove;GlobalEventOn $mousedown;GlobalEventOn $mouseup;"
                "GlobalEventOn $keypress;"};
    case kCbEventsOff:
        return {"GlobalEventOff $mousemove;GlobalEventOff $mousedown;GlobalEventOff $mouseup;"
                "GlobalEventOff $keypress;"};
    case kCbDrawImage:
        return {odd() ? "DrawImage 'c:\\temp\\image.bmp',50,50;" : "DrawImage 'c:\\temp\\image.bmp';"};
    case kCbShowCursor:
        return {"showcursor;"};
    case kCbHideCursor:
        return {"hidecursor;"};
    case kCbCalibrate:
        return {"calibrate;"};
    default:
        // An empty list makes the caller's loop send nothing.
        return {};
    }
}

} // namespace kq
