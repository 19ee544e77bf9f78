// A serial port as the original's serial control offers it: port number, settings text such as
// "115200,N,8,1", DTR, the count of bytes waiting, input, output and a receive notification.
// SerialLine is the interface the protocol code uses; SerialPort is the termios one.
#pragma once

#include "platform/SerialSettings.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kq::platform {

class SerialLine {
public:
    virtual ~SerialLine() = default;
    virtual bool open() = 0; // false: see lastError()
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool setSettings(const std::string& settings) = 0; // "115200,N,8,1"
    virtual std::string settings() const = 0;
    virtual void setDtr(bool on) = 0;
    virtual int inBufferCount() = 0;                   // bytes waiting; -1 when the port failed
    virtual std::string input() = 0;                   // everything waiting, without waiting
    virtual bool output(const std::string& bytes) = 0; // all bytes written, or false
    virtual void discardInput() = 0;
    // Blocks up to `timeout` until at least one byte waits (true) or not (false); never spins.
    virtual bool waitReadable(std::chrono::milliseconds timeout) = 0;
    virtual const std::string& lastError() const = 0;
    // True when the line hung up (the far end went away); a line that is merely quiet is not.
    // Sets lastError().
    virtual bool lineLost() = 0;

    // Open for its users: open, and its line has not hung up. A port whose line hung up counts as
    // closed, so that whoever needs it next opens it afresh (open() starts again); until then, or
    // until it is closed, it still holds its device.
    bool portOpen() { return isOpen() && !lineLost(); }
};

class SerialPort : public SerialLine {
public:
    SerialPort() = default;
    explicit SerialPort(std::string devicePath) : path_(std::move(devicePath)) {}
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    void setDevicePath(const std::string& path) { path_ = path; }
    const std::string& devicePath() const { return path_; }

    // Exclusive: TIOCEXCL plus a non-blocking flock, so a second user is refused. An open port stays
    // as it is, unless its line hung up: then the dead descriptor goes and the device its path now
    // names (an adapter plugged in again, say) is opened afresh.
    bool open() override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    // An invalid text is refused (false) and the old settings stay; on an open port the new
    // ones apply at once, else at the next open. Speeds without a termios constant go through
    // termios2.
    bool setSettings(const std::string& settings) override;
    std::string settings() const override { return settings_; }
    // Remembered and applied at every open (off until set, as the original's control starts);
    // failing on a pseudo-terminal is not an error.
    void setDtr(bool on) override;
    int inBufferCount() override;
    std::string input() override;
    bool output(const std::string& bytes) override;
    void discardInput() override;
    bool waitReadable(std::chrono::milliseconds timeout) override;
    const std::string& lastError() const override { return error_; }

    // Receive notification: called from pollReceive() when bytes wait; the GUI drives it with a
    // socket notifier on fd().
    void setReceiveHandler(std::function<void()> handler) { onReceive_ = std::move(handler); }
    // Called from pollReceive() when the line hung up (the far end went away) and nothing is left to
    // read; lastError() then says so. The port stays open until its owner closes it.
    void setHangUpHandler(std::function<void()> handler) { onHangUp_ = std::move(handler); }
    void pollReceive();
    bool lineLost() override;
    int fd() const { return fd_; }

private:
    bool applySettings();
    void applyDtr();
    std::string path_;
    std::string settings_ = "9600,N,8,1";
    std::string error_;
    std::function<void()> onReceive_;
    std::function<void()> onHangUp_;
    int fd_ = -1;
    bool dtr_ = false;
    unsigned baud_ = 9600;
};

// The settings file that maps port numbers to devices when the caller names none.
inline constexpr const char* kPortSettingsFile = "qmstudio.ini";

// Port index n (the original's COM n+1) to a device path: the user's setting for it when given
// (the "Ports" section of the settings maps "COM1=/dev/ttyUSB0"), else the n-th existing device of
// the enumeration. Empty when there is none. An empty settingsFile means kPortSettingsFile; a
// mapped name without a folder ("COM1=ttyUSB0") is taken in /dev.
std::string serialDevicePath(int portIndex, const std::string& settingsFile = {});
// Existing serial devices in a stable order: /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*, then
// /dev/serial/by-id entries that name none of those.
// A /dev/ttyS* counts only when a UART is behind it (the driver's port type, else a bound driver),
// and each family is in numeric order (ttyS2 before ttyS10).
std::vector<std::string> enumerateSerialDevices();
// The same over other folders than /dev and /sys/class/tty.
std::vector<std::string> enumerateSerialDevices(const std::string& devDir, const std::string& sysClassTtyDir);

} // namespace kq::platform
