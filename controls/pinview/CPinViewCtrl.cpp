// The pin list control: its dispatch methods over the dialog and the pin list.
#include "controls/pinview/CPinViewCtrl.h"

#include "controls/pinview/CDlgPinView.h"
#include "controls/pinview/FxMarkRealRelease.h"

#include <QMessageBox>
#include <QResizeEvent>

#include <algorithm>
#include <climits>

namespace kq {

// Exposes the pin list to a host by handing each call on to the child dialog. Start, SetState and
// GetState go to the dialog itself, while locks, bulk commands and output go straight to its list.
// The dialog is resized with the control so that it keeps filling it. Messages go through the
// replaceable showMessage handler, which the constructor sets to a modal box.
CPinViewCtrl::CPinViewCtrl(QWidget* parent) : QWidget(parent), m_dialog(new CDlgPinView(this)) {
    FxMarkRealRelease();
    showMessage = [this](const std::string& title, const std::string& text) {
        QMessageBox::information(this, QString::fromStdString(title), QString::fromStdString(text));
    };
    m_dialog->setGeometry(rect());
}

CPinViewCtrl::~CPinViewCtrl() = default;

void CPinViewCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_dialog->setGeometry(rect());
}

std::string CPinViewCtrl::Output() {
    return m_dialog->List().Output();
}

void CPinViewCtrl::UseAll() {
    m_dialog->List().UseAll();
}

void CPinViewCtrl::UseAllNot() {
    m_dialog->List().UseAllNot();
}

void CPinViewCtrl::OutAll() {
    m_dialog->List().OutAll();
}

void CPinViewCtrl::InAll() {
    m_dialog->List().InAll();
}

std::string CPinViewCtrl::GetErrorCode() {
    return m_dialog->List().GetErrorCode();
}

void CPinViewCtrl::InLock(const std::string& PinNumListByComma) {
    m_dialog->List().InLock(PinNumListByComma);
}

void CPinViewCtrl::OutLock(const std::string& PinNumListByComma) {
    m_dialog->List().OutLock(PinNumListByComma);
}

bool CPinViewCtrl::SetState(const std::string& StateData) {
    return m_dialog->SetState(StateData);
}

std::string CPinViewCtrl::GetState() {
    return m_dialog->GetState();
}

void CPinViewCtrl::FreeAllLocks() {
    m_dialog->List().FreeAllLocks();
}

// The list refuses only Use == true, and does so before it reads the pin numbers, so the stored
// lock set stays as it was. The host gets no return value; the message is its sole sign of the
// refusal.
void CPinViewCtrl::UseLock(bool Use, const std::string& PinNumListByComma) {
    if (!m_dialog->List().UseLock(Use, PinNumListByComma) && showMessage)
        showMessage("PinView Control", kUseLockTrueMessage);
}

void CPinViewCtrl::Start(long PinCount, bool HideUse) {
    // Brings the count into int range before the narrowing cast: -5 becomes 0, which gives an
    // empty list.
    m_dialog->Start(static_cast<int>(std::clamp<long>(PinCount, 0, INT_MAX)), HideUse);
}

void CPinViewCtrl::EnableUse(bool Enable) {
    m_dialog->List().EnableUse(Enable);
}

void CPinViewCtrl::AboutBox() {
    if (showMessage)
        showMessage("About PinView", "PinView Control, Version 1.0");
}

} // namespace kq
