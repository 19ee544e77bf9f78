// The source-editor control as the main window drives it: the members of its dispatch interface
// that the IDE calls, under their own names, and its three events. Texts are ANSI bytes.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace kq::shell {

class SrcEditDispatch {
public:
    virtual ~SrcEditDispatch() = default;

    // The control's window, placed by the main window's layout.
    virtual QWidget* widget() = 0;

    virtual void Find() = 0;
    virtual void Replace() = 0;
    virtual void Preference() = 0;
    virtual long SavePreference() = 0;
    virtual long LoadPreference() = 0;
    virtual long GetCurrentLine() = 0; // 0-based caret line
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Paste() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void SelectAll() = 0;
    // The text of lpszFilePath goes into `writeTo`, a temporary that the caller then puts in the
    // file's place; the editor takes the text for lpszFilePath's.
    virtual bool SaveText(const std::string& lpszFilePath, const std::string& writeTo) = 0;
    virtual bool LoadText(const std::string& lpszFilePath) = 0;
    virtual bool GotoLine(long nLine) = 0; // 1-based
    virtual bool GotoLineAsk() = 0;
    virtual void SetTextFocus() = 0;
    virtual void SetKeywordList(const std::string& lpszKeywordsCommaSep) = 0;
    virtual void PrintText() = 0;
    virtual void ClearText() = 0;
    virtual void SetHelpTooltip(const std::string& lpszPhrase, const std::string& lpszHelp) = 0;
    virtual bool SetDevice(const std::string& DeviceName) = 0;
    virtual void SetUserWordList(const std::string& lpszUserWordsCommaSep) = 0;
    virtual void RefreshScreen() = 0;
    // The empty text on success, else the message for the user.
    virtual std::string Preprocess(const std::string& OutputPath, const std::string& SysLibPath) = 0;
    // The extension and the alias in the code page; the program's path in the disk's form.
    virtual void SetIconLink(const std::string& lpszExtension, const std::string& lpszAlias,
                             const std::string& lpszExePath) = 0;
    // Replaces the whole text (the setup wizard's program); non-zero on success.
    virtual long MakeText(const std::string& Text) = 0;

    // Events: the caret moved to another line, the text changed, Ctrl+R was pressed in the editor.
    std::function<void()> ChangeLine;
    std::function<void()> ChangeText;
    std::function<void()> PressRKey;

protected:
    void fire(const std::function<void()>& event) {
        if (event)
            event();
    }
};

} // namespace kq::shell
