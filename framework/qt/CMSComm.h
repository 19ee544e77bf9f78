// CMSComm: the serial control the libraries host as a child window, over the platform's serial
// port: port number, open state, line settings, DTR, input mode, output, input and the comm event.
#pragma once

#include "framework/FxRect.h"
#include "framework/FxVariant.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace kq {

namespace platform {
class SerialPort;
class SerialReceiveNotifier;
} // namespace platform

// What the control raises when a property change is refused; hosts catch it around opening.
class CMSCommError : public std::runtime_error {
public:
    CMSCommError(int code, const std::string& text) : std::runtime_error(text), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// kComEvCD: the carrier went: here, the line hung up (the far end went away); the port stays open
// until its host closes it, and GetLastError says what happened.
enum : short { kComEvSend = 1, kComEvReceive = 2, kComEvCD = 5 };
enum : long { kComInputModeText = 0, kComInputModeBinary = 1 };

class CMSComm : public QWidget {
public:
    explicit CMSComm(QWidget* parent = nullptr);
    ~CMSComm() override;

    static CMSComm* CreateObject() { return new CMSComm(); }
    // A hidden child of the parent (the control shows nothing at run time); the class name and the
    // id are the host's bookkeeping only.
    bool Create(const char* className, const char* windowName, unsigned style, const FxRect& rect,
                QWidget* parent, int id);

    // Port n (1 = COM1) is the device that port index n - 1 maps to in the settings file.
    void SetPortSettingsFile(const std::string& path) { m_settingsFile = path; }

    void SetPortNumber(short n);
    short GetPortNumber() const { return m_portNumber; }
    void SetPortOpened(bool open);
    bool IsPortOpened() const;
    void SetReceiveThreshold(short count);
    void SetLineSettings(const std::string& settings);
    void SetDTREnable(bool on);
    void SetInputMode(long mode) { m_inputMode = mode; }
    // Bytes (binary) or text; an empty value sends nothing.
    void SendData(const FxVariant& data);
    // Everything received so far: a byte array in binary mode, else text.
    FxVariant ReadData();
    short GetEventCode() const { return m_eventCode; }
    // The port's own text of its last failure.
    std::string GetLastError() const;

    // The comm event (dispatch id 1): called on this window's thread; read GetEventCode there.
    void SetOnComm(std::function<void()> handler) { m_onComm = std::move(handler); }

private:
    void onReceive();
    void onHangUp();
    void raiseComm(short code);
    void rearm();
    std::unique_ptr<platform::SerialPort> m_port;
    std::unique_ptr<platform::SerialReceiveNotifier> m_notifier;
    std::function<void()> m_onComm;
    std::string m_settingsFile;
    short m_portNumber = 1;
    short m_threshold = 0;
    long m_inputMode = kComInputModeText;
    short m_eventCode = 0;
    bool m_inHandler = false;
    bool m_paused = false;
};

} // namespace kq
