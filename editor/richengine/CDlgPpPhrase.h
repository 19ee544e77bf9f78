// The Phrase page of the preference sheet: tab size and the three editing switches.
#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace kq::qnt {

class CQntNoteEnvironment;

class CDlgPpPhrase : public QWidget {
public:
    explicit CDlgPpPhrase(CQntNoteEnvironment* work);
    void EnvToDlgppPhrase();

    QLineEdit* m_tabSize;
    QCheckBox* m_autoIndent;
    QCheckBox* m_charLevelUndo;
    QCheckBox* m_f3Find;

private:
    CQntNoteEnvironment* m_work;
};

} // namespace kq::qnt
