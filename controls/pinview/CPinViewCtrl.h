// PinView: the pin list control that the setup wizard hosts, with the methods of its dispatch
// interface. Strings are byte strings in the system code page.
#pragma once

#include <QWidget>

#include <functional>
#include <string>

namespace kq {

class CDlgPinView;

class CPinViewCtrl : public QWidget {
public:
    explicit CPinViewCtrl(QWidget* parent = nullptr);
    ~CPinViewCtrl() override;

    // _DPinView, in the order of its dispatch identifiers.
    std::string Output();
    void UseAll();
    void UseAllNot();
    void OutAll();
    void InAll();
    std::string GetErrorCode();
    void InLock(const std::string& PinNumListByComma);
    void OutLock(const std::string& PinNumListByComma);
    // FALSE when the text is not a pin state; the rows then keep theirs.
    bool SetState(const std::string& StateData);
    std::string GetState();
    void FreeAllLocks();
    void UseLock(bool Use, const std::string& PinNumListByComma);
    void Start(long PinCount, bool HideUse);
    void EnableUse(bool Enable);
    void AboutBox();

    CDlgPinView* Dialog() const { return m_dialog; }
    // Shows a message box with an OK button (title, text; UTF-8). Tests replace it.
    std::function<void(const std::string& title, const std::string& text)> showMessage;

    static constexpr const char* kUseLockTrueMessage =
        "UseLock(TRUE)는 지원하지 않습니다. UseLock(FALSE)만 지원합니다.";

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CDlgPinView* m_dialog;
};

// The coclass name hosts know the control by.
using PinView = CPinViewCtrl;

} // namespace kq
