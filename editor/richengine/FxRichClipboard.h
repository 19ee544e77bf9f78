// The clipboard's plain text for the rich-text engine, in the ANSI code page.
#pragma once

#include "editor/richengine/CFxTextAmendAction.h"

#include <string>

namespace kq::qnt {

// Puts the text on the clipboard (an empty text leaves it empty); false without a clipboard.
bool FxSetClipboardText(const std::string& text);
// The clipboard's plain text, or "" when there is none.
std::string FxGetClipboardText();

// The system clipboard for the undo rules.
class FxSystemClipboard : public FxClipboard {
public:
    std::string GetText() override { return FxGetClipboardText(); }
    bool SetText(const std::string& text) override { return FxSetClipboardText(text); }
};

} // namespace kq::qnt
