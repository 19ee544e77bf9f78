// The chart's serial line: the sampling worker sends each poll and blocks in poll() for the two
// reply bytes; the window's thread opens and closes the port, and a close wakes a waiting poll.
#pragma once

#include "platform/SerialPort.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace kq {

enum class ChartPollStatus { Ok, TimeOut, PortClosed };

// One exchange of a poll request for its reply; tests give their own line.
class ChartPollLine {
public:
    virtual ~ChartPollLine() = default;
    // The two bytes at the address, or why there are none. Waits at most the poll time-out.
    virtual ChartPollStatus Exchange(std::uint8_t low, std::uint8_t high, std::uint8_t reply[2]) = 0;
};

class ChartLink : public ChartPollLine {
public:
    explicit ChartLink(int timeoutMs = 1500);
    ~ChartLink() override;
    ChartLink(const ChartLink&) = delete;
    ChartLink& operator=(const ChartLink&) = delete;

    // False when the wake-up channel could not be made: the link then never opens.
    bool IsValid() const { return m_wakeFd >= 0; }
    // Opens the device at the settings; "" or the port's own error text.
    std::string Open(const std::string& device, const std::string& settings);
    // Wakes a waiting exchange (it reports PortClosed at once) and closes the port.
    void Close();
    bool IsOpen() const { return m_open.load(); }
    // True when the port went away by itself (unplugged, or the other end hung up) since Open.
    bool WasLost() const { return m_lost.load(); }

    ChartPollStatus Exchange(std::uint8_t low, std::uint8_t high, std::uint8_t reply[2]) override;

private:
    void drainWake();
    void lose();

    const int m_timeoutMs;
    int m_wakeFd = -1;
    std::mutex m_portMutex; // held by an exchange while it waits; Close wakes it first
    platform::SerialPort m_port;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_lost{false};
};

} // namespace kq
