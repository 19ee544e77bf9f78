// The simulated module's answer to the time chart: two address bytes (low first) in, the two RAM
// bytes at that address out, with scheduled relay flips applied first.
#include "testing/simmodule/SimModule.h"

namespace kq::testing {

void SimModule::setRelaySchedule(std::vector<RelayToggle> toggles) {
    std::lock_guard lock(m_);
    relays_.set(std::move(toggles), std::chrono::steady_clock::now());
}

std::chrono::steady_clock::time_point SimModule::relayScheduleOrigin() const {
    std::lock_guard lock(m_);
    return relays_.origin();
}

int SimModule::chartPollCount() const {
    std::lock_guard lock(m_);
    return chartPolls_;
}

void SimModule::handleChartPoll(unsigned char b) {
    pending_ += static_cast<char>(b);
    if (pending_.size() < 2)
        return;
    const auto address = static_cast<std::uint16_t>(static_cast<unsigned char>(pending_[0]) |
                                                    static_cast<unsigned char>(pending_[1]) << 8);
    pending_.clear();
    ++chartPolls_;
    relays_.apply(ram_, std::chrono::steady_clock::now());
    std::string answer{static_cast<char>(ram_[address]),
                       static_cast<char>(ram_[static_cast<std::uint16_t>(address + 1)])};
    if (cfg_.faults.chartExtraByte)
        answer += '\0';
    reply(answer);
}

} // namespace kq::testing
