// CQlwRecvWnd: the engine's serial link: a hidden serial control whose received bytes go through
// the engine's receive path (levels, reset markers) into its ring.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace kq {

class CMSComm;
class CQlwPanelEngine;

class CQlwRecvWnd {
public:
    CQlwRecvWnd(QWidget* parent, CQlwPanelEngine& engine);
    ~CQlwRecvWnd();

    // Opens port n (1 = the first) at the baud rate with "N,8,1"; true when it is open.
    bool OpenPort(int port, int baud);
    void ClosePort();
    bool IsOpen() const;
    int GetPortNumber() const;
    // "" when the bytes went out (or the port is closed); else the port's error text, the port being
    // closed by then: a device that failed a write is gone.
    std::string Send(const std::string& bytes);
    void SetDTREnable(bool on);
    CMSComm* Control() const { return comm_; }

    // Called with the port's error text when the line hung up; the port is closed by then, as after
    // a failed write.
    std::function<void(const std::string&)> onLineLost;

private:
    void OnComm();
    void Trace(const char* text);
    CQlwPanelEngine& engine_;
    CMSComm* comm_; // a child of the engine window, deleted with it
};

} // namespace kq
