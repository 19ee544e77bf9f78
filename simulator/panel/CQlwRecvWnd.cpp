// The engine's serial link over the framework's serial control.
#include "simulator/panel/CQlwRecvWnd.h"

#include "framework/qt/CMSComm.h"
#include "simulator/panel/CQlwPanelEngine.h"

#include <vector>

namespace kq {

CQlwRecvWnd::CQlwRecvWnd(QWidget* parent, CQlwPanelEngine& engine)
    : engine_(engine), comm_(new CMSComm(parent)) {
    comm_->hide();
    comm_->SetReceiveThreshold(1);
    comm_->SetInputMode(kComInputModeBinary);
    comm_->SetOnComm([this] { OnComm(); });
}

CQlwRecvWnd::~CQlwRecvWnd() {
    comm_->SetOnComm({});
}

void CQlwRecvWnd::Trace(const char* text) {
    engine_.developer->FxTraceSend(text);
}

bool CQlwRecvWnd::OpenPort(int port, int baud) {
    try {
        comm_->SetReceiveThreshold(1);
        comm_->SetInputMode(kComInputModeBinary);
        // An open port keeps its number: the control refuses a change while it is open.
        if (!comm_->IsPortOpened() || comm_->GetPortNumber() != port)
            comm_->SetPortNumber(static_cast<short>(port));
        comm_->SetLineSettings(std::to_string(baud) + ",N,8,1");
        if (comm_->IsPortOpened()) {
            Trace("Port Already Open");
            return true;
        }
        comm_->SetPortOpened(true);
    } catch (const CMSCommError&) {
        Trace("Cannot Open Port");
        return false;
    }
    const bool open = comm_->IsPortOpened();
    Trace(open ? "Port Opened Successfully" : "Cannot Open Port");
    return open;
}

void CQlwRecvWnd::ClosePort() {
    if (!comm_->IsPortOpened()) {
        Trace("No port to close");
        return;
    }
    try {
        comm_->SetPortOpened(false);
    } catch (const CMSCommError&) {
        // a port that cannot be closed is gone already
    }
    Trace("Port Closed");
}

bool CQlwRecvWnd::IsOpen() const {
    return comm_->IsPortOpened();
}

int CQlwRecvWnd::GetPortNumber() const {
    return comm_->GetPortNumber();
}

std::string CQlwRecvWnd::Send(const std::string& bytes) {
    if (bytes.empty() || !comm_->IsPortOpened())
        return {};
    try {
        comm_->SendData(FxVariant::FromBytes(CByteArray(bytes.begin(), bytes.end())));
        return {};
    } catch (const CMSCommError& e) {
        ClosePort();
        return e.what();
    }
}

void CQlwRecvWnd::SetDTREnable(bool on) {
    try {
        comm_->SetDTREnable(on);
    } catch (const CMSCommError&) {
        // the line stays as it is on a closed port
    }
}

void CQlwRecvWnd::OnComm() {
    if (comm_->GetEventCode() == kComEvCD) {
        // The far end went away: the device is dead, and a peer that comes back needs a new open.
        const std::string why = comm_->GetLastError();
        ClosePort();
        if (onLineLost)
            onLineLost(why);
        return;
    }
    if (comm_->GetEventCode() != kComEvReceive)
        return;
    // Called from the control's notifier: nothing may leave it.
    try {
        FxVariant data = comm_->ReadData();
        CByteArray bytes;
        FxVariantToBytes(&data, &bytes);
        if (bytes.empty())
            return;
        engine_.OnReceive(bytes.data(), static_cast<int>(bytes.size()));
    } catch (const CMSCommError&) {
        // the port closed under the event; nothing was read
    } catch (const std::exception& e) {
        engine_.ReportHandlerFailure(e.what());
    }
}

} // namespace kq
