// Where the texts go: the editor control's help table, the main window's menus and the support
// library's drop-down tooltips. The IDE shell connects them to the real control, menus and library.
#pragma once

#include <string>

namespace kq {

// The editor control (SrcEdit.SetHelpTooltip). Phrase and help text are byte strings in the ANSI
// code page; false when the control is missing or refuses the call.
class HelpTooltipSink {
public:
    virtual ~HelpTooltipSink() = default;
    virtual bool SetHelpTooltip(const std::string& phrase, const std::string& help) = 0;
};

// The menu items of frmMain, named by their control names. Captions are UTF-8, since they go
// straight to the window system; false when the item does not exist or refuses the change.
class MenuCaptionSink {
public:
    virtual ~MenuCaptionSink() = default;
    virtual bool setMenuCaption(const std::string& item, const std::string& caption) = 0;
    virtual bool setMenuVisible(const std::string& item, bool visible) = 0;
};

// The support library (bnhDrlistSetTooltip). Key and text are byte strings in the ANSI code page;
// false when the library cannot be reached.
class DrlistTooltipSink {
public:
    virtual ~DrlistTooltipSink() = default;
    virtual bool bnhDrlistSetTooltip(const std::string& key, const std::string& text) = 0;
};

} // namespace kq
