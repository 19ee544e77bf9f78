// What the ladder compiler and the ladder file show the user; the main window implements it.
#pragma once

#include "ide/compiler/TargetState.h"
#include "ide/ladder/LadderText.h"

#include <string>

namespace kq::ladder {

enum class MessageIcon { None, Information };

// Texts given to the host are in the ANSI code page (Korean in code page 949), as the compiler's
// are; the window converts them to UTF-8 where they meet Qt.
class LadderHost {
public:
    virtual ~LadderHost() = default;
    virtual void messageBox(const std::string& text, const std::string& title, MessageIcon icon) = 0;
    // Makes the second tab of the main window's tab strip ("LADDER") the selected one.
    virtual void selectLadderTab() = 0;
    // The board's vertical scroll bar: its maximum (the END row) and its value (the top row).
    virtual void setScrollMax(int row) = 0;
    virtual void setScrollValue(int topRow) = 0;
    // Redraws the board from its top row.
    virtual void redrawLadder() = 0;
    // Prints "ERROR" in red (&H0000FF) at (x, y) of the board, then restores the palette's ink.
    virtual void printErrorMark(int x, int y) = 0;
    // Draws the cursor at the cursor cell.
    virtual void drawCursor() = 0;
    // Replaces the text of the Mnemonic view (font "Courier New", 10 points); ANSI bytes.
    virtual void setMnemonicText(const std::string& ansiText) = 0;
    // Rebuilds the monitor's RAM map for the target's model after a ladder file was read.
    virtual void rebuildRamMap() = 0;
};

// What the product profile gives the ladder side: the title of message boxes and the language.
struct ProductTexts {
    std::string Title = "Keldar Studio ";
    std::string ShortName = "KELDAR ";
    int LanguageFlag = 0; // -1 Korean, 0 English
    std::string FilePrefix = "KQ";

    bool korean() const { return LanguageFlag != 0; }
    // The text of the user's language, in the ANSI code page (our Korean literals are UTF-8).
    std::string pick(const std::string& english, const std::string& korean) const {
        return this->korean() ? koreanAnsiFromUtf8(korean) : english;
    }
};

// The target record the compiler keeps; the ladder side reads ModelName and writes DeviceCode.
using LadderTarget = kq::TargetState;

} // namespace kq::ladder
