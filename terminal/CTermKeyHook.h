// CTermKeyHook: hands the thread's key and input-method events to a terminal dialog before the
// controls see them, while the keyboard focus is inside that dialog; other windows keep their keys.
#pragma once

#include <QObject>
#include <QPointer>

namespace kq {

class CDlgTerm;

class CTermKeyHook : public QObject {
public:
    CTermKeyHook();
    ~CTermKeyHook() override;

    void Publish(CDlgTerm* dialog);
    CDlgTerm* Published() const;
    // Hooks alive in the process.
    static int Count();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QObject> m_dialog;
};

} // namespace kq
