// What the editing views and the engine's dialogs ask of the engine window that owns them: its
// prompts, options and fonts, the host notifications, and the host operations the context menu and
// the dialogs run. The window implements it, so the views and dialogs never reach into its class.
#pragma once

#include <string>

namespace kq::edt {

class CEdtGOption;
class CEdtPrompts;
class CEdtQtFonts;
class CEdtSuggestHint;

using BOOL = int;

class EngineServices {
public:
    // Message boxes and desktop dialogs.
    virtual CEdtPrompts& Prompts() const = 0;
    virtual void PostToHost(unsigned message) = 0;
    virtual CEdtSuggestHint& SuggestHint() = 0;
    virtual CEdtGOption& MainOptionSet() = 0;
    virtual CEdtGOption& PreviewOptionSet() = 0;
    virtual CEdtQtFonts& PreviewFonts() = 0;
    // The find/replace dialog or the preference sheet is open.
    virtual bool IsDialogOpen() const = 0;
    // Repaints the bar beside the view's visible rows.
    virtual void UpdateBar() = 0;
    virtual void OnFindReplaceMessage(unsigned flags, const std::string& what,
                                      const std::string& replaceWith) = 0;
    // The backup folder in the file manager; the context menu creates it first.
    virtual void OpenBackupFolder(bool create) = 0;
    // The preference page looked at last (0 Appearance, 1 Phrase/etc); the sheet opens on it.
    virtual int& LastPreferencePage() = 0;

    virtual BOOL k_GotoLine(int line) = 0;
    virtual BOOL k_GotoLineAsk() = 0;
    virtual void k_Find() = 0;
    virtual void k_Replace() = 0;
    virtual void k_Preference() = 0;

protected:
    ~EngineServices() = default;
};

} // namespace kq::edt
