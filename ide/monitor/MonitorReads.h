// The read requests of every monitoring window: one word or byte of module RAM per request, its
// reply bytes left in LinkState.
#pragma once

#include "ide/monitor/MonitorContext.h"

#include <cstdint>

namespace kq::monitor {

enum class ReadResult {
    Ok,
    NoReply,     // the module did not answer within the wait
    PortError,   // the port is closed or failing: there is nothing to read from
    Interrupted, // another command used the port during the wait; what waits may be its answer
};

class MonitorReads {
public:
    explicit MonitorReads(MonitorContext& ctx) : c_(ctx) {}

    // On success ReplyLow (and ReplyHigh for a word) hold the reply; on failure both keep their
    // values.
    ReadResult readWord(std::uint16_t address) { return read(address, true); }
    ReadResult readByte(std::uint16_t address) { return read(address, false); }

    // The status form: 0 with the reply in place, -1 for any failure.
    std::int16_t ReadWord(std::uint16_t address) { return readWord(address) == ReadResult::Ok ? 0 : -1; }
    std::int16_t ReadByte(std::uint16_t address) { return readByte(address) == ReadResult::Ok ? 0 : -1; }

private:
    ReadResult read(std::uint16_t address, bool word);
    MonitorContext& c_;
};

} // namespace kq::monitor
