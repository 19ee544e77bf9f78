// The source-editor control as the main window's editor: the SrcEdit control behind the members
// and events the shell calls.
#pragma once

#include "controls/srcedit/CSrcEditCtrl.h"
#include "ide/shell/SrcEditDispatch.h"

#include <QPointer>

namespace kq::shell {

// Passes the shell's editor calls straight on to one CSrcEditCtrl and brings that control's events
// back out through the callbacks of SrcEditDispatch. The constructor creates the control without a
// parent; the main window later places it under its own client area, so both Qt's parent and this
// object can delete it. The QPointer settles which came first, as it turns null when the control
// goes. The forwarding members use the pointer without a test, so they may be called only while
// the control lives.
class SrcEditControl : public SrcEditDispatch {
public:
    // `paths`: where the editor keeps its settings and backups (the user's folders by default).
    explicit SrcEditControl(edt::CEdtEnginePaths paths = {});
    // Deletes the control if it is still there. After its Qt parent has deleted it the pointer is
    // null, and deleting null does nothing, so the control is never freed twice.
    ~SrcEditControl() override;

    // Gives null once the control has been deleted, unlike control(), which needs a living one.
    QWidget* widget() override { return control_; }
    CSrcEditCtrl& control() { return *control_; }

    void Find() override { control_->Find(); }
    void Replace() override { control_->Replace(); }
    void Preference() override { control_->Preference(); }
    long SavePreference() override { return control_->SavePreference(); }
    long LoadPreference() override { return control_->LoadPreference(); }
    // Counts from 0 while GotoLine counts from 1: with the caret on the first line this gives 0,
    // and GotoLine(1) leads back there. A caller that feeds one into the other has to add 1.
    long GetCurrentLine() override { return control_->GetCurrentLine(); }
    void Copy() override { control_->Copy(); }
    void Cut() override { control_->Cut(); }
    void Paste() override { control_->Paste(); }
    void Undo() override { control_->Undo(); }
    void Redo() override { control_->Redo(); }
    void SelectAll() override { control_->SelectAll(); }
    bool SaveText(const std::string& lpszFilePath, const std::string& writeTo) override {
        return control_->SaveText(lpszFilePath, writeTo);
    }
    bool LoadText(const std::string& lpszFilePath) override { return control_->LoadText(lpszFilePath); }
    bool GotoLine(long nLine) override { return control_->GotoLine(nLine); }
    bool GotoLineAsk() override { return control_->GotoLineAsk(); }
    void SetTextFocus() override { control_->SetTextFocus(); }
    void SetKeywordList(const std::string& words) override { control_->SetKeywordList(words); }
    void PrintText() override { control_->PrintText(); }
    void ClearText() override { control_->ClearText(); }
    void SetHelpTooltip(const std::string& lpszPhrase, const std::string& lpszHelp) override {
        control_->SetHelpTooltip(lpszPhrase, lpszHelp);
    }
    bool SetDevice(const std::string& DeviceName) override { return control_->SetDevice(DeviceName); }
    void SetUserWordList(const std::string& words) override { control_->SetUserWordList(words); }
    void RefreshScreen() override { control_->RefreshScreen(); }
    // Success reads the other way round from the bool members: an empty result is the good one,
    // and a text means failure.
    std::string Preprocess(const std::string& OutputPath, const std::string& SysLibPath) override {
        return control_->Preprocess(OutputPath, SysLibPath);
    }
    void SetIconLink(const std::string& lpszExtension, const std::string& lpszAlias,
                     const std::string& lpszExePath) override {
        control_->SetIconLink(lpszExtension, lpszAlias, lpszExePath);
    }
    long MakeText(const std::string& Text) override { return control_->MakeText(Text); }

private:
    // The main window's client area becomes the control's parent and may delete it first.
    QPointer<CSrcEditCtrl> control_;
};

} // namespace kq::shell
