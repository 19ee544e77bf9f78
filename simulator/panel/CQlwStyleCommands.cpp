// The style commands that only change the current drawing style: dot size, colour, text and
// control fonts and colours, the text position, and the current point of moveto.
#include "simulator/panel/CQlwHCArgs.h"
#include "simulator/panel/CQlwPanelEngine.h"

namespace kq {

namespace {

// Copies the given fields of a font description; omitted ones keep their values.
void copyGivenFont(const CQlwFontSpec& given, CQlwFontSpec& font) {
    if (given.size != NotGivenNumber)
        font.size = given.size;
    if (given.face != NotGivenText)
        font.face = given.face;
    if (given.bold != NotGivenNumber)
        font.bold = given.bold;
    if (given.italic != NotGivenNumber)
        font.italic = given.italic;
    if (given.underline != NotGivenNumber)
        font.underline = given.underline;
}

void copyGiven(int given, int& value) {
    if (given != NotGivenNumber)
        value = given;
}

} // namespace

void RegisterStyleCommands(CQlwPanelEngine& e) {
    e.SetExecutor(kCmdDotSize, [&e](CQlwHCCommand& c) {
        e.dotSize = c.dotSize;
        return true;
    });
    e.SetExecutor(kCmdColor, [&e](CQlwHCCommand& c) {
        e.color = c.color;
        return true;
    });
    e.SetExecutor(kCmdMoveTo, [&e](CQlwHCCommand& c) {
        e.currentX = c.x2;
        e.currentY = c.y2;
        return true;
    });
    e.SetExecutor(kCmdTextFont, [&e](CQlwHCCommand& c) {
        copyGivenFont(c.textFont, e.textFont);
        return true;
    });
    e.SetExecutor(kCmdCtrlFont, [&e](CQlwHCCommand& c) {
        copyGivenFont(c.ctrlFont, e.ctrlFont);
        return true;
    });
    e.SetExecutor(kCmdTextPos, [&e](CQlwHCCommand& c) {
        e.textMode = c.textMode;
        if (c.textMode == CQlwGRStyle::kTextCursor) {
            e.SetLTPosition({c.textRect.left, c.textRect.top, 0, 0});
            e.textAlign = kKeyCenter;
        } else {
            e.SetLTPosition(c.textRect);
            copyGiven(c.textAlign, e.textAlign);
        }
        return true;
    });
    e.SetExecutor(kCmdTextColor, [&e](CQlwHCCommand& c) {
        copyGiven(c.textColor, e.textColor);
        copyGiven(c.textBackColor, e.textBackColor);
        return true;
    });
    e.SetExecutor(kCmdCtrlColor, [&e](CQlwHCCommand& c) {
        copyGiven(c.ctrlTextColor, e.ctrlTextColor);
        copyGiven(c.ctrlBackColor, e.ctrlBackColor);
        return true;
    });
}

} // namespace kq
