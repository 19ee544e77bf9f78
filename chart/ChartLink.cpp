// The chart's serial line over the termios port, with an eventfd that a close writes to so that
// a waiting poll returns at once instead of after its time-out.
#include "chart/ChartLink.h"

#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace kq {

ChartLink::ChartLink(int timeoutMs)
    : m_timeoutMs(timeoutMs), m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ChartLink::~ChartLink() {
    Close();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void ChartLink::drainWake() {
    std::uint64_t n = 0;
    while (::read(m_wakeFd, &n, sizeof n) > 0) {
    }
}

std::string ChartLink::Open(const std::string& device, const std::string& settings) {
    if (!IsValid())
        return "Failed to create comm object";
    std::lock_guard lock(m_portMutex);
    m_port.close();
    m_port.setDevicePath(device);
    if (!m_port.setSettings(settings))
        return "Invalid property value";
    if (!m_port.open())
        return m_port.lastError().empty() ? "Cannot open " + device : m_port.lastError();
    drainWake();
    m_lost = false;
    m_open = true;
    return {};
}

void ChartLink::Close() {
    if (!IsValid())
        return;
    m_closing = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t w = ::write(m_wakeFd, &one, sizeof one);
    std::lock_guard lock(m_portMutex);
    m_port.close();
    m_open = false;
    drainWake();
    m_closing = false;
}

void ChartLink::lose() {
    m_port.close();
    m_open = false;
    m_lost = true;
}

ChartPollStatus ChartLink::Exchange(std::uint8_t low, std::uint8_t high, std::uint8_t reply[2]) {
    std::lock_guard lock(m_portMutex);
    if (!m_port.isOpen() || m_closing)
        return ChartPollStatus::PortClosed;
    // Bytes left from an earlier, late reply must not be taken for this one.
    m_port.discardInput();
    m_port.input();
    if (!m_port.output(std::string{static_cast<char>(low), static_cast<char>(high)})) {
        lose();
        return ChartPollStatus::PortClosed;
    }
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    std::string got;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd fds[2] = {{m_port.fd(), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        const int r = ::poll(fds, 2, static_cast<int>(left));
        if (r < 0)
            continue; // EINTR: the deadline still holds
        if (fds[1].revents & POLLIN)
            return ChartPollStatus::PortClosed;
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            lose();
            return ChartPollStatus::PortClosed;
        }
        if (fds[0].revents & POLLIN) {
            const std::string in = m_port.input();
            if (in.empty()) { // readable yet nothing to read: the line hung up
                lose();
                return ChartPollStatus::PortClosed;
            }
            got += in;
            // Exactly two bytes make a reply; more than two is a line out of step, which the
            // time-out then reports.
            if (got.size() == 2) {
                reply[0] = static_cast<std::uint8_t>(got[0]);
                reply[1] = static_cast<std::uint8_t>(got[1]);
                return ChartPollStatus::Ok;
            }
        }
    }
    return ChartPollStatus::TimeOut;
}

} // namespace kq
