// What the rich edit, the find/replace dialog and the preference sheet ask of the engine window
// that owns them: its preferences, colouring, prompts and clipboard, the host notifications, the
// search state and the host operations the keys and the context menu run. The window implements
// it, so none of them reaches into its class.
#pragma once

#include <string>

class QWidget;

namespace kq::edt {
class CEdtPrompts;
}

namespace kq::qnt {

class CFxClauseColorStyle;
class CFxClauseColorVars;
class CQntFindReplaceDialog;
class CQntNoteEnvironment;
class CQntRichEditCtrl;
class FxClipboard;

// What the find/replace dialog asks for.
enum : unsigned { kFrFindNext = 0x8, kFrReplace = 0x10, kFrReplaceAll = 0x20, kFrDialogTerm = 0x40 };

class RichEngineServices {
public:
    // The window the engine's dialogs open over.
    virtual QWidget* OwnerWindow() = 0;
    // The preferences in force.
    virtual CQntNoteEnvironment& Environment() = 0;
    virtual CFxClauseColorStyle& ColorStyle() = 0;
    virtual edt::CEdtPrompts& Prompts() = 0;
    virtual FxClipboard& Clipboard() = 0;
    // Posts one of the WM_EDT_ notifications to the host window, when there is one.
    virtual void PostToHost(unsigned message) = 0;
    virtual void FireChangeLineIfNecessary() = 0;
    virtual void FireChangeTextIfNecessary() = 0;

    // One search in the visible rich edit; the hit's position (then selected) or -1.
    virtual int FindOneStep(int start, int end, const std::string& text, int matchCase, int wholeWord,
                            int down, int wrap, int quiet) = 0;
    virtual const std::string& GetLastFindText() const = 0;
    virtual int GetLastMatchCase() const = 0;
    virtual int GetLastWholeWord() const = 0;
    // A request of the open find dialog (kFr flags).
    virtual int OnFindReplaceMessage(unsigned request, CQntFindReplaceDialog* dialog) = 0;
    virtual void DiversifyFewLines(int firstLine, int lineCount, CQntRichEditCtrl* edit, bool suppressRedraw,
                                   bool richVersionHigh, const CFxClauseColorVars& vars) = 0;

    virtual void i_Find() = 0;
    virtual void i_Replace() = 0;
    virtual int i_GotoLineAsk() = 0;
    virtual void i_Preference() = 0;

protected:
    ~RichEngineServices() = default;
};

} // namespace kq::qnt
