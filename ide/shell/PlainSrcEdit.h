// A plain-text stand-in for the source-editor control, used until the editor control is in the
// build: it loads and saves the BASIC text, colours keywords, remarks and strings, runs the
// preprocessor and raises the control's three events.
#pragma once

#include "ide/shell/SrcEditDispatch.h"

#include <QPlainTextEdit>

#include <map>
#include <set>
#include <string>

namespace kq::shell {

class PlainSrcEdit : public QPlainTextEdit, public SrcEditDispatch {
public:
    explicit PlainSrcEdit(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }

    void Find() override;
    void Replace() override;
    void Preference() override;
    long SavePreference() override;
    long LoadPreference() override;
    long GetCurrentLine() override;
    void Copy() override { copy(); }
    void Cut() override { cut(); }
    void Paste() override { paste(); }
    void Undo() override { undo(); }
    void Redo() override { redo(); }
    void SelectAll() override { selectAll(); }
    bool SaveText(const std::string& lpszFilePath) override;
    bool LoadText(const std::string& lpszFilePath) override;
    bool GotoLine(long nLine) override;
    bool GotoLineAsk() override;
    void SetTextFocus() override { setFocus(); }
    void SetKeywordList(const std::string& lpszKeywordsCommaSep) override;
    void PrintText() override;
    void ClearText() override;
    void SetHelpTooltip(const std::string& lpszPhrase, const std::string& lpszHelp) override;
    bool SetDevice(const std::string& DeviceName) override;
    void SetUserWordList(const std::string&) override {}
    void RefreshScreen() override { viewport()->update(); }
    std::string Preprocess(const std::string& OutputPath, const std::string& SysLibPath) override;
    // The file-type link is the editor engine's; this stand-in links nothing.
    void SetIconLink(const std::string&, const std::string&, const std::string&) override {}

    long MakeText(const std::string& Text) override;

    // The text as the engine keeps it: ANSI bytes, lines joined by CR LF.
    std::string ansiText() const;
    bool isKeyword(const QString& word) const { return keywords_.count(word.toLower()) > 0; }
    std::size_t helpTooltipCount() const { return helpTexts_.size(); }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setWholeText(const QString& text);
    bool quiet_ = false; // loading or clearing is no change by the user
    int lastLine_ = 0;
    std::set<QString> keywords_;
    std::map<std::string, std::string> helpTexts_;
};

} // namespace kq::shell
