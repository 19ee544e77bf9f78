// Puts the user's language into the IDE: menu captions, drop-down tooltips and the editor's help.
#pragma once

#include <string>

#include "ide/texts/TextSinks.h"

namespace kq {

// What the captions read of the product profile.
struct CaptionProfile {
    int LanguageFlag = 0;                 // -1 Korean, 0 English
    std::string Title = "Keldar Studio "; // ANSI code page
    std::string ShortName = "KELDAR ";
};

namespace SupportCode {

// Registers every help text of the language's set, in order. A refused registration ends the run
// there; the result is the number of rows registered (the whole set when all went through).
int SetEditorHelpTexts(int languageFlag, HelpTooltipSink& editor);

// Sets the menu captions, shows the upgrade-history item and registers the drop-down tooltips.
// A refused step is skipped and the next one runs; the result is the number of steps skipped.
int SetUiCaptions(const CaptionProfile& profile, MenuCaptionSink& menus, DrlistTooltipSink& dropList);

// The Korean texts of the system are kept in code page 949 where they leave for the controls.
std::string koreanAnsi(const char* utf8);

} // namespace SupportCode
} // namespace kq
