// The modeless find and replace dialog; every button press notifies the engine window with the
// flags of a find request.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kq::edt {

class EngineServices;

class CEdtFindDialog : public QDialog {
    Q_OBJECT
public:
    // `replace`: the find and replace form. Texts in the ANSI code page; flags as the find
    // request's (down, whole word, match case).
    CEdtFindDialog(EngineServices* engine, bool replace, const std::string& findText, unsigned flags,
                   bool korean);

    std::string FindText() const;
    std::string ReplaceText() const;
    unsigned Flags() const;
    QLineEdit* FindEdit() const { return m_find; }
    QLineEdit* ReplaceEdit() const { return m_replace; }
    QCheckBox* WholeWord() const { return m_wholeWord; }
    QCheckBox* MatchCase() const { return m_matchCase; }
    QRadioButton* Up() const { return m_up; }
    QRadioButton* Down() const { return m_down; }
    // The buttons, as the user presses them.
    void FindNext();
    void Replace();
    void ReplaceAll();

    // Cancel and Esc: the dialog closes and tells the engine window.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void notify(unsigned command);

    EngineServices* m_engine;
    QLineEdit* m_find;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_wholeWord;
    QCheckBox* m_matchCase;
    QRadioButton* m_up;
    QRadioButton* m_down;
    bool m_terminated = false;
};

} // namespace kq::edt
