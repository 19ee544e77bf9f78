// The engine's modeless find and replace dialog: find text, replace text (replace mode), match
// case, direction; its requests go to the engine window.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kq::qnt {

class RichEngineServices;

class CQntFindReplaceDialog : public QDialog {
public:
    // flags: 1 search down, 4 match case (the whole-word box is always hidden).
    CQntFindReplaceDialog(RichEngineServices* engine, bool replace, const std::string& findText, int flags);

    std::string FindWhat() const;
    std::string ReplaceWith() const;
    bool MatchCase() const;
    bool SearchDown() const;
    bool MatchWholeWord() const { return false; }
    bool IsReplaceDialog() const { return m_replaceMode; }
    // The down and match-case flags, as the next dialog starts with them.
    int Flags() const;

    // The buttons, as a user presses them.
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();

    QLineEdit* m_findEdit;
    QLineEdit* m_replaceEdit = nullptr;
    QCheckBox* m_matchCase;
    QRadioButton* m_up;
    QRadioButton* m_down;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Send(unsigned request);
    void TellClosing();

    RichEngineServices* m_engine;
    bool m_replaceMode;
    bool m_terminated = false;
};

} // namespace kq::qnt
