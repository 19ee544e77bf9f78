// The go-to-line dialog: asks for a line number and moves the editor there.
#pragma once

#include <QDialog>

class QLineEdit;

namespace kq::edt {

class EngineServices;

class CDlgGotoLine : public QDialog {
    Q_OBJECT
public:
    explicit CDlgGotoLine(EngineServices* engine);
    QLineEdit* Edit() const { return m_edit; }
    // OK (and Enter): reads the number, closes, goes to the line.
    void OnGo();
    void OnButtonCancel() { reject(); }
    int m_line = -1;

private:
    EngineServices* m_engine;
    QLineEdit* m_edit;
};

} // namespace kq::edt
