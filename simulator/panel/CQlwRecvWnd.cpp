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

bool CQlwRecvWnd::OpenPort(int port, int baud) {
    try {
        comm_->SetReceiveThreshold(1);
        comm_->SetInputMode(kComInputModeBinary);
        comm_->SetPortNumber(static_cast<short>(port));
        comm_->SetLineSettings(std::to_string(baud) + ",N,8,1");
        if (comm_->IsPortOpened())
            return true;
        comm_->SetPortOpened(true);
        return comm_->IsPortOpened();
    } catch (const CMSCommError&) {
        return false;
    }
}

void CQlwRecvWnd::ClosePort() {
    if (comm_->IsPortOpened()) {
        try {
            comm_->SetPortOpened(false);
        } catch (const CMSCommError&) {
            // a port that cannot be closed is gone already
        }
    }
}

bool CQlwRecvWnd::IsOpen() const {
    return comm_->IsPortOpened();
}

int CQlwRecvWnd::GetPortNumber() const {
    return comm_->GetPortNumber();
}

void CQlwRecvWnd::Send(const std::string& bytes) {
    if (bytes.empty() || !comm_->IsPortOpened())
        return;
    comm_->SendData(FxVariant::FromBytes(CByteArray(bytes.begin(), bytes.end())));
}

void CQlwRecvWnd::SetDTREnable(bool on) {
    try {
        comm_->SetDTREnable(on);
    } catch (const CMSCommError&) {
        // the line stays as it is on a closed port
    }
}

void CQlwRecvWnd::OnComm() {
    if (comm_->GetEventCode() != kComEvReceive)
        return;
    FxVariant data = comm_->ReadData();
    CByteArray bytes;
    FxVariantToBytes(&data, &bytes);
    if (!bytes.empty())
        engine_.OnReceive(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace kq
